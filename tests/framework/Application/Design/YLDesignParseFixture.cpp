/*
 * Takes a document file through opening, hidden copying, artboard collection and parsing, using
 * the real copy and parse steps. The constructor does the first two and leaves isOpen() false if
 * they do not complete. run() then collects the artboards if needed, starts a parse step and
 * blocks in wait(), which keeps the event loop turning until a callback, a delegate report or the
 * clock ends it. Both steps work on the shared data and param records, and m_ended with m_ending
 * carry the outcome from the reports to wait().
 */
#include "YLDesignParseFixture.h"

#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"

#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLSketchVersionHelper.h"

#include "support/YLTestSupport.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>
#include <QThreadPool>

void setTestHostVersion(const QString& version)
{
    YLHostVersion::setCurrent(version);
    // The model takes the string and the helper its parsed form, so both are set from one value;
    // setting just one would leave the comparisons on a different host than the model.
    YLSketchVersionHelper::instance().setCurrentVersion(YLSketchVersionHelper::parseSketchVersionWithString(version));
}

YLDesignParseFixture::YLDesignParseFixture(const QString& documentPath, const QStringList& artboardIDs)
    : data(std::make_shared<YLDesignUploadData>()), param(std::make_shared<YLDesignUploadParam>())
{
    // The user's document: a copy under the test's home, so that a save never touches the fixture.
    static int serial = 0;
    // A new number for each fixture of the process gives documents/1, then documents/2, because
    // QFile::copy refuses to overwrite an existing file.
    const QString folder = QDir(YLTestSupport::homePath()).filePath(QStringLiteral("documents/%1").arg(++serial));
    QDir().mkpath(folder);
    const QString sourcePath = QDir(folder).filePath(QFileInfo(documentPath).fileName());
    if (!QFile::copy(documentPath, sourcePath))
        return;
    // QFile::copy carries the permissions over, so a read-only fixture file would give a copy that
    // cannot be saved.
    QFile::setPermissions(sourcePath, QFile::ReadOwner | QFile::WriteOwner);
    MSDocumentController* controller = MSDocumentController::sharedDocumentController();
    m_source = controller->openDocument(sourcePath, true);
    if (!m_source)
        return;
    data->sourceDocument = m_source;
    data->documentID = m_source->documentData()->objectID();
    data->documentName = QFileInfo(sourcePath).fileName();
    param->pluginVersion = QStringLiteral("5.0.0");
    param->device = QStringLiteral("ios1x");
    param->uploadType = QStringLiteral("selectedArtboards");
    const QString jsonFolder = YLDesignUploadFlow::jsonFolderPath();
    // Emptied first: fixtures of one test share the folder.
    YLPlatformPaths::removeRecursively(jsonFolder);
    QDir().mkpath(jsonFolder);
    param->jsonFileDirPath = jsonFolder;
    if (!artboardIDs.isEmpty()) {
        param->artboards = artboardIDs;
    } else {
        for (const std::shared_ptr<MSPage>& page : m_source->pages()) {
            for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
                const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
                // A layer that is not a group casts to null and is passed over, and a symbol
                // master is left out even when it is a canvas frame.
                if (group && group->isCanvasFrame() && !dynamic_cast<const MSSymbolMaster*>(group))
                    param->artboards.append(layer->objectID());
            }
        }
    }

    m_copyStep = std::make_shared<YLDesignUploadFlowCopy>(data, param);
    m_copyStep->setDelegate(static_cast<YLDesignUploadFlowCopyDelegate*>(this));
    bool copied = false;
    m_copyStep->copyDocumentAndOpen(m_source, [&copied] { copied = true; });
    // Either outcome ends the wait early; the second test of copied then separates success from a
    // failure or from the 60 seconds running out.
    if (!QTest::qWaitFor([&] { return copied || !m_copyFailures.isEmpty(); }, 60000) || !copied)
        return;
    m_document = data->parseDocument;
    // The copy goes by another name, so that a second fixture of the test opens a copy of its own.
    const QString ownCopy = QDir(folder).filePath(QStringLiteral("A.sketch"));
    if (QFile::copy(m_document->fileURL().toLocalFile(), ownCopy))
        m_document->setFileURL(QUrl::fromLocalFile(ownCopy));
    // The copy step's reports are not the parse's.
    progress.clear();
}

YLDesignParseFixture::~YLDesignParseFixture()
{
    // A step still walking holds the document's layers; let it stop before the document goes.
    data->isCancel = true;
    if (step) {
        // A plain blocking wait could hang, since the walk sometimes needs the main thread; hence
        // waits of 5 ms with events handled between them.
        while (!step->queue()->waitForDone(5))
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    MSDocumentController* controller = MSDocumentController::sharedDocumentController();
    for (MSDocument* document : {m_document.data(), m_source.data()}) {
        if (document)
            controller->removeDocument(document);
    }
    QCoreApplication::processEvents();
}

// Gives the first exact match in page order when several layers share the name, and null for none.
// The document must be open.
std::shared_ptr<MSLayer> YLDesignParseFixture::layerNamed(const QString& name) const
{
    for (const std::shared_ptr<MSPage>& page : m_document->pages()) {
        for (const std::shared_ptr<MSLayer>& layer : page->allDescendants()) {
            if (layer->name() == name)
                return layer;
        }
    }
    return nullptr;
}

void YLDesignParseFixture::collectArtboards()
{
    // Set here so that run() keeps a collection the test made, and perhaps changed, beforehand.
    m_collected = true;
    if (m_copyStep && m_document)
        m_copyStep->collectArtboards(m_document);
}

YLDesignParseFixture::Ending YLDesignParseFixture::run(const std::function<void(YLDesignUploadFlowParse&)>& prepare)
{
    if (!m_collected)
        collectArtboards();
    step = std::make_shared<YLDesignUploadFlowParse>(data, param);
    step->setDelegate(this);
    if (prepare)
        prepare(*step);
    m_ended = false;
    step->parseArtboards(m_document.data(), [this] {
        ++callbacks;
        m_ended = true;
        m_ending = Ending::Done;
    });
    return wait();
}

YLDesignParseFixture::Ending
YLDesignParseFixture::continueAfterQuestion(const std::function<void(YLDesignUploadFlowParse&)>& prepare)
{
    step = std::make_shared<YLDesignUploadFlowParse>(data, param);
    step->setDelegate(this);
    // run() hands the document over with parseArtboards(); the continuation takes just the
    // artboards, so the document is set separately.
    step->setDocument(m_document.data());
    if (prepare)
        prepare(*step);
    m_ended = false;
    step->continueParseArtboards(data->parseArtboards, [this] {
        ++callbacks;
        m_ended = true;
        m_ending = Ending::Done;
    });
    return wait();
}

YLDesignParseFixture::Ending YLDesignParseFixture::wait()
{
    // The walk waits for the main thread now and then, so the main thread runs its event loop.
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // An idle pool without a report means that the walk stopped silently; the 60 seconds bound
        // a walk that hangs.
        if (m_ended || step->queue()->activeThreadCount() == 0 || clock.elapsed() > 60000)
            loop.quit();
    });
    poll.start(5);
    if (!m_ended)
        loop.exec();
    // Reports the operation posted before it ended.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Read after the events above, so a report still queued when the pool went idle counts as its
    // own ending and not as Stopped.
    return m_ended ? m_ending : Ending::Stopped;
}

void YLDesignParseFixture::cancel()
{
    data->isCancel = true;
}

QByteArray YLDesignParseFixture::fileOf(const QString& artboardID) const
{
    QFile file(QDir(param->jsonFileDirPath).filePath(artboardID + QStringLiteral(".json")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject YLDesignParseFixture::jsonOf(const QString& artboardID) const
{
    return QJsonDocument::fromJson(fileOf(artboardID)).object();
}

YLModelArtboardInfoPtr YLDesignParseFixture::resultNamed(const QString& name) const
{
    for (const YLModelArtboardInfoPtr& info : data->artboardInfos) {
        if (info->name == name)
            return info;
    }
    return nullptr;
}

void YLDesignParseFixture::bigArtboardContinueUpload(const QString& artboardName)
{
    questions.append(artboardName);
    // Ends the wait without cancelling, so that continueAfterQuestion() can go on with the same
    // data.
    m_ended = true;
    m_ending = Ending::Asked;
}

void YLDesignParseFixture::uploadProgress(const QString& stepName, int total, int count)
{
    progress.append({stepName, total, count});
}

void YLDesignParseFixture::uploadFailure(const QVariantMap& failure)
{
    // Both steps report here. Until the constructor has the hidden copy, a failure belongs to the
    // copy step and is just noted, which ends the constructor's wait.
    if (!m_document) {
        m_copyFailures.append(failure);
        return;
    }
    // The run cancels itself first, then passes the record on.
    cancel();
    failures.append(failure);
    m_ended = true;
    m_ending = Ending::Failed;
}
