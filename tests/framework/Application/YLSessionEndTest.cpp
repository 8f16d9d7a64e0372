// Signing out in any window, or the token changing, stops every run that holds the session: an upload,
// a lint check, a library upload and a library import, each caught while a request of its own is out.
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLRequest.h"
#include "Application/Asset/View/YLAssetHomeViewController.h"
#include "Application/Asset/View/YLAssetWindow.h"
#include "Application/Design/View/YLDesignHomeViewController.h"
#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"
#include "Application/Library/Model/YLLibraryHelper.h"
#include "Application/Library/Model/YLLibraryInfo.h"
#include "Application/Library/View/YLLibraryHomeViewController.h"
#include "Application/Library/View/YLLibraryWindow.h"
#include "Application/Library/ViewModel/LibraryImportFlow/YLLibraryImportFlow.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlow.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadParam.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Lint/View/YLLintWindow.h"
#include "Application/Lint/ViewModel/YLLintCheckFlow.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/YLActionController.h"
#include "framework/Application/YLShellFakes.h"

#include "Common/YLHostVersionScope.h"

#include "app/AppController.h"
#include "app/MSAssetLibraryController.h"
#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"

#include "YLStandinNetworkAccessManager.h"
#include "YLStandinServer.h"
#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Doc = YLTestSketchDocument;

namespace {

// The token each row starts with. The last row of the test replaces it by another one while the
// user stays signed in.
const QString kToken = u"standin-token-mei"_s;
// Also the last part of the path whose reply is slowed down, so the lint run must ask for exactly
// this library to be caught waiting.
const QString kLintLibrary = u"lib-lint-colors"_s;
const QString kImported = u"lib-text-kit"_s;

// Counts the calls that end a run, a cancel included. Progress is left out because it may properly
// arrive before the session ends. The test wants the count to stay 0: a run stopped with its
// session tells its delegate nothing.
class LintEvents final : public YLLintCheckFlowDelegate
{
public:
    void lintFlowProgress(const QString&, int) override {}
    void lintFlowError(const QString&, const QString&) override { ++endings; }
    void lintFlowCancel(const QString&) override { ++endings; }
    void lintFlowDone() override { ++endings; }
    int endings = 0;
};

// Same counting as for the lint check: steps and progress are ignored; error, cancel and done are
// endings.
class LibraryUploadEvents final : public YLLibraryUploadFlowDelegate
{
public:
    void libraryUploadFlow(YLLibraryUploadFlow*, const QString&, const YLLibraryUploadStepParam&) override {}
    void libraryUploadProgress(YLLibraryUploadFlow*, const QString&, int) override {}
    void libraryUploadError(YLLibraryUploadFlow*, const QString&, const QString&) override { ++endings; }
    void libraryUploadCancel(YLLibraryUploadFlow*, const QString&) override { ++endings; }
    void libraryUploadDone(YLLibraryUploadFlow*) override { ++endings; }
    int endings = 0;
};

// Questions to the user, such as the choice of a cover or whether to continue, count as endings
// too, since any of them would show that the run had gone on after the session was over.
class RunEvents final : public QObject, public YLDesignUploadFlowDelegate
{
public:
    void uploadProgress(const QString&, int, int) override {}
    void uploadArtboardNumber(int, int) override {}
    void artboardExceedLimit(const std::optional<QString>&) override { ++endings; }
    void whetherContinueUpload() override { ++endings; }
    void bigArtboardContinueUpload(const QString&) override { ++endings; }
    void chooseUploadCover(const QVariantMap&) override { ++endings; }
    void whetherSyncDeleteArtboards(int) override { ++endings; }
    void uploadFailure(const QVariantMap&) override { ++endings; }
    void uploadSuccess(const QVariantMap&) override { ++endings; }
    int endings = 0;
};

// The four runs of one row, each left waiting on a slow reply of the stand-in.
struct Runs
{
    // The receivers are declared before the runs that hold pointers to them. Members are destroyed
    // in reverse order, so each run goes before its receiver.
    LintEvents lintEvents;
    LibraryUploadEvents libraryEvents;
    RunEvents runEvents;
    std::unique_ptr<YLLintCheckFlow> lint;
    // Declared before the library upload, which gets a bare pointer to this document, so that the
    // document outlives it.
    std::unique_ptr<MSDocument> libraryDocument;
    std::unique_ptr<YLLibraryUploadFlow> libraryUpload;
    std::unique_ptr<YLLibraryImportFlow> import;
    // The import reports through a callback instead of a delegate, and the callback counts here.
    int importEndings = 0;
    // Does not own the document: it was opened through the shared document controller, and the
    // pointer turns null if the document is destroyed first.
    QPointer<MSDocument> source;
    std::unique_ptr<YLDesignUploadFlow> upload;
};

class YLSessionEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must succeed before the port is read for the network manager.
        ASSERT_TRUE(m_standin.start());
        m_network = std::make_unique<YLStandinNetworkAccessManager>(m_standin.port());
        // The pages sign out in windows that hold the process's layer, as the application makes them, so
        // the runs use it too.
        m_previousNetwork = YLRequest::instance().networkAccessManager();
        YLRequest::instance().setNetworkAccessManager(m_network.get());
    }

    void TearDown() override
    {
        // Put back while m_network is still alive. The member is destroyed after TearDown, and the
        // shared request object would be left with a dangling pointer.
        YLRequest::instance().setNetworkAccessManager(m_previousNetwork);
        // Documents and libraries belong to process-wide controllers, so they would still be there
        // for the next test.
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
        for (MSAssetLibrary* library : libraries->userLibraries())
            libraries->removeAssetLibrary(library);
    }

    // Used for the first sign-in of a row and also as the event of the last row: called again with
    // another token, it changes the token alone and leaves the login state true.
    void signIn(const QString& token)
    {
        YLRequestConfig config;
        config.version = u"5.0.0"_s;
        config.platform = u"linux"_s;
        config.domain = m_standin.origin();
        config.token = token;
        YLRequest::instance().updateConfig(config, false, false);
        YLLoginCache::updateLoginState(true);
    }

    YLLibraryImportParam importParam() const
    {
        for (const QJsonValue& value : m_standin.data().value(u"libraries"_s).toArray()) {
            if (value.toObject().value(u"libID"_s).toString() == kImported) {
                const YLLibraryInfo library = YLLibraryInfo::fromJson(value.toObject());
                return {library.fileUrl, library.libID, library.fileId, library.name, library.fileUpdateTime};
            }
        }
        return {};
    }

    // Starts the four runs and waits until each has its slow request out.
    void start(Runs& runs)
    {
        YLRequest& request = YLRequest::instance();
        // The 400 ms keep each request open long enough for the session to end while it is out.
        // The replies are scripted before any run starts, so that the first request already meets
        // them.
        const YLStandinReply slow = YLStandinReply::ok(QJsonObject()).delayed(400);
        m_standin.scriptApi(u"GET"_s, u"qv/lib/single/new/"_s + kLintLibrary, slow, -1);
        m_standin.scriptApi(u"POST"_s, u"page/multiple/checkInDir"_s, slow, -1);
        m_standin.scriptApi(u"PUT"_s, u"qv"_s, slow, -1);
        const YLLibraryImportParam imported = importParam();
        ASSERT_FALSE(imported.url.isEmpty());
        m_standin.script(u"GET"_s, imported.url,
                         YLStandinReply::raw(200, "PK", "application/octet-stream").delayed(400), -1);

        // A lint check of the current document's artboard.
        MSDocumentController::sharedDocumentController()->addDocument(
            Doc::withLayers({Doc::artboard(u"board"_s, {0, 0, 100, 100}, {})}), true);
        // The delegate is set before the start here and in the other flows, so that an early
        // ending is counted and noticed by the check at the end of start().
        runs.lint = std::make_unique<YLLintCheckFlow>(request);
        runs.lint->setDelegate(&runs.lintEvents);
        // The artboard is named by the same "board" that the document above was built with.
        runs.lint->startLintFlow(QStringList{u"board"_s}, QStringList{kLintLibrary});

        // A library upload that creates its library; with nothing to draw, it has no images to send beside it.
        const QString libraryPath = YLSketchFileBuilder::minimalDocument(139, {}).writeTo(u"Kit.sketch"_s);
        runs.libraryDocument = MSDocument::readFromFile(libraryPath);
        runs.libraryUpload = std::make_unique<YLLibraryUploadFlow>(request);
        runs.libraryUpload->setDelegate(&runs.libraryEvents);
        // The lambda keeps a reference to runs, so runs must live as long as the flow does; the
        // flow is a member of it.
        runs.libraryUpload->setDocumentProviderForTesting([&runs] { return runs.libraryDocument.get(); });
        auto libraryParam = std::make_shared<YLLibraryUploadParam>();
        libraryParam->loginType = u"pd"_s;
        libraryParam->userLang = u"en-us"_s;
        libraryParam->teamID = u"team-design-1"_s;
        libraryParam->createUploadAuth = true;
        runs.libraryUpload->setUploadParam(libraryParam);
        // The library check comes before the upload. The file name is then set on the flow's own
        // parameter object, just before uploadLibrary needs it.
        runs.libraryUpload->checkLibraryInfo({});
        runs.libraryUpload->uploadParam()->fileName = u"Kit"_s;
        runs.libraryUpload->uploadLibrary();

        // A library import.
        runs.import = std::make_unique<YLLibraryImportFlow>(request);
        // Any call of the callback counts as an ending, whether or not it brings an error text.
        runs.import->importLibrary(imported, {}, [&runs](const std::optional<QString>&) { ++runs.importEndings; });

        // A design upload of two artboards.
        const QString folder = QDir(YLTestSupport::homePath()).filePath(u"documents"_s);
        QDir().mkpath(folder);
        const QString sourcePath = QDir(folder).filePath(u"design-symbols.sketch"_s);
        // QFile::copy refuses to overwrite, and start() runs once for each row, so the copy of the
        // previous row has to go first.
        QFile::remove(sourcePath);
        ASSERT_TRUE(QFile::copy(YLTestSupport::testDataPath(u"design/design-symbols-v146.sketch"_s), sourcePath));
        // A copy takes over the permissions of its source, which may be read-only test data. The
        // owner must be able to write the document that is opened here.
        QFile::setPermissions(sourcePath, QFile::ReadOwner | QFile::WriteOwner);
        runs.source = MSDocumentController::sharedDocumentController()->openDocument(sourcePath, true);
        ASSERT_TRUE(runs.source);
        YLDesignUploadParam param;
        // Collects the IDs of the frames named Home and Detail directly on the pages. A layer that
        // is no group, or a group that is no canvas frame, is passed over even if it has one of
        // these names.
        for (const std::shared_ptr<MSPage>& page : runs.source->pages()) {
            for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
                const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
                if (group && group->isCanvasFrame() && (layer->name() == u"Home"_s || layer->name() == u"Detail"_s))
                    param.artboards.append(layer->objectID());
            }
        }
        // Catches test data in which a name is missing or used twice; the upload is meant to have
        // exactly two artboards.
        ASSERT_EQ(param.artboards.size(), 2);
        param.teamID = u"team-design-1"_s;
        param.appID = u"app-shop-1"_s;
        param.groupID = u"group-cart"_s;
        param.uploadType = DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS;
        param.loginType = u"pd"_s;
        param.userLang = u"en-us"_s;
        param.device = u"ios1x"_s;
        param.pluginVersion = u"5.0.0"_s;
        // The flow works on the opened copy, not on the test data. Its parameter was filled
        // completely beforehand because uploadStart receives it as a whole.
        runs.upload = std::make_unique<YLDesignUploadFlow>(runs.source, request);
        runs.upload->setDelegate(&runs.runEvents);
        runs.upload->uploadStart(param);

        // Returning from the start calls is not enough: each run must be seen at the server with
        // its own slowed request. The design upload has to copy and parse first, hence the long
        // limit of 60 seconds.
        YL_TRY_VERIFY_FOR(!m_standin.receivedApi(u"GET"_s, u"qv/lib/single/new/"_s + kLintLibrary).isEmpty() &&
                              !m_standin.receivedApi(u"PUT"_s, u"qv"_s).isEmpty() &&
                              !m_standin.received(u"GET"_s, imported.url).isEmpty() &&
                              !m_standin.receivedApi(u"POST"_s, u"page/multiple/checkInDir"_s).isEmpty(),
                          60000);
        // If a run had already failed or finished, stopping it later would prove nothing.
        ASSERT_EQ(runs.lintEvents.endings + runs.libraryEvents.endings + runs.runEvents.endings + runs.importEndings,
                  0);
    }

    // Declared first, so the host version is in force before the other members are built and stays
    // so until they are gone.
    YLHostVersionScope m_host{u"2025.2.1"_s};
    // Declared before the network manager, which is given its port, and therefore destroyed after
    // it.
    YLStandinServer m_standin;
    std::unique_ptr<YLStandinNetworkAccessManager> m_network;
    // Not owned; kept to be put back in TearDown.
    QNetworkAccessManager* m_previousNetwork = nullptr;
};

} // namespace

// Each row starts all four runs, ends the session in one way, and then checks three things: the
// runs are cancelled by the time the call returns, their files are gone, and no further request or
// report follows once the slow replies are in.
TEST_F(YLSessionEndTest, SigningOutAnywhereOrANewTokenStopsEveryRunOfTheSession)
{
    const struct
    {
        const char* name;
        // Called once, while all four requests are open.
        std::function<void()> end;
        // The expected login state afterwards. A new token stops the runs as well, but leaves the
        // user signed in.
        bool signedOut;
    } rows[] = {
        {"design window",
         [] {
             // The window is made for this row and has no part in the runs. It shares just the
             // request object with them, so stopping them has to work through the session and not
             // through the window.
             YLDesignWindow window(YLRequest::instance());
             YLDesignHomeViewController page;
             page.setWindow(&window);
             page.changeUser();
         },
         true},
        {"library window",
         [] {
             YLLibraryWindow window(YLRequest::instance());
             YLLibraryHomeViewController page;
             page.setWindow(&window);
             page.changeUser();
         },
         true},
        {"asset window",
         [] {
             // changeUserFrom is static and is given a page, so a plain view controller attached
             // to the window is enough.
             YLAssetWindow window(YLRequest::instance());
             YLViewController page;
             page.setWindow(&window);
             YLAssetHomeViewController::changeUserFrom(&page);
         },
         true},
        {"lint window",
         [] {
             // As for the asset window: the static function receives a bare page that has a
             // window.
             YLLintWindow window(YLRequest::instance());
             YLViewController page;
             page.setWindow(&window);
             YLLintScenes::changeUser(&page);
         },
         true},
        {"clearing the caches",
         [] {
             // Clearing the caches shows an alert, which the fake takes instead of the screen. It
             // must exist before the call.
             YLFakeAlerts alerts;
             YLActionController::clearCache();
         },
         true},
        {"a new token", [this] { signIn(u"standin-token-lena"_s); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Requests left from the previous row would satisfy the wait in start() at once, before
        // the new runs had sent theirs.
        m_standin.clearScripts();
        m_standin.clearReceived();
        // Needed in each row, because most rows leave the user signed out.
        signIn(kToken);
        {
            // The inner block destroys the runs before the documents are closed below, as the
            // design upload works on one of those documents.
            Runs runs;
            start(runs);
            // A failed ASSERT inside start() returns from that function only. Without this check
            // the test would go on with runs that may be null.
            if (HasFatalFailure())
                return;
            // Taken after all four requests have arrived and before the session ends, so that
            // whatever is added later was sent by a run that should have stopped.
            const qsizetype sentBefore = m_standin.received().size();

            row.end();

            EXPECT_EQ(YLLoginCache::isLogin(), !row.signedOut);
            // Each run is cancelled at once and cleaned up.
            EXPECT_TRUE(runs.lint->isCancel());
            EXPECT_TRUE(runs.libraryUpload->isCancel());
            EXPECT_TRUE(runs.import->isCancel());
            EXPECT_TRUE(runs.upload->uploadData()->isCancel.load());
            // The cancelled upload must give up its place as the active flow as well as set its
            // flag.
            EXPECT_EQ(YLDesignUploadFlow::activeFlow(), nullptr);
            // The working data goes at once too: the parsed document, the copy of the file and the
            // folder of JSON files. None of it may wait for the slow reply.
            EXPECT_FALSE(runs.upload->uploadData()->parseDocument);
            EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath()));
            EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::jsonFolderPath()));
            // Both states are right: no temporary path was set, or it was set and the file has
            // been removed.
            EXPECT_TRUE(runs.import->temporaryFilePath().isEmpty() ||
                        !QFileInfo::exists(runs.import->temporaryFilePath()));
            // The imported library must not have reached its final place on disk.
            EXPECT_FALSE(QFileInfo::exists(YLLibraryHelper::libraryFilePath(importParam().fileName)));

            // Every slow reply has been given (to no one, or to a run that ignores it), and none led to another
            // request.
            YL_TRY_VERIFY_FOR(m_standin.inFlight() == 0, 20000);
            // The server having answered does not mean that the client has handled the answer.
            // These rounds deliver replies and queued calls that could still lead to a new
            // request.
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(m_standin.received().size(), sentBefore);
            // Empty when the count above is right; otherwise it names each late request, which
            // tells which run went on.
            for (const YLStandinRequest& late : m_standin.received().mid(sentBefore))
                ADD_FAILURE() << "sent after: " << late.method.toStdString() << ' ' << late.path.toStdString();
            // Still 0 after the late replies, cancel reports included: the runs stop silently.
            EXPECT_EQ(
                runs.lintEvents.endings + runs.libraryEvents.endings + runs.runEvents.endings + runs.importEndings, 0);
        }
        // The next row deletes and copies the same file again and opens it anew, so this row's
        // document must be closed first.
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
    }
}
