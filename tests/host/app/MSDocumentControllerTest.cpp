/*
 * Runs one shared document controller through opening, switching, closing, selecting and saving,
 * using copies of fixture files in the test home folder. Results of opening by URL and of saving
 * arrive through callbacks, so a test lets the callback write to a local variable and spins the
 * event loop until that variable changes. Because the controller outlives each test, the fixture
 * closes the documents, removes the save panel and flushes pending deletions afterwards. Tests
 * that compare whole document lists depend on that clean start.
 */
#include "app/MSDocumentController.h"

#include "app/MSLayerArray.h"
#include "app/YLHostSavePanel.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"

#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// Gives a test its own writable file, so saving or editing never touches the fixture. QFile::copy
// does not overwrite, hence the removal first; without it, a file left by an earlier test would be
// opened instead.
QString copyFixture(const QString& name, const QString& as)
{
    const QString path = QDir(YLTestSupport::homePath()).filePath(as);
    QFile::remove(path);
    QFile::copy(YLTestSupport::fixturePath(name), path);
    // A copy takes over the permissions of its source, so a read-only fixture would give a file
    // that cannot be saved in place.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Answers the save panel as a test says, and remembers that it was asked.
class ScriptedSavePanel final : public YLHostSavePanel
{
public:
    // An empty optional stands for a cancelled panel, a string for the chosen path.
    explicit ScriptedSavePanel(std::optional<QString> answer) : m_answer(std::move(answer)) {}
    void chooseSaveLocation(MSDocument*, const QString& suggestedName,
                            std::function<void(const std::optional<QString>&)> done) override
    {
        ++asked;
        suggested = suggestedName;
        // The answer is given before this call returns, so the save code must cope with done
        // running inside its own call to the panel.
        done(m_answer);
    }
    int asked = 0;
    QString suggested;

private:
    std::optional<QString> m_answer;
};

class MSDocumentControllerTest : public testing::Test
{
protected:
    // The same object in every test, which is why state has to be undone in TearDown rather than
    // by destroying the controller.
    MSDocumentController* controller = MSDocumentController::sharedDocumentController();
    // Order matters: closing only schedules the documents for deletion, so the deferred deletes
    // are sent last. Otherwise they would stay pending into the next test.
    void TearDown() override
    {
        controller->closeAllDocuments();
        controller->setSavePanel(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Opens shown, hidden, shown, and checks the three views of that state: the current document, the
// front-to-back order and the full list.
TEST_F(MSDocumentControllerTest, HiddenDocumentsAreOpenButNeverCurrentOrOrdered)
{
    MSDocument* first = controller->openDocument(copyFixture(u"v139-sample-file.sketch"_s, u"first.sketch"_s), true);
    MSDocument* hidden = controller->openDocument(copyFixture(u"v105-constructor-test.sketch"_s, u"A.sketch"_s), false);
    MSDocument* second = controller->openDocument(copyFixture(u"v112-text-styles.sketch"_s, u"second.sketch"_s), true);
    ASSERT_TRUE(first && hidden && second);

    EXPECT_EQ(controller->currentDocument(), second);
    // Front-most first, so the document opened last leads. The full list below keeps the opening
    // order instead and also includes the hidden document.
    EXPECT_EQ(controller->orderedDocuments(), (QList<MSDocument*>{second, first}));
    EXPECT_EQ(controller->documents(), (QList<MSDocument*>{first, hidden, second}));
    EXPECT_FALSE(hidden->isDisplayed());
    // Refusing a hidden document returns false and must leave the current one as it was.
    EXPECT_FALSE(controller->setCurrentDocument(hidden));
    EXPECT_EQ(controller->currentDocument(), second);

    // Another window in front: no current document, the order stays.
    EXPECT_TRUE(controller->setCurrentDocument(nullptr));
    EXPECT_EQ(controller->currentDocument(), nullptr);
    EXPECT_TRUE(controller->setCurrentDocument(first));
    EXPECT_EQ(controller->orderedDocuments(), (QList<MSDocument*>{first, second}));
}

TEST_F(MSDocumentControllerTest, ClosingTheCurrentDocumentBringsTheNextToTheFrontAndDeletesItLater)
{
    MSDocument* back = controller->openDocument(copyFixture(u"v139-sample-file.sketch"_s, u"back.sketch"_s), true);
    MSDocument* front = controller->openDocument(copyFixture(u"v112-text-styles.sketch"_s, u"front.sketch"_s), true);
    // QPointer turns null when the object is destroyed, which lets the test tell closed from
    // deleted.
    QPointer<MSDocument> closed(front);
    // Created after both documents are open, so it counts removals from this point on.
    QSignalSpy removed(controller, &MSDocumentController::documentRemoved);

    front->close();
    EXPECT_EQ(controller->currentDocument(), back);
    EXPECT_EQ(controller->documents(), QList<MSDocument*>{back});
    EXPECT_EQ(removed.count(), 1);
    // Still usable by whoever just closed it, until the event loop runs.
    ASSERT_TRUE(closed);
    // Removing a document that is already gone from the list must be harmless and must not emit a
    // second documentRemoved, so the count stays at 1.
    controller->removeDocument(closed); // closed and then removed, as the upload's clean-up does
    EXPECT_EQ(removed.count(), 1);
    // Deferred deletions are handled only when asked for by type here, or by a running event loop;
    // a plain sendPostedEvents call would not do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);

    // With no document left to bring forward, the current document becomes null instead of keeping
    // a dangling pointer.
    back->close();
    EXPECT_EQ(controller->currentDocument(), nullptr);
    EXPECT_TRUE(controller->orderedDocuments().isEmpty());
}

// Checks that the callback runs after the opening call has returned, on the main thread, and that
// a second opening of the same path yields the same object rather than a second document.
TEST_F(MSDocumentControllerTest, OpeningCompletesLaterOnTheMainThread)
{
    const QString path = copyFixture(u"v139-sample-file.sketch"_s, u"A.sketch"_s);
    MSDocument* opened = nullptr;
    // Starts with the opposite of the expected value, so the later check fails if the callback
    // does not set it.
    bool wasOpen = true;
    bool calledInside = true;
    bool called = false;
    controller->openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(path), false, [&](MSDocument* document, bool alreadyOpen, const YLHostReadError& error) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            EXPECT_EQ(error.code, YLHostReadError::Code::None);
            opened = document;
            wasOpen = alreadyOpen;
            called = true;
        });
    // Sampled before the event loop gets a chance to run; it is true only if the callback ran
    // inside the call itself.
    calledInside = called;
    ASSERT_TRUE(QTest::qWaitFor([&] { return called; }));
    EXPECT_FALSE(calledInside);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(wasOpen);
    EXPECT_FALSE(opened->isDisplayed());
    // The document's thread affinity must be the main thread even if reading happens elsewhere,
    // since its signals and deferred deletion depend on it.
    EXPECT_EQ(opened->thread(), QCoreApplication::instance()->thread());
    // Opened with false for display, so it is open but does not become current.
    EXPECT_EQ(controller->currentDocument(), nullptr);

    // The same file again: the open document, now shown.
    called = false;
    // Asking to display a document that is already open but hidden shows it and makes it current;
    // alreadyOpen tells the caller that nothing was read anew.
    controller->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true,
                                              [&](MSDocument* document, bool alreadyOpen, const YLHostReadError&) {
                                                  EXPECT_EQ(document, opened);
                                                  wasOpen = alreadyOpen;
                                                  called = true;
                                              });
    ASSERT_TRUE(QTest::qWaitFor([&] { return called; }));
    EXPECT_TRUE(wasOpen);
    EXPECT_TRUE(opened->isDisplayed());
    EXPECT_EQ(controller->currentDocument(), opened);
}

// Each failure must still call back, with a null document, an error code other than None and a
// message to show.
TEST_F(MSDocumentControllerTest, OpeningAMissingOrBrokenFileGivesTheReason)
{
    struct Case
    {
        const char* name;
        QUrl url;
        YLHostReadError::Code code;
    };
    QFile broken(QDir(YLTestSupport::homePath()).filePath(u"broken.sketch"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The bytes begin like a ZIP archive but stop there, so the file can be opened yet not read as
    // a document. It is closed before the test reads it, so the content is on disk.
    broken.write("PK\x03\x04 truncated");
    broken.close();
    const Case cases[] = {
        {"missing", QUrl::fromLocalFile(QDir(YLTestSupport::homePath()).filePath(u"none.sketch"_s)),
         YLHostReadError::Code::CannotOpen},
        {"truncated", QUrl::fromLocalFile(broken.fileName()), YLHostReadError::Code::NotADocument},
        {"remote", QUrl(u"https://example.com/a.sketch"_s), YLHostReadError::Code::CannotOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool called = false;
        controller->openDocumentWithContentsOfURL(c.url, true,
                                                  [&](MSDocument* document, bool, const YLHostReadError& error) {
                                                      EXPECT_EQ(document, nullptr);
                                                      EXPECT_FALSE(error.message.isEmpty());
                                                      // For the truncated file any error code is accepted;
                                                      // the other two rows demand exactly CannotOpen.
                                                      if (c.code != YLHostReadError::Code::NotADocument)
                                                          EXPECT_EQ(error.code, c.code);
                                                      else
                                                          EXPECT_NE(error.code, YLHostReadError::Code::None);
                                                      called = true;
                                                  });
        ASSERT_TRUE(QTest::qWaitFor([&] { return called; }));
    }
    // No failed opening may leave an entry behind in the controller.
    EXPECT_TRUE(controller->documents().isEmpty());
}

// Shows that the selection is filtered against the document: layers taken out of it drop from the
// selection, and layers of another document are not accepted.
TEST_F(MSDocumentControllerTest, SelectionKeepsOnlyLayersStillInTheDocument)
{
    MSDocument* document = controller->openDocument(copyFixture(u"v139-sample-file.sketch"_s, u"s.sketch"_s), true);
    ASSERT_TRUE(document);
    const std::shared_ptr<MSPage> page = document->currentPage();
    ASSERT_TRUE(page);
    // Holds shared pointers, so the layer removed further down stays alive and can still be
    // compared.
    const QList<MSLayerPtr> top = page->layers();
    ASSERT_GE(top.size(), 2);
    QSignalSpy changed(document, &MSDocument::selectionChanged);

    // Given in reverse page order on purpose: the selection keeps the order of the call, so top[1]
    // comes out at index 0. The two layers make one signal, not two.
    document->setSelectedLayers({top[1], top[0]});
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(document->selectedLayers().count(), 2);
    EXPECT_EQ(document->selectedLayers().layerAtIndex(0), top[1]);
    EXPECT_EQ(document->selectedLayers().containedLayersCount(), 2);
    // An index equal to the count gives null instead of reading past the end.
    EXPECT_EQ(document->selectedLayers().layerAtIndex(2), nullptr);

    top[1]->removeFromParent();
    EXPECT_EQ(document->selectedLayers().layers(), QList<MSLayerPtr>{top[0]});

    // A layer of another document is not selectable here.
    const auto other = MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(146, {}).build());
    document->setSelectedLayers({other->pages().first()});
    EXPECT_EQ(document->selectedLayers().count(), 0);
}

TEST_F(MSDocumentControllerTest, CurrentPageStartsAtTheSavedPageAndChangingItClearsTheSelection)
{
    MSDocument* document = controller->openDocument(copyFixture(u"v119-auds-components.sketch"_s, u"p.sketch"_s), true);
    ASSERT_TRUE(document);
    const QList<std::shared_ptr<MSPage>> pages = document->pages();
    ASSERT_GE(pages.size(), 2);
    // Ties the start page to the index stored in the document data rather than to the first page.
    EXPECT_EQ(document->currentPage(), pages.value(document->documentData()->currentPageIndex()));

    // With at least two pages this always picks one that is not current: the last, or the first
    // when the last is already current. Setting the same page would prove nothing.
    const std::shared_ptr<MSPage> other = pages.last() == document->currentPage() ? pages.first() : pages.last();
    document->setSelectedLayers({document->currentPage()->layers().value(0)});
    QSignalSpy pageChanged(document, &MSDocument::currentPageChanged);
    document->setCurrentPage(other);
    EXPECT_EQ(document->currentPage(), other);
    EXPECT_EQ(pageChanged.count(), 1);
    EXPECT_TRUE(document->selectedLayers().isEmpty());
}

// Goes through three saves: to another path with 2, in place with 0, and with a type name that is
// refused. Only the second one may clear the unsaved state.
TEST_F(MSDocumentControllerTest, SavingInPlaceClearsUnsavedChangesAndSavingACopyDoesNot)
{
    const QString path = copyFixture(u"v139-sample-file.sketch"_s, u"edit.sketch"_s);
    MSDocument* document = controller->openDocument(path, true);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->hasUnautosavedChanges());
    document->currentPage()->layers().first()->setName(u"Renamed"_s);
    EXPECT_TRUE(document->hasUnautosavedChanges());

    const QString copy = QDir(YLTestSupport::homePath()).filePath(u"copy.sketch"_s);
    // An empty string means success, so the waiting value has to be some other text that a save
    // would not report.
    QString error = u"not called"_s;
    document->saveToURL(QUrl::fromLocalFile(copy), u"Sketch Document"_s, 2, [&](const QString& e) { error = e; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return error != u"not called"_s; }));
    EXPECT_TRUE(error.isEmpty());
    // The copy holds the edit, but the document still belongs to its own file: unsaved flag and
    // file URL both stay.
    EXPECT_TRUE(document->hasUnautosavedChanges());
    EXPECT_EQ(document->fileURL().toLocalFile(), path);
    // Reads the copy back from disk, which proves that the rename was written and not just
    // reported as saved.
    EXPECT_EQ(MSDocument::readFromFile(copy)->pages().first()->layers().first()->name(), u"Renamed"_s);

    error = u"not called"_s;
    document->saveToURL(document->fileURL(), u"Sketch Document"_s, 0, [&](const QString& e) { error = e; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return error != u"not called"_s; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(document->hasUnautosavedChanges());

    error = u"not called"_s;
    // An unsupported type name must still reach the callback, with a reason, so the caller is not
    // left waiting.
    document->saveToURL(QUrl::fromLocalFile(copy), u"PDF"_s, 0, [&](const QString& e) { error = e; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return error != u"not called"_s; }));
    EXPECT_FALSE(error.isEmpty());
}

// Each row states whether the document has a file, what the panel answers, and then the expected
// result and number of questions. A document with a file must save without asking, so its empty
// answer is never used.
TEST_F(MSDocumentControllerTest, SaveCommandAsksThePanelOnlyForADocumentWithoutFile)
{
    struct Case
    {
        const char* name;
        bool hasFile;
        std::optional<QString> answer;
        bool didSave;
        int asked;
    };
    const QString chosen = QDir(YLTestSupport::homePath()).filePath(u"chosen.sketch"_s);
    const Case cases[] = {
        {"in place", true, std::nullopt, true, 0},
        {"panel cancelled", false, std::nullopt, false, 1},
        {"panel answered", false, chosen, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document without a file is built in memory and handed over to the controller, which
        // returns a plain pointer to it.
        MSDocument* document =
            c.hasFile ? controller->openDocument(copyFixture(u"v139-sample-file.sketch"_s, u"inplace.sketch"_s), true)
                      : controller->addDocument(
                            MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(146, {}).build()), true);
        ASSERT_TRUE(document);
        auto panel = std::make_unique<ScriptedSavePanel>(c.answer);
        // Ownership moves into the controller on the next line, so this plain pointer is kept for
        // reading the count afterwards.
        ScriptedSavePanel* asked = panel.get();
        controller->setSavePanel(std::move(panel));
        // Three states are needed: not called yet, called with false, called with true. A plain
        // bool could not tell a cancelled save from one still running.
        std::optional<bool> result;
        document->saveDocumentWithDelegate([&](MSDocument* saved, bool didSave) {
            EXPECT_EQ(saved, document);
            result = didSave;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.didSave);
        EXPECT_EQ(asked->asked, c.asked);
        // Only the answered row has a path; after that save the document has taken the chosen file
        // as its own.
        if (c.answer) {
            EXPECT_EQ(document->fileURL().toLocalFile(), chosen);
            EXPECT_TRUE(QFile::exists(chosen));
        }
    }
}

// With no panel installed, saving a document without a file must report false rather than never
// call back. TearDown of the other tests makes sure no scripted panel is left.
TEST_F(MSDocumentControllerTest, SaveCommandWithoutPanelIsCancelled)
{
    MSDocument* document =
        controller->addDocument(MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(146, {}).build()), true);
    std::optional<bool> result;
    document->saveDocumentWithDelegate([&](MSDocument*, bool didSave) { result = didSave; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
}

} // namespace
