/*
 * Drives the step that copies a Sketch file and opens the copy, through normal runs, failures and
 * cancels. A test opens a private copy of a fixture file, puts artboard IDs into the param object,
 * and calls copy(), which starts the step and pumps events until it calls back, reports a failure
 * or goes quiet after a cancel. Results are then read from the data object, the recorded reports
 * and the disk. The document controller is shared by the whole process, so documents and save
 * panels must be cleared between runs. The last test calls the file copier alone.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopy.h"

#include "../Common/YLHostVersionScope.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLMainQueue.h"

#include "app/MSDocumentController.h"
#include "app/YLHostSavePanel.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the user at the save panel: it gives the prepared answer at once, inside the call,
// with nullopt meaning that the user cancelled, and counts how often it was asked.
class ScriptedSavePanel final : public YLHostSavePanel
{
public:
    explicit ScriptedSavePanel(std::optional<QString> answer) : m_answer(std::move(answer)) {}
    void chooseSaveLocation(MSDocument*, const QString&,
                            std::function<void(const std::optional<QString>&)> done) override
    {
        ++asked;
        done(m_answer);
    }
    int asked = 0;

private:
    std::optional<QString> m_answer;
};

class Reports final : public YLDesignUploadFlowCopyDelegate
{
public:
    // Holds the data object whose cancel flag a failure sets. A test that replaces m_data must
    // therefore build a new Reports too, or a failure would cancel the old data.
    explicit Reports(std::shared_ptr<YLDesignUploadData> data) : m_data(std::move(data)) {}
    void uploadProgress(const QString& step, int total, int count) override
    {
        progress.append(u"%1 %2/%3"_s.arg(step).arg(total).arg(count));
    }
    void uploadFailure(const QVariantMap& failure) override
    {
        // The run cancels itself first.
        m_data->isCancel = true;
        failures.append(failure);
    }
    QStringList progress;
    QList<QVariantMap> failures;

private:
    std::shared_ptr<YLDesignUploadData> m_data;
};

class YLDesignUploadFlowCopyTest : public testing::Test
{
protected:
    // The controller outlives each test, so a panel or document left in it would reach the next
    // one. The last call lets events queued by the closing run.
    void TearDown() override
    {
        MSDocumentController::sharedDocumentController()->setSavePanel(nullptr);
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        QCoreApplication::processEvents();
    }

    // Opens a copy of the fixture file under the test home, because tests save, truncate and
    // delete it. QFile::copy does not overwrite, so a copy from an earlier round is removed first.
    MSDocument* openSource(const QString& fixture)
    {
        const QString folder = QDir(YLTestSupport::homePath()).filePath(u"documents"_s);
        QDir().mkpath(folder);
        m_sourcePath = QDir(folder).filePath(QFileInfo(fixture).fileName());
        QFile::remove(m_sourcePath);
        EXPECT_TRUE(QFile::copy(fixture, m_sourcePath));
        // QFile::copy takes over the permissions, so a read-only fixture file would give a copy
        // that cannot be saved.
        QFile::setPermissions(m_sourcePath, QFile::ReadOwner | QFile::WriteOwner);
        return MSDocumentController::sharedDocumentController()->openDocument(m_sourcePath, true);
    }

    // Collects canvas frames that lie directly on a page, in page and layer order. Symbol masters
    // are excluded by type, so the list holds just frames that are not masters.
    static QStringList artboardIDs(MSDocument* document)
    {
        QStringList ids;
        for (const std::shared_ptr<MSPage>& page : document->pages()) {
            for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
                const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
                if (group && group->isCanvasFrame() && !dynamic_cast<const MSSymbolMaster*>(group))
                    ids.append(layer->objectID());
            }
        }
        return ids;
    }

    // Runs a copy step until it calls back, fails, or (after a cancel) everything queued has run.
    bool copy(MSDocument* document, const std::function<void(YLDesignUploadFlowCopy&)>& prepare = {})
    {
        QDir().mkpath(YLDesignUploadFlow::jsonFolderPath());
        m_step = std::make_shared<YLDesignUploadFlowCopy>(m_data, m_param);
        m_step->setDelegate(&m_reports);
        // Runs after the default delegate is set, so that a test can put its own in place.
        if (prepare)
            prepare(*m_step);
        bool done = false;
        // The counter records each call, while done could not tell one call from two.
        m_step->copyDocumentAndOpen(document, [&] { ++callbacks, done = true; });
        // A cancelled run neither calls back nor reports a failure, so it counts as ended once the
        // flag is set and the step's queue is idle. The limit is 60 seconds.
        const bool ended = QTest::qWaitFor(
            [&] { return done || !m_reports.failures.isEmpty() || (m_data->isCancel && idle()); }, 60000);
        EXPECT_TRUE(ended);
        return done;
    }

    // Events are processed here only when no worker is active, so that what finished jobs posted
    // to the main thread gets its turn before the answer is true. The comma operator drops the
    // call's result and yields true.
    bool idle() { return m_step->queue()->activeThreadCount() == 0 && (QCoreApplication::processEvents(), true); }

    QStringList partFiles() const
    {
        return QDir(QFileInfo(YLDesignUploadFlow::copyFilePath()).path()).entryList({u"A.sketch.part*"_s});
    }

    QString m_sourcePath;
    std::shared_ptr<YLDesignUploadData> m_data = std::make_shared<YLDesignUploadData>();
    std::shared_ptr<YLDesignUploadParam> m_param = std::make_shared<YLDesignUploadParam>();
    // Must stay below m_data, which its initialiser reads: members are initialised in the order
    // they are declared.
    Reports m_reports{m_data};
    std::shared_ptr<YLDesignUploadFlowCopy> m_step;
    int callbacks = 0;
};

// Save, copy and open failures share this title; the tests tell them apart by the description.
const QString kTitle = QString::fromUtf8("复制打开文档失败");

} // namespace

TEST_F(YLDesignUploadFlowCopyTest, ASavedDocumentIsCopiedWithoutSavingAndItsArtboardsCollectedInTheChosenOrder)
{
    YLHostVersionScope host(u"2025.2.1"_s);
    MSDocument* source = openSource(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s));
    ASSERT_TRUE(source);
    const QDateTime written = QFileInfo(m_sourcePath).lastModified();
    QStringList ids = artboardIDs(source);
    ASSERT_GE(ids.size(), 2);
    // Reversing makes the chosen order differ from the document's: frames A, B are asked for as B,
    // A, so collecting them in page order would fail the checks below.
    std::reverse(ids.begin(), ids.end());
    m_param->artboards = ids;
    // An artboard from an old file that rotted in place: a stale file of an earlier run is replaced.
    QFile stale(YLDesignUploadFlow::copyFilePath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("not a document");
    stale.close();

    ASSERT_TRUE(copy(source));

    EXPECT_EQ(callbacks, 1);
    // Total comes first: 10 of 30, then 30 of 30.
    EXPECT_EQ(m_reports.progress, (QStringList{u"copy 30/10"_s, u"copy 30/30"_s}));
    EXPECT_EQ(QFileInfo(m_sourcePath).lastModified(), written);
    MSDocument* copied = m_data->parseDocument;
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, source);
    EXPECT_FALSE(copied->isDisplayed());
    EXPECT_EQ(copied->fileURL().toLocalFile(), YLDesignUploadFlow::copyFilePath());
    ASSERT_EQ(m_data->parseArtboards.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        ASSERT_TRUE(m_data->parseArtboards[i]);
        EXPECT_EQ(m_data->parseArtboards[i]->objectID(), ids[i]);
        // value() gives a default info for a missing ID, which the comparisons below then show as
        // a mismatch.
        const YLDesignUploadArtboardInfo info = m_data->parseArtboardInfos.value(ids[i]);
        EXPECT_EQ(info.frame, m_data->parseArtboards[i]->frame().rect());
        EXPECT_EQ(info.pageID, m_data->parseArtboards[i]->parentPage()->objectID());
        EXPECT_EQ(info.pageName, m_data->parseArtboards[i]->parentPage()->name());
    }
    EXPECT_TRUE(partFiles().isEmpty());
}

TEST_F(YLDesignUploadFlowCopyTest, AChangedDocumentIsSavedFirstAndAnIdTheCopyLacksLeavesAHole)
{
    MSDocument* source = openSource(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s));
    ASSERT_TRUE(source);
    const QStringList ids = artboardIDs(source);
    // The new name is only in memory, so it can reach the copied file only if the step saves the
    // document first.
    source->documentData()->layerWithID(ids.first())->setName(u"Renamed"_s);
    ASSERT_TRUE(source->hasUnautosavedChanges());
    // The result keeps one entry per chosen ID, so an unknown ID gives a null at its index and
    // later entries do not shift.
    m_param->artboards = {ids.first(), u"GONE"_s};

    ASSERT_TRUE(copy(source));

    EXPECT_FALSE(source->hasUnautosavedChanges());
    ASSERT_EQ(m_data->parseArtboards.size(), 2);
    EXPECT_EQ(m_data->parseArtboards[0]->name(), u"Renamed"_s);
    EXPECT_FALSE(m_data->parseArtboards[1]);
}

TEST_F(YLDesignUploadFlowCopyTest, ANewDocumentIsSavedThroughTheSavePanel)
{
    MSDocumentController* controller = MSDocumentController::sharedDocumentController();
    const QString chosen = QDir(YLTestSupport::homePath()).filePath(u"Untitled.sketch"_s);
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "saved" : "cancelled");
        // Both rounds share the fixture, so what the saved round recorded must not count in the
        // cancelled one.
        m_reports.failures.clear();
        m_reports.progress.clear();
        m_data->isCancel = false;
        auto panel = std::make_unique<ScriptedSavePanel>(answered ? std::optional<QString>(chosen) : std::nullopt);
        ScriptedSavePanel* asked = panel.get();
        controller->setSavePanel(std::move(panel));
        QFile file(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A document read from bytes has no file URL, which is what makes the step ask for a place
        // to save.
        MSDocument* fresh = controller->addDocument(MSDocument::readFromData(file.readAll()), true);
        ASSERT_TRUE(fresh->fileURL().isEmpty());
        m_param->artboards = artboardIDs(fresh).mid(0, 1);

        const bool done = copy(fresh);

        EXPECT_EQ(asked->asked, 1);
        if (answered) {
            EXPECT_TRUE(done);
            EXPECT_EQ(fresh->fileURL().toLocalFile(), chosen);
            EXPECT_TRUE(m_data->parseDocument);
        } else {
            EXPECT_FALSE(done);
            ASSERT_EQ(m_reports.failures.size(), 1);
            const QVariantMap failure = m_reports.failures.first();
            EXPECT_EQ(failure.value(u"type"_s).toString(), DESIGN_UPLOAD_FAILURE_PARSE_ERROR);
            EXPECT_EQ(failure.value(u"title"_s).toString(), kTitle);
            EXPECT_EQ(failure.value(u"desc"_s).toString(),
                      QString::fromUtf8("新建Sketch文档保存失败，请手动保存文档后再上传。"));
            // A cancelled panel has no underlying error to pass on, unlike a failed copy or
            // opening.
            EXPECT_FALSE(failure.contains(u"error"_s));
            EXPECT_TRUE(m_reports.progress.isEmpty());
        }
    }
}

TEST_F(YLDesignUploadFlowCopyTest, MastersAreMarkedOnlyOnHostsBefore2025_1_1LibraryMastersIncluded)
{
    // 2025.1.1 is the boundary itself and already counts as a host without markers.
    for (const auto& [version, marked] : {std::pair{"2024.2.0", true}, std::pair{"2025.1.1", false}}) {
        SCOPED_TRACE(version);
        YLHostVersionScope host(QString::fromLatin1(version));
        // The foreign symbol lists must start empty in each round, or those of the first could
        // satisfy the checks of the second.
        m_data = std::make_shared<YLDesignUploadData>();
        m_reports = Reports(m_data);
        MSDocument* source = openSource(YLTestSupport::fixturePath(u"v121-travel-app.sketch"_s));
        ASSERT_TRUE(source);
        m_param->artboards = artboardIDs(source).mid(0, 1);

        ASSERT_TRUE(copy(source));

        MSDocument* copied = m_data->parseDocument;
        ASSERT_TRUE(copied);
        // Library masters were made local in the copy and are listed; the user's document is untouched.
        EXPECT_FALSE(m_data->foreignSymbolIDs.isEmpty());
        EXPECT_FALSE(m_data->foreignSymbolInfos.isEmpty());
        EXPECT_FALSE(source->hasUnautosavedChanges());
        const QList<std::shared_ptr<MSSymbolMaster>> masters = copied->documentData()->allSymbols();
        ASSERT_FALSE(masters.isEmpty());
        QStringList mastersSeen;
        for (const std::shared_ptr<MSSymbolMaster>& master : masters) {
            mastersSeen.append(master->objectID());
            int markers = 0;
            for (const std::shared_ptr<MSLayer>& layer : master->layers()) {
                if (layer->name() == YLDesignUploadFlowCopy::MarkerName)
                    ++markers;
            }
            EXPECT_EQ(markers, marked ? 1 : 0) << qPrintable(master->name());
            // EXPECT does not stop the test, so this guards first() against an empty master.
            if (marked && !master->layers().isEmpty()) {
                const std::shared_ptr<MSLayer> first = master->layers().first();
                EXPECT_EQ(first->name(), YLDesignUploadFlowCopy::MarkerName);
                // The marker covers its master from the origin: a master of 120 by 40 needs the
                // rectangle (0, 0, 120, 40), wherever it lies on its page.
                EXPECT_EQ(first->frame().rect(), QRectF(0, 0, master->frame().width(), master->frame().height()));
                EXPECT_TRUE(first->isVisible());
            }
        }
        for (const QString& id : std::as_const(m_data->foreignSymbolIDs))
            EXPECT_TRUE(mastersSeen.contains(id)) << qPrintable(id);
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        QCoreApplication::processEvents();
        QFile::remove(m_sourcePath);
    }
}

TEST_F(YLDesignUploadFlowCopyTest, ACopyThatFailsOrWillNotOpenIsAFailureAndLeavesNoFile)
{
    struct Row
    {
        const char* name;
        bool fullDisk;
        QString desc;
    };
    for (const Row& row : {Row{"FullDisk", true, QString::fromUtf8("复制Sketch文档失败，清理缓存后再试。")},
                           Row{"WillNotOpen", false, QString::fromUtf8("打开Sketch文档失败，请重启Sketch再试。")}}) {
        SCOPED_TRACE(row.name);
        m_data = std::make_shared<YLDesignUploadData>();
        m_reports = Reports(m_data);
        MSDocument* source = openSource(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s));
        ASSERT_TRUE(source);
        m_param->artboards = artboardIDs(source).mid(0, 1);
        QFile::remove(YLDesignUploadFlow::copyFilePath());
        if (!row.fullDisk) {
            // The file on disk rotted after the document was opened.
            QFile file(m_sourcePath);
            // The document has no unsaved changes, so the step copies this damaged file as it is:
            // copying succeeds and opening fails.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("PK\x03\x04 broken");
        }

        const bool done = copy(source, [&](YLDesignUploadFlowCopy& step) {
            if (row.fullDisk)
                step.setFileCopierForTesting([](const QString&, const QString& target) -> YLResult<void> {
                    // Leaves half a file before failing, as a full disk would, so that the step
                    // has something to clean up.
                    QFile partial(target);
                    if (partial.open(QIODevice::WriteOnly))
                        partial.write("half");
                    return YLError{28, u"No space left on device"_s};
                });
        });

        EXPECT_FALSE(done);
        ASSERT_EQ(m_reports.failures.size(), 1);
        EXPECT_EQ(m_reports.failures.first().value(u"type"_s).toString(), DESIGN_UPLOAD_FAILURE_PARSE_ERROR);
        EXPECT_EQ(m_reports.failures.first().value(u"title"_s).toString(), kTitle);
        EXPECT_EQ(m_reports.failures.first().value(u"desc"_s).toString(), row.desc);
        EXPECT_FALSE(m_reports.failures.first().value(u"error"_s).toString().isEmpty());
        EXPECT_FALSE(m_data->parseDocument);
        EXPECT_TRUE(partFiles().isEmpty());
        if (row.fullDisk) {
            EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath()));
        }
        EXPECT_EQ(MSDocumentController::sharedDocumentController()->documents(), QList<MSDocument*>{source});
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        QCoreApplication::processEvents();
        QFile::remove(m_sourcePath);
        QFile::remove(YLDesignUploadFlow::copyFilePath());
    }
}

TEST_F(YLDesignUploadFlowCopyTest, ACancelWhileCopyingOrOpeningReportsNothingAndLeavesNothingOpen)
{
    for (const bool duringCopy : {true, false}) {
        SCOPED_TRACE(duringCopy ? "during the copy" : "while the copy opens");
        m_data = std::make_shared<YLDesignUploadData>();
        m_reports = Reports(m_data);
        MSDocument* source = openSource(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s));
        ASSERT_TRUE(source);
        m_param->artboards = artboardIDs(source).mid(0, 1);
        QStringList progress;
        // Writes a failure into the same list as progress, so one comparison shows both wrong
        // progress and an unwanted failure.
        struct CancellingReports final : YLDesignUploadFlowCopyDelegate
        {
            std::shared_ptr<YLDesignUploadData> data;
            QStringList* progress;
            void uploadProgress(const QString& step, int total, int count) override
            {
                progress->append(u"%1 %2/%3"_s.arg(step).arg(total).arg(count));
                // The user cancels once the file is copied, while the copy is being opened.
                YLMainQueue::post([data = data] { data->isCancel = true; });
            }
            void uploadFailure(const QVariantMap&) override { progress->append(u"failure"_s); }
        } cancelling;
        cancelling.data = m_data;
        cancelling.progress = &progress;

        // Created after the source was opened, so the counts cover just the copy.
        QSignalSpy added(MSDocumentController::sharedDocumentController(), &MSDocumentController::documentAdded);
        QSignalSpy removed(MSDocumentController::sharedDocumentController(), &MSDocumentController::documentRemoved);
        const bool done = copy(source, [&](YLDesignUploadFlowCopy& step) {
            // m_reports no longer gets anything, so copy() ends through the cancel flag and the
            // idle queue.
            step.setDelegate(&cancelling);
            if (duringCopy)
                step.setFileCopierForTesting([this](const QString& from, const QString& to) {
                    // The flag is set before the real copier runs, so the copy itself can succeed
                    // and the step must still throw it away.
                    m_data->isCancel = true;
                    return YLDesignUploadFlowCopy::copyFile(from, to);
                });
        });
        // An idle queue does not show that the opening has ended, so the signals are awaited.
        if (!duringCopy) {
            // The copy that opened after the cancel is closed again.
            YL_TRY_VERIFY_FOR(added.count() == 1 && removed.count() == 1, 30000);
        }
        EXPECT_EQ(MSDocumentController::sharedDocumentController()->documents(), QList<MSDocument*>{source});

        EXPECT_FALSE(done);
        // A cancel during the copy comes before the first report; one during the opening comes
        // after 10 of 30 and before 30 of 30.
        EXPECT_EQ(progress, duringCopy ? QStringList() : QStringList{u"copy 30/10"_s});
        EXPECT_TRUE(partFiles().isEmpty());
        if (duringCopy) {
            EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath()));
        }
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        QCoreApplication::processEvents();
        QFile::remove(m_sourcePath);
    }
}

TEST(YLDesignUploadFlowCopyFileTest, CopiesBytesAndPermissionsOnceAndAFailureLeavesNoTarget)
{
    const QDir folder(YLTestSupport::homePath());
    const QString source = folder.filePath(u"copy-source.sketch"_s);
    const QString target = folder.filePath(u"copy-target.sketch"_s);
    const QString missing = folder.filePath(u"copy-missing.sketch"_s);
    const QString directory = folder.filePath(u"copy-directory"_s);
    QDir().mkpath(directory);
    // Larger than one read, so that the copy goes round its loop.
    QByteArray bytes((3 << 20) + 17, Qt::Uninitialized);
    // 251 is prime, so the pattern repeats every 251 bytes and does not line up with power-of-two
    // blocks; a dropped or repeated block would show. Byte 36, for example, is 252 % 251 = 1.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    // Closing flushes the buffered bytes, so that the copier sees the whole file.
    file.close();
    // Not what a new file would get.
    ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    QFile::remove(target);
    ASSERT_TRUE(YLDesignUploadFlowCopy::copyFile(source, target));
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), bytes);
    copied.close();
    EXPECT_EQ(QFile::permissions(target), QFile::permissions(source));

    struct Row
    {
        const char* name;
        QString source;
        bool targetExists;
        int code;
    };
    // A missing source fails when it is opened; a directory can be opened for reading on POSIX
    // systems but fails when it is read, so the two rows reach different steps.
    for (const Row& row : {Row{"TargetExists", source, true, EEXIST}, Row{"NoSource", missing, false, ENOENT},
                           Row{"SourceUnreadable", directory, false, EISDIR}}) {
        SCOPED_TRACE(row.name);
        QFile::remove(target);
        if (row.targetExists) {
            QFile earlier(target);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        const YLResult<void> result = YLDesignUploadFlowCopy::copyFile(row.source, target);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, row.code);
        EXPECT_FALSE(result.error().message.isEmpty());
        // The failed call did not create this file, so cleaning up must not delete or change it.
        if (row.targetExists) {
            QFile earlier(target);
            ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
            EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(target));
        }
    }
    QFile::remove(target);
    QFile::remove(source);
    QDir(directory).removeRecursively();
}
