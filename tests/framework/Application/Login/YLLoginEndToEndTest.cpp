// The whole sign-in over loopback: module windows, the sign-in pages and dialogs, a "browser"
// that loads the stand-in's sign-in page, the poll, the secure store (the real keyring when
// scripts/test provides one) and a restart of the plug-in in a new process.
#include "YLBuildPaths.h"
#include "Application/Common/YLKeychainSecureStore.h"
#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Common/YLRequest.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/Dialog/YLLoginPdUserTipsViewController.h"
#include "Application/Login/View/Dialog/YLLoginStateCheckViewController.h"
#include "Application/Login/View/Dialog/YLLoginTimeoutViewController.h"
#include "Application/Login/View/YLLoginOnlineViewController.h"
#include "Application/Login/View/YLLoginPdViewController.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "Application/YLActionController.h"
#include "Application/YLScenes.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLTimings.h"
#include "YLStandinLoginRoutes.h"
#include "YLStandinServer.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "framework/Application/YLShellFakes.h"
#include "support/YLWindowDriver.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// These three variables hand the parent's configuration directory, resources path and keyring
// service name to the restarted process. The restart test looks at the first one to decide whether
// to run, so an ordinary run of the whole binary skips it.
const char RestartConfigVariable[] = "YL_LOGIN_RESTART_CONFIG";
const char RestartResourcesVariable[] = "YL_LOGIN_RESTART_RESOURCES";
const char RestartServiceVariable[] = "YL_LOGIN_RESTART_SERVICE";

// Only the exact value "1" counts. The answer decides two things that belong together: whether the
// tests use the keychain store, and whether the restart step runs, since a token held in process
// memory could not be found by a second process.
bool realKeyring()
{
    return qEnvironmentVariable("YL_REAL_KEYRING") == "1"_L1;
}

// The window the menu command of that slot opened.
YLWindowDriver window(unsigned slot)
{
    // The driver gets a function that looks the slot up, not a window pointer taken now, so a
    // driver can be made without holding on to any particular window.
    return YLWindowDriver([slot] { return YLActionController::window(slot); });
}

// The login cache, request layer, action controller and scene registry used here are process-wide,
// so each test starts and ends by resetting them. The server, store, browser and alerts are
// members and therefore new for each test.
class YLLoginEndToEndTest : public testing::Test
{
protected:
    // The order matters: the store is installed before the cache is cleared, so that clearing
    // works on this test's store, and the request layer is refreshed last, once configuration and
    // login state are settled.
    void SetUp() override
    {
        // Replaces the memory store created with the fixture before anything has used it, so a
        // test works with one store from start to end.
        if (realKeyring())
            m_store = std::make_shared<YLKeychainSecureStore>(m_service);
        YLSecureStore::setShared(m_store);
        YLLoginCache::clear();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // TearDown must cope with a setup that stopped here.
        ASSERT_TRUE(m_standin.start());
        m_resources.setConfigs({{u"language"_s, u"zh-cn"_s}});
        YLScenes::registerScenes();
        // Stand-ins for the module home pages; the sign-in pages are the real ones.
        registerStandInPages();
        YLLoginScenes::registerScenes();
        // What start-up does before any window is shown.
        YLLoginViewModel::refreshRequest(YLRequest::instance());
    }
    // Windows go first, then the scenes they were built from. The token is removed explicitly
    // because a real keyring entry outlives the process; the result is ignored since a test may
    // have left no token to remove.
    void TearDown() override
    {
        YLActionController::resetForTesting();
        YLStoryboard::clearForTesting();
        (void)m_store->remove(YLLoginCache::tokenKey());
    }

    // The private-deployment sign-in, as a person does it from a signed-out design window.
    void signInToThePrivateDeployment()
    {
        YLActionController::openWindow(YLActionController::Design);
        // Either page may come first: a signed-out window opens on the online page, and a stored
        // private-deployment choice then moves it on after a short delay. The click below is
        // needed only while the online page is still showing.
        YL_WAIT_UNTIL(window(YLActionController::Design).page<YLLoginOnlineViewController>() ||
                      window(YLActionController::Design).page<YLLoginPdViewController>());
        if (auto* online = window(YLActionController::Design).page<YLLoginOnlineViewController>())
            YLWindowDriver::click(online, "pgLoginBtnView");
        YL_WAIT_UNTIL(window(YLActionController::Design).page<YLLoginPdViewController>());
        auto* pd = window(YLActionController::Design).page<YLLoginPdViewController>();
        auto* input = pd->findChild<QLineEdit*>(u"urlInput"_s);
        // On a second sign-in the page already shows the stored address, and its button is enabled
        // without an edit. Otherwise the old text is selected so that the typed address replaces
        // it instead of being added to it.
        if (input->text() != m_standin.origin()) {
            input->selectAll();
            QTest::keyClicks(input, m_standin.origin());
        }
        YLWindowDriver::click(pd, "pdLoginBtnView");
        // The click first probes the typed server, and the confirmation dialog opens only after
        // the answer, so it has to be waited for.
        YL_WAIT_UNTIL(window(YLActionController::Design).dialog<YLLoginPdUserTipsViewController>());
        YLWindowDriver::click(window(YLActionController::Design).dialog<YLLoginPdUserTipsViewController>(),
                              "continueLoginBtnView");
        // The dialog opens the browser; the browser loads the sign-in page; the next poll signs in.
        YL_WAIT_UNTIL_FOR(window(YLActionController::Design).content()->objectName() == u"/design/home"_s, 10000);
    }

    std::optional<QString> storedToken() const
    {
        // The outer test asks whether the read worked, the inner optional whether there was a
        // token. A failed read and a missing entry both come back as an empty optional. Reading
        // the store directly keeps the check independent of the login cache.
        const auto read = m_store->read(YLLoginCache::tokenKey());
        return read ? *read : std::nullopt;
    }

    // A signed request of the request layer, marked so that the stand-in's record shows who sent it.
    void sendSignedRequest(const QString& marker)
    {
        bool answered = false;
        YLRequest::instance().get(
            u"utils/foo"_s, {}, {{u"X-Test-Marker"_s, marker}}, nullptr,
            [&answered](const QJsonValue&) { answered = true; }, [&answered](const YLError&) { answered = true; });
        YL_WAIT_UNTIL(answered);
    }

    // Looks for the first recorded request with this marker, so each request to be checked needs a
    // marker of its own.
    QString bearerOf(const QString& marker) const
    {
        for (const YLStandinRequest& request : m_standin.received())
            if (request.header("X-Test-Marker") == marker.toUtf8())
                return request.bearerToken();
        // A text no token equals, so a failed comparison tells a request that never arrived from
        // one that carried the wrong token or none.
        return u"(no request)"_s;
    }

    // The process id keeps the entries apart from those under the default service name and from
    // other test runs. A restarted process has another id and would build another name, which is
    // why it is given this one through the environment.
    const QString m_service =
        u"%1-e2e-%2"_s.arg(YLKeychainSecureStore::defaultService()).arg(QCoreApplication::applicationPid());
    std::shared_ptr<YLSecureStore> m_store = std::make_shared<YLMemorySecureStore>();
    YLLoginTestResources m_resources;
    YLStandinServer m_standin;
    YLShortLoginTimings m_timings{200, 20000, 150};
    YLFetchingBrowser m_browser;
    YLFakeAlerts m_alerts;
};

// The stages build on each other in one window and one store: sign in, find the sign-in again in a
// new process, sign in as someone else, then clear everything. Moving a stage changes what the
// later ones start from.
TEST_F(YLLoginEndToEndTest, APrivateDeploymentSignInLastsAcrossARestartUntilTheUserChangesOrClears)
{
    signInToThePrivateDeployment();
    // A fatal failure inside the helper returns only from the helper, so the test has to ask for
    // it here or it would go on without a sign-in.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(YLLoginCache::isLogin());
    EXPECT_EQ(YLLoginCache::loginType(), LOGIN_TYPE_PD);
    EXPECT_EQ(YLLoginCache::userDomain(), m_standin.origin());
    EXPECT_EQ(storedToken(), u"standin-token-mei"_s);
    // An absent record becomes an empty object and so an empty name, which fails the comparison
    // without reading an empty optional.
    EXPECT_EQ(YLLoginCache::userInfo().value_or(QJsonObject()).value(u"name"_s).toString(), u"Mei Lin"_s);

    // The browser loaded the deployment's own sign-in page with the dialog's code.
    ASSERT_EQ(m_browser.visits.size(), 1);
    EXPECT_EQ(m_browser.visits[0].status, 200);
    // The code is taken from the address the browser was given and compared with the one in each
    // poll. The page calls it plugCode and the poll pluginCode, but the value must be the same for
    // the server to match the two.
    const QString code = QUrlQuery(m_browser.visits[0].url).queryItemValue(u"plugCode"_s);
    // Also rules out an empty code: a missing query item reads as an empty string, and two empty
    // strings would compare equal in the loop below.
    EXPECT_EQ(code.size(), 36);
    const auto polls = m_standin.receivedApi(u"GET"_s, u"user/checkPluginLogin"_s);
    ASSERT_FALSE(polls.isEmpty());
    for (const YLStandinRequest& poll : polls) {
        EXPECT_EQ(poll.queryValue(u"pluginCode"_s), code);
        EXPECT_FALSE(poll.hasHeader("Authorization")) << "the new server never saw an earlier token";
    }
    // The first of these requests is the address probe made by the sign-in button, so it is
    // examined before the test sends requests of its own to the same path.
    EXPECT_FALSE(m_standin.receivedApi(u"GET"_s, u"utils/foo"_s).first().hasHeader("Authorization"));

    // Later requests go to the deployment with the new token.
    sendSignedRequest(u"after-sign-in"_s);
    EXPECT_EQ(bearerOf(u"after-sign-in"_s), u"standin-token-mei"_s);

    if (realKeyring()) {
        // A new process of the plug-in finds the sign-in and signs its requests with the token.
        QProcess restarted;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child copies this back into XDG_CONFIG_HOME before it touches the login cache, so
        // both processes work on the same configuration directory.
        environment.insert(QString::fromLatin1(RestartConfigVariable), qEnvironmentVariable("XDG_CONFIG_HOME"));
        environment.insert(QString::fromLatin1(RestartResourcesVariable), YLBundle::resourcesPath());
        environment.insert(QString::fromLatin1(RestartServiceVariable), m_service);
        restarted.setProcessEnvironment(environment);
        restarted.setProcessChannelMode(QProcess::MergedChannels);
        // Starts this same test binary again, filtered to the one test that plays the restarted
        // plug-in.
        restarted.start(QCoreApplication::applicationFilePath(),
                        {u"--gtest_filter=YLLoginRestartTest.TheSignInIsFoundAgain"_s});
        // Fatal, because the exit code and the output below mean nothing until the child has
        // finished.
        ASSERT_TRUE(restarted.waitForFinished(60000));
        const QString output = QString::fromUtf8(restarted.readAll());
        EXPECT_EQ(restarted.exitCode(), 0) << output.toStdString();
        // The exit code is also 0 when the child's test is skipped or the filter matches nothing;
        // only this line shows that the test really ran.
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
        EXPECT_EQ(bearerOf(u"after-restart"_s), u"standin-token-mei"_s);
    }

    // Changing user keeps everything but the flag; the next sign-in replaces token and record.
    YLLoginCache::signOut(YLRequest::instance());
    YLActionController::window(YLActionController::Design)->navigatorByPath(u"/login/online"_s, std::nullopt);
    EXPECT_EQ(storedToken(), u"standin-token-mei"_s);
    YLStandinLoginRoutes::setSignInUser(m_standin, u"jonas.berg@example.com"_s);
    // The private-deployment choice and the address are still stored from the first sign-in, so
    // this run also covers the helper's path for a page that is already filled in.
    signInToThePrivateDeployment();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(storedToken(), u"standin-token-jonas"_s);
    EXPECT_EQ(YLLoginCache::userInfo().value_or(QJsonObject()).value(u"name"_s).toString(), u"Jonas Berg"_s);

    // Clearing the caches signs out: the state is gone and the window is back on the sign-in page.
    YLActionController::clearCache();
    EXPECT_FALSE(YLLoginCache::isLogin());
    EXPECT_FALSE(storedToken().has_value());
    EXPECT_FALSE(YLLoginCache::userDomain().has_value());
    EXPECT_FALSE(YLLoginCache::userInfo().has_value());
    EXPECT_TRUE(window(YLActionController::Design).page<YLLoginOnlineViewController>());
    // Opening the window again would act on a stored private-deployment choice, so this shows that
    // clearing removed the choice as well as the visible page.
    YLActionController::openWindow(YLActionController::Design);
    // A timer of the same interval, started after the page's deferred choice, fires after it.
    bool deferredRan = false;
    QTimer::singleShot(YLTimings::current().deferral, [&deferredRan] { deferredRan = true; });
    YL_WAIT_UNTIL(deferredRan);
    EXPECT_TRUE(window(YLActionController::Design).page<YLLoginOnlineViewController>()) << "the online choice is back";
}

TEST_F(YLLoginEndToEndTest, AnOnlineSignInOfADebugBuildLandsOnTheLibraryHome)
{
    m_resources.setConfigs(
        {{u"isDebug"_s, true}, {u"testApi"_s, m_standin.origin()}, {u"testSign"_s, m_standin.origin()}});
    // SetUp already configured the request layer from the earlier settings, so it has to be
    // refreshed for the debug addresses to take effect.
    YLLoginViewModel::refreshRequest(YLRequest::instance());
    YLActionController::openWindow(YLActionController::Library);
    auto* online = window(YLActionController::Library).page<YLLoginOnlineViewController>();
    ASSERT_TRUE(online);
    YLWindowDriver::click(online, "onlineLoginBtnView");
    YL_WAIT_UNTIL_FOR(window(YLActionController::Library).content()->objectName() == u"/library/home"_s, 10000);
    ASSERT_EQ(m_browser.visits.size(), 1);
    EXPECT_TRUE(m_browser.visits[0].url.toString().startsWith(m_standin.origin() + u"/plugin-signin/"_s));
    EXPECT_EQ(storedToken(), u"standin-token-mei"_s);
    const auto polls = m_standin.receivedApi(u"GET"_s, u"user/checkPluginLogin"_s);
    ASSERT_FALSE(polls.isEmpty());
    // The online service is polled under this root, while the private-deployment probe in the
    // pages test goes to /apiforapp/v1.
    EXPECT_EQ(polls.last().apiRoot, u"/api/v1"_s);
    sendSignedRequest(u"online"_s);
    EXPECT_EQ(bearerOf(u"online"_s), u"standin-token-mei"_s);
}

TEST_F(YLLoginEndToEndTest, AnAttemptThatTimesOutCanBeRetriedWithANewCode)
{
    // Stands in for the fixture's timings during this test only; being a local, it is destroyed
    // before m_timings is.
    YLShortLoginTimings timings(100, 700, 150);
    m_resources.setConfigs(
        {{u"isDebug"_s, true}, {u"testApi"_s, m_standin.origin()}, {u"testSign"_s, m_standin.origin()}});
    YLLoginViewModel::refreshRequest(YLRequest::instance());
    m_browser.loadsPages = false; // the user never finishes in the browser
    YLActionController::openWindow(YLActionController::Design);
    YLWindowDriver::click(window(YLActionController::Design).page<YLLoginOnlineViewController>(), "onlineLoginBtnView");
    YL_WAIT_UNTIL(window(YLActionController::Design).dialog<YLLoginTimeoutViewController>());
    EXPECT_FALSE(window(YLActionController::Design).dialog<YLLoginStateCheckViewController>());
    EXPECT_FALSE(YLLoginCache::isLogin());
    EXPECT_FALSE(storedToken().has_value());

    YLWindowDriver::click(window(YLActionController::Design).dialog<YLLoginTimeoutViewController>(),
                          "clickRetryBtnView");
    YL_WAIT_UNTIL(window(YLActionController::Design).dialog<YLLoginStateCheckViewController>());
    // Fatal, since both entries are indexed next. The first visit belongs to the attempt that
    // timed out, the second to the retry.
    ASSERT_EQ(m_browser.visits.size(), 2);
    EXPECT_NE(m_browser.visits[0].url, m_browser.visits[1].url) << "a new code for the new attempt";

    // This time the user finishes in the browser.
    m_browser.load(1);
    // The visit loaded above is the retry's, at index 1, so it completes the code that the dialog
    // now open is polling for.
    YL_WAIT_UNTIL_FOR(window(YLActionController::Design).content()->objectName() == u"/design/home"_s, 10000);
    EXPECT_EQ(storedToken(), u"standin-token-mei"_s);
}

// Run by the end-to-end test in a new process, as the plug-in after the host restarted.
TEST(YLLoginRestartTest, TheSignInIsFoundAgain)
{
    if (qEnvironmentVariableIsEmpty(RestartConfigVariable))
        GTEST_SKIP() << "run by YLLoginEndToEndTest in a process of its own";
    // Comes before the first login cache call, so that the state is looked up in the parent's
    // directory.
    qputenv("XDG_CONFIG_HOME", qgetenv(RestartConfigVariable));
    YLBundle::setResourcesPathForTesting(qEnvironmentVariable(RestartResourcesVariable));
    YLSecureStore::setShared(std::make_shared<YLKeychainSecureStore>(qEnvironmentVariable(RestartServiceVariable)));
    YLScenes::registerScenes();
    registerStandInPages();
    YLLoginScenes::registerScenes();
    YLFakeAlerts alerts;

    // Unlike the fixture's SetUp, nothing clears the cache beforehand, since the stored sign-in is
    // exactly what must be found.
    EXPECT_TRUE(YLLoginCache::isLogin());
    YLLoginViewModel::refreshRequest(YLRequest::instance());
    YLActionController::openWindow(YLActionController::Design);
    EXPECT_EQ(window(YLActionController::Design).content()->objectName(), u"/design/home"_s);
    bool answered = false;
    YLRequest::instance().get(
        u"utils/foo"_s, {}, {{u"X-Test-Marker"_s, u"after-restart"_s}}, nullptr,
        [&answered](const QJsonValue&) { answered = true; }, [&answered](const YLError&) { answered = true; });
    YL_WAIT_UNTIL(answered);
    // There is no fixture here, so the test itself releases the windows, then the scenes, and puts
    // the resources path back.
    YLActionController::resetForTesting();
    YLStoryboard::clearForTesting();
    YLBundle::setResourcesPathForTesting(QStringLiteral(YL_RESOURCES_SOURCE_DIR));
}

} // namespace
