// The main job over loopback, as a person does it: sign in through the stand-in's sign-in page
// (the real keyring when scripts/test provides one), choose on the design window's pages, upload
// a document to the success page; and a run stopped on its progress page or by closing the window.
#include "Application/Common/YLKeychainSecureStore.h"
#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLRequest.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/YLDesignHomeViewController.h"
#include "Application/Design/View/YLDesignUploadProgressViewController.h"
#include "Application/Design/View/YLDesignUploadSuccessViewController.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlow.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/Dialog/YLLoginPdUserTipsViewController.h"
#include "Application/Login/View/YLLoginOnlineViewController.h"
#include "Application/Login/View/YLLoginPdViewController.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "Application/YLActionController.h"
#include "Application/YLScenes.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"

#include "framework/Application/Common/YLHostVersionScope.h"
#include "YLStandinLoginRoutes.h"
#include "YLStandinServer.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "framework/Application/YLShellFakes.h"
#include "support/YLTestSupport.h"
#include "support/YLWindowDriver.h"

#include "app/AppController.h"
#include "app/MSDocumentController.h"
#include "app/MSPluginBundle.h"
#include "app/MSPluginManager.h"
#include "model/MSDocument.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The stand-in's storage host names on loopback, as in the other suites, and every reply it made,
// so that a test can tell whether any is still open.
class YLTrackingNetwork final : public QNetworkAccessManager
{
public:
    explicit YLTrackingNetwork(quint16 port) : m_port(port) {}

    // A reply that its owner has already deleted reads as null through the QPointer and so counts
    // as finished.
    bool anyRunning() const
    {
        return std::ranges::any_of(m_replies,
                                   [](const QPointer<QNetworkReply>& reply) { return reply && reply->isRunning(); });
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        QNetworkRequest sent = request;
        // With the leading dot only names below the endpoint match, not the bare endpoint or a
        // longer name that happens to end in the same letters.
        const QString suffix = QLatin1Char('.') + YLStandinServer::storageEndpoint();
        if (request.url().scheme() == "https"_L1 && request.url().host().endsWith(suffix)) {
            QUrl destination = request.url();
            destination.setScheme(u"http"_s);
            destination.setHost(u"127.0.0.1"_s);
            destination.setPort(m_port);
            sent.setUrl(destination);
            sent.setRawHeader("Host", request.url().host().toUtf8());
        }
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, sent, data);
        m_replies.append(reply);
        return reply;
    }

private:
    quint16 m_port;
    // The code that made a request owns its reply and may delete it at any time, so the list must
    // not hold plain pointers.
    QList<QPointer<QNetworkReply>> m_replies;
};

// Only the exact value 1 selects the real keyring; unset or any other value leaves the tests on
// the store in memory.
bool realKeyring()
{
    return qEnvironmentVariable("YL_REAL_KEYRING") == "1"_L1;
}

// Given to the window driver as a function and not as a pointer, because the window does not exist
// yet when the fixture is constructed; signIn() opens it.
YLAppWindow* designWindow()
{
    return YLActionController::window(YLActionController::Design);
}

// Each test gets its own server, store and document copy. SetUp puts some of them into
// process-wide places (the shared secure store, the request layer's network manager, the document
// controller), so anything added there needs its counterpart in TearDown.
class YLDesignEndToEndTest : public testing::Test, public YLWindowDriver
{
protected:
    YLDesignEndToEndTest() : YLWindowDriver(designWindow) {}

    void SetUp() override
    {
        // The member starts as a memory store; a replacement has to be in place before the next
        // call shares it, or the login cache would go on with the other store.
        if (realKeyring())
            m_store = std::make_shared<YLKeychainSecureStore>(m_service);
        YLSecureStore::setShared(m_store);
        YLLoginCache::clear();
        ASSERT_TRUE(m_standin.start());
        YLStandinLoginRoutes::setSignInUser(m_standin, u"ana.ruiz@example.com"_s);
        m_resources.setConfigs({{u"language"_s, u"zh-cn"_s}});
        YLScenes::registerScenes();
        YLLoginViewModel::refreshRequest(YLRequest::instance());
        // Storage host names reach the stand-in; nothing else about the requests changes.
        m_network = std::make_unique<YLTrackingNetwork>(m_standin.port());
        // Kept so that TearDown can put it back: the request layer outlives the fixture, and
        // m_network is destroyed with it.
        m_processNetwork = YLRequest::instance().networkAccessManager();
        YLRequest::instance().setNetworkAccessManager(m_network.get());
        // The guide counts as seen, so that its invitation does not stand in front of the home
        // page.
        YLDesignCache::setShowGuide(false);

        const QString folder = QDir(YLTestSupport::homePath()).filePath(u"documents"_s);
        QDir().mkpath(folder);
        // The run works on a copy, which leaves the shared fixture file as it is.
        m_documentPath = QDir(folder).filePath(u"Multi.sketch"_s);
        // QFile::copy() does not overwrite; a copy left by an earlier test would make it return
        // false.
        QFile::remove(m_documentPath);
        ASSERT_TRUE(QFile::copy(YLTestSupport::fixturePath(u"v146-render-artboard-multi.sketch"_s), m_documentPath));
        // The copy can inherit a read-only mode from the fixture, so the owner is given write
        // access explicitly.
        QFile::setPermissions(m_documentPath, QFile::ReadOwner | QFile::WriteOwner);
        m_document = MSDocumentController::sharedDocumentController()->openDocument(m_documentPath, true);
        ASSERT_TRUE(m_document);
        // Plug-in states before the run, for the comparison in expectNothingLeft().
        for (MSPluginBundle* plugin : AppController::sharedInstance()->pluginManager()->plugins())
            m_pluginsBefore.insert(plugin->identifier(), plugin->isEnabled());
    }

    void TearDown() override
    {
        // The windows go first, while the network manager and the document they work with are
        // still there. Removing the token at the end matters with a real keyring, which keeps its
        // entries after the process ends.
        YLActionController::resetForTesting();
        YLStoryboard::clearForTesting();
        YLRequest::instance().setNetworkAccessManager(m_processNetwork);
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        (void)m_store->remove(YLLoginCache::tokenKey());
    }

    // The private-deployment sign-in from the signed-out design window, up to its home page.
    void signIn()
    {
        YLActionController::openWindow(YLActionController::Design);
        // Either sign-in page may come up first. The online page is left through its
        // private-deployment button; the other one is used as it stands.
        YL_WAIT_UNTIL(page<YLLoginOnlineViewController>() || page<YLLoginPdViewController>());
        if (auto* online = page<YLLoginOnlineViewController>())
            click(online, "pgLoginBtnView");
        YL_WAIT_UNTIL(page<YLLoginPdViewController>());
        auto* pd = page<YLLoginPdViewController>();
        auto* input = pd->findChild<QLineEdit*>(u"urlInput"_s);
        // The field may already hold the address. Otherwise its text is selected first, so that
        // typing replaces it and does not add to it.
        if (input->text() != m_standin.origin()) {
            input->selectAll();
            QTest::keyClicks(input, m_standin.origin());
        }
        click(pd, "pdLoginBtnView");
        YL_WAIT_UNTIL(dialog<YLLoginPdUserTipsViewController>());
        click(dialog<YLLoginPdUserTipsViewController>(), "continueLoginBtnView");
        YL_WAIT_UNTIL_FOR(page<YLDesignHomeViewController>(), 20000);
        // The home page appears before its data has arrived. The tests read the chosen app and
        // group right after this, so the wait lasts until a group is set and loading has ended.
        YL_WAIT_UNTIL_FOR(page<YLDesignHomeViewController>()->viewModel()->selectedGroupInfo() &&
                              !page<YLDesignHomeViewController>()->viewModel()->isLoading(),
                          10000);
    }

    // Team, range and upload on the home page; the app and group are the ones it chose.
    void startUpload(int rangeIndex)
    {
        auto* home = page<YLDesignHomeViewController>();
        ASSERT_TRUE(home);
        choose(home, "teamSelectorView", 0);
        // Choosing the team can start another load; the upload needs the group that stands once it
        // is over.
        YL_WAIT_UNTIL_FOR(home->viewModel()->selectedGroupInfo() && !home->viewModel()->isLoading(), 10000);
        choose(home, "uploadTypeSelectorView", rangeIndex);
        click(home, "uploadBtnView");
        // A fast run may have passed the progress page before it is looked at, so the home page
        // having gone is accepted as well.
        YL_WAIT_UNTIL(page<YLDesignUploadProgressViewController>() || !page<YLDesignHomeViewController>());
    }

    // What a stopped run must not leave behind.
    void expectNothingLeft()
    {
        // This wait must come first: the file checks below look once and would fail while the run
        // is still cleaning up.
        YL_WAIT_UNTIL(!YLDesignUploadFlow::activeFlow());
        EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::copyFilePath()));
        EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::jsonFolderPath()));
        EXPECT_FALSE(QFileInfo::exists(YLDesignUploadFlow::imageFolderPath()));
        // The list must equal exactly the test's own document: whatever else the run opened is
        // closed, and the user's document is still open.
        YL_WAIT_UNTIL(MSDocumentController::sharedDocumentController()->documents() == QList<MSDocument*>{m_document});
        // A plug-in without a recorded state is compared with its present one and so passes; only
        // a changed state of a known plug-in fails.
        for (MSPluginBundle* plugin : AppController::sharedInstance()->pluginManager()->plugins())
            EXPECT_EQ(plugin->isEnabled(), m_pluginsBefore.value(plugin->identifier(), plugin->isEnabled()))
                << plugin->identifier().toStdString();
        // No request of the run is still open.
        YL_WAIT_UNTIL(!m_network->anyRunning());
    }

    // The process number keeps the keyring entries of parallel runs apart, and the suffix keeps
    // them away from the application's own entry. Process 4711 gets the default name followed by
    // "-design-e2e-4711".
    const QString m_service =
        u"%1-design-e2e-%2"_s.arg(YLKeychainSecureStore::defaultService()).arg(QCoreApplication::applicationPid());
    YLHostVersionScope m_host{u"2025.2.1"_s};
    std::shared_ptr<YLSecureStore> m_store = std::make_shared<YLMemorySecureStore>();
    YLLoginTestResources m_resources;
    YLStandinServer m_standin;
    // Declared after the server and therefore destroyed before it, together with the replies it is
    // the parent of.
    std::unique_ptr<YLTrackingNetwork> m_network;
    QNetworkAccessManager* m_processNetwork = nullptr;
    YLShortLoginTimings m_timings{200, 20000, 150};
    YLFetchingBrowser m_browser;
    YLFakeAlerts m_alerts;
    QString m_documentPath;
    MSDocument* m_document = nullptr;
    QHash<QString, bool> m_pluginsBefore;
};

} // namespace

TEST_F(YLDesignEndToEndTest, SignInChooseAndUploadADocumentToTheSuccessPage)
{
    signIn();
    // A fatal assertion inside a helper ends only that helper, so the test has to ask before it
    // goes on.
    ASSERT_FALSE(HasFatalFailure());
    // A failed read is turned into an empty optional, which differs from the token, so it shows as
    // a failed expectation.
    if (realKeyring())
        EXPECT_EQ(m_store->read(YLLoginCache::tokenKey()).value_or(std::nullopt), u"standin-token-ana"_s);
    auto* home = page<YLDesignHomeViewController>();
    YLTestSupport::saveScreenshot(designWindow()->window(), u"design-e2e-1-home"_s);
    // App and artboards are copied out now, because the home page gives way to other pages once
    // the upload starts.
    const QString appID = home->viewModel()->selectedAppInfo()->_id;
    const QStringList artboards = home->viewModel()->allPages();
    ASSERT_FALSE(artboards.isEmpty());

    startUpload(0);
    ASSERT_FALSE(HasFatalFailure());
    YLTestSupport::saveScreenshot(designWindow()->window(), u"design-e2e-2-progress"_s);
    YL_WAIT_UNTIL_FOR(page<YLDesignUploadSuccessViewController>(), 120000);
    auto* success = page<YLDesignUploadSuccessViewController>();
    YLTestSupport::saveScreenshot(designWindow()->window(), u"design-e2e-3-success"_s);

    // The stand-in published one page per artboard into the chosen app, each with its image.
    const QJsonArray pages = m_standin.data().value(u"designPages"_s).toArray();
    QStringList published;
    for (const QJsonValue& page : pages) {
        if (page[u"appID"_s].toString() != appID)
            continue;
        published.append(page[u"_id"_s].toString());
        // A missing state or index yields an undefined JSON value and then an empty text, so a
        // page without an image fails here without a crash.
        EXPECT_FALSE(page[u"states"_s][0][u"imageURL"_s].toString().isEmpty())
            << page[u"name"_s].toString().toStdString();
    }
    EXPECT_EQ(published.size(), artboards.size());
    EXPECT_EQ(success->viewModel().appID, appID);
    // Compared as sets, since the order of the ids does not matter. Sets hide duplicates; the size
    // check above covers those on the published side.
    EXPECT_EQ(QSet<QString>(success->viewModel().ids.cbegin(), success->viewModel().ids.cend()),
              QSet<QString>(published.cbegin(), published.cend()));
    const YLStandinState state = m_standin.state();
    // The uploaded data may lie in a storage bucket or among the plain files, depending on the
    // upload route; one of them is enough.
    EXPECT_TRUE(std::ranges::any_of(state.buckets, [](const auto& bucket) { return !bucket.isEmpty(); }) ||
                !state.files.isEmpty());
    // A run that succeeded has to clean up just as a stopped one does.
    expectNothingLeft();

    click(success, "lookAppBtnView");
    ASSERT_FALSE(m_browser.visits.isEmpty());
    EXPECT_TRUE(m_browser.visits.last().url.toString().contains(u"/app/%1/design?selectPages="_s.arg(appID)));
}

TEST_F(YLDesignEndToEndTest, ACancelOnTheProgressPageOrAClosedWindowLeavesNothingBehind)
{
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    // Both ways of stopping share one sign-in, so the second pass also shows that the window left
    // by the first can start another upload.
    for (const bool closeWindow : {false, true}) {
        SCOPED_TRACE(closeWindow ? "window closed" : "cancel");
        // The run waits on the service after its copy is made.
        m_standin.scriptApi(u"POST"_s, u"plugin/page/multiple/checkInArtboard"_s,
                            YLStandinReply::ok(QJsonObject()).delayed(30000));
        startUpload(0);
        ASSERT_FALSE(HasFatalFailure());
        // Stopping only counts once there is something to clean up. Without the wait for the copy,
        // the checks for missing files could pass before any had been made.
        YL_WAIT_UNTIL_FOR(YLDesignUploadFlow::activeFlow() && QFileInfo::exists(YLDesignUploadFlow::copyFilePath()),
                          30000);
        if (closeWindow) {
            designWindow()->window()->close();
            // Closing hides the window but keeps the object, which is why it can still be asked.
            EXPECT_FALSE(designWindow()->window()->isVisible());
        } else {
            click(page<YLDesignUploadProgressViewController>(), "cancelUploadBtnView");
            // Cancel leads back to the home page at once; there is no wait here.
            EXPECT_TRUE(page<YLDesignHomeViewController>());
        }
        expectNothingLeft();
        // The held request comes before publishing, so no page at all may have reached the
        // service.
        EXPECT_TRUE(m_standin.data().value(u"designPages"_s).toArray().isEmpty());
        // The window opens again on a home page that can upload.
        YLActionController::openWindow(YLActionController::Design);
        YL_WAIT_UNTIL(page<YLDesignHomeViewController>());
        YL_WAIT_UNTIL_FOR(page<YLDesignHomeViewController>()->viewModel()->selectedGroupInfo() &&
                              !page<YLDesignHomeViewController>()->viewModel()->isLoading(),
                          10000);
    }
}
