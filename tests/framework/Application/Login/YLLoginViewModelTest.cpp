#include "Application/Login/ViewModel/YLLoginViewModel.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginApi.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/ViewModel/YLLoginRules.h"
#include "YLCore/YLI18n.h"
#include "YLStandinLoginRoutes.h"
#include "YLStandinServer.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "support/YLLogCapture.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

struct HttpRow
{
    const char* name;
    const char* address;
    // True for plain http to anything that is not a numeric address, false for the rest, https
    // included.
    bool isHttpName;
    // GoogleTest finds this by argument lookup and shows the address in a failure instead of the
    // struct's raw bytes.
    friend void PrintTo(const HttpRow& row, std::ostream* os) { *os << row.address; }
};

class YLLoginRulesHttpTest : public testing::TestWithParam<HttpRow>
{
};

TEST_P(YLLoginRulesHttpTest, AllowsPlainHttpOnlyToANumericAddress)
{
    EXPECT_EQ(YLLoginRules::isHttpDomainAddress(QString::fromUtf8(GetParam().address)), GetParam().isHttpName);
}

INSTANTIATE_TEST_SUITE_P(Addresses, YLLoginRulesHttpTest,
                         testing::Values(HttpRow{"Https", "https://design.example.com", false},
                                         HttpRow{"HttpsNumeric", "https://10.0.0.1", false},
                                         HttpRow{"NumericBelow256", "http://192.168.1.20", false},
                                         HttpRow{"NumericWithPortAndPath", "http://192.168.1.20:8080/path", false},
                                         HttpRow{"NumericHighest", "http://255.255.255.255", false},
                                         HttpRow{"Loopback", "http://127.0.0.1:9000", false},
                                         HttpRow{"Ipv6", "http://[::1]:8080", false},
                                         HttpRow{"Name", "http://design.example.com", true},
                                         HttpRow{"SingleLabelName", "http://intranet", true},
                                         HttpRow{"NumberOf256", "http://256.1.1.1", true},
                                         HttpRow{"ThirdLabel256", "http://10.0.256.1", true},
                                         // A name that starts with numbers is still a name.
                                         HttpRow{"NumbersThenName", "http://10.0.0.evil.example.com", true},
                                         HttpRow{"FourthLabelName", "http://192.168.1.name", true},
                                         HttpRow{"UpperCaseScheme", "HTTP://design.example.com", false},
                                         HttpRow{"NoHost", "http://", true},
                                         HttpRow{"Unparsable", "http://1.2.3.4 x", true}),
                         [](const testing::TestParamInfo<HttpRow>& row) { return std::string(row.param.name); });

class YLLoginViewModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The new store goes in before the clearing, so that clear() works on this test's store
        // and not on one left by an earlier test.
        YLSecureStore::setShared(m_store);
        YLLoginCache::clear();
    }

    std::shared_ptr<YLMemorySecureStore> m_store = std::make_shared<YLMemorySecureStore>();
    // A private copy of the settings, so setConfigs() can change them without touching the source
    // tree; its destructor points the bundle back.
    YLLoginTestResources m_resources;
    // The request layer of the window the view model serves.
    QNetworkAccessManager m_network;
    YLRequest m_request{&m_network};
};

TEST_F(YLLoginViewModelTest, PluginCodesAreFreshLowerCaseHexInTheLayoutOfAUuid)
{
    // 8 + 4 + 4 + 4 + 12 hex digits and four dashes make 36 characters. Upper-case digits do not
    // match.
    const QRegularExpression layout(u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s);
    QSet<QString> seen;
    for (int draw = 0; draw < 200; ++draw) {
        const QString code = YLCommonUtils::generateUUID();
        ASSERT_TRUE(layout.match(code).hasMatch()) << code.toStdString();
        seen.insert(code);
    }
    // The set drops duplicates, so any repeated code among the 200 draws would leave it smaller.
    EXPECT_EQ(seen.size(), 200);
}

TEST_F(YLLoginViewModelTest, TheBrowserOpensTheSignInPageOfTheStoredLoginType)
{
    YLFetchingBrowser browser;
    // Addresses are only recorded, so no request goes out to the public sign-in page.
    browser.loadsPages = false;
    YLLoginViewModel viewModel(YLLoginApi{m_request});

    YLLoginCache::setLoginType(LOGIN_TYPE_ONLINE);
    YLLoginCache::setUserLang(I18N_LANG_EN_US);
    // The type and language are read from the cache at this call, so one view model can serve all
    // three cases below.
    viewModel.openBrwoserLogin();
    ASSERT_EQ(browser.visits.size(), 1);
    const QString onlineCode = viewModel.pluginCode();
    EXPECT_EQ(onlineCode.size(), 36);
    EXPECT_EQ(browser.visits[0].url.toString(),
              YLURLConfig::internationalURLs().value(u"signInUrl"_s) + u'/' + onlineCode);

    // Traditional Chinese shares the Chinese service with zh_CN; only the service differs by
    // language here, and the code is still the last part of the path.
    YLLoginCache::setUserLang(I18N_LANG_ZH_TW);
    viewModel.openBrwoserLogin();
    EXPECT_NE(viewModel.pluginCode(), onlineCode) << "every sign-in gets a new code";
    EXPECT_EQ(browser.visits[1].url.toString(),
              YLURLConfig::chineseURLs().value(u"signInUrl"_s) + u'/' + viewModel.pluginCode());

    // A private deployment gets the code as a query value on the stored server's own page, not as
    // a path segment.
    YLLoginCache::setLoginType(LOGIN_TYPE_PD);
    YLLoginCache::setUserDomain(u"https://design.corp.example"_s);
    viewModel.openBrwoserLogin();
    EXPECT_EQ(browser.visits[2].url.toString(),
              u"https://design.corp.example/signin?next=sketch&plugCode="_s + viewModel.pluginCode());
}

TEST_F(YLLoginViewModelTest, ThePollGoesToThePrefixOfTheBuildAndLoginType)
{
    struct Row
    {
        const char* name;
        bool debug;
        QString loginType;
        QString expected;
    };
    // Debug mode and login type combine: with debug on, a private deployment keeps its stored
    // server and only changes /apiforapp to /api, whereas an online login moves to the configured
    // test server altogether.
    const Row rows[] = {
        // The stored server stays the root of a private deployment; only the path prefix is the debug one.
        {"DebugPd", true, LOGIN_TYPE_PD, u"https://design.corp.example/api/v1/user/checkPluginLogin"_s},
        {"DebugBeatsOnline", true, LOGIN_TYPE_ONLINE, u"http://test-api.example/api/v1/user/checkPluginLogin"_s},
        {"Online", false, LOGIN_TYPE_ONLINE,
         YLURLConfig::chineseURLs().value(u"prefix"_s) + u"/v1/user/checkPluginLogin"_s},
        {"Pd", false, LOGIN_TYPE_PD, u"https://design.corp.example/apiforapp/v1/user/checkPluginLogin"_s},
    };
    // Server and language stay the same for all rows, so a differing result can come only from the
    // debug setting or the login type.
    YLLoginCache::setUserDomain(u"https://design.corp.example"_s);
    YLLoginCache::setUserLang(I18N_LANG_ZH_CN);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rewrites the settings file between rows; the next call has to pick up the change without
        // a restart.
        m_resources.setConfigs({{u"isDebug"_s, row.debug}, {u"testApi"_s, u"http://test-api.example"_s}});
        YLLoginCache::setLoginType(row.loginType);
        EXPECT_EQ(YLLoginApi::checkLoginStateUrl(), row.expected);
    }
}

TEST_F(YLLoginViewModelTest, TheLanguageChoiceStoresItsCodeAndSwitchesTheInterface)
{
    YLLoginCache::setUserLang(I18N_LANG_ZH_TW);
    // The mapping is not symmetric: both zh_TW and zh_CN are shown as 中文, but choosing 中文 stores
    // zh_CN. A stored zh_TW is therefore replaced as soon as the user picks the entry already
    // shown.
    EXPECT_EQ(YLLoginViewModel::getCurrentLang(), u"中文"_s);
    YLLoginViewModel::changeLang(u"中文"_s);
    EXPECT_EQ(YLLoginCache::userLang(), I18N_LANG_ZH_CN);
    EXPECT_EQ(YLI18n::language(), I18N_LANG_ZH_CN);

    YLLoginViewModel::changeLang(u"English"_s);
    EXPECT_EQ(YLLoginCache::userLang(), I18N_LANG_EN_US);
    EXPECT_EQ(YLI18n::language(), I18N_LANG_EN_US);
    EXPECT_EQ(YLLoginViewModel::getCurrentLang(), u"English"_s);

    // A label outside the two on offer must leave the stored code as it was, here en_US from the
    // step before.
    YLLoginViewModel::changeLang(u"Deutsch"_s);
    EXPECT_EQ(YLLoginCache::userLang(), I18N_LANG_EN_US) << "an unknown choice changes nothing";
}

TEST_F(YLLoginViewModelTest, RefreshingTheRequestLayerTakesTheStoredState)
{
    struct Row
    {
        const char* name;
        bool debug;
        QString loginType;
        QString lang;
        QString expectedBase;
    };
    // With debug on, the base becomes the test server even for a private deployment. The poll
    // address in the test above differs on this point, since it keeps the stored server as its
    // root.
    const Row rows[] = {
        {"DebugUsesTheTestApi", true, LOGIN_TYPE_PD, I18N_LANG_EN_US, u"http://test-api.example/api/v1"_s},
        {"OnlineChinese", false, LOGIN_TYPE_ONLINE, I18N_LANG_ZH_CN,
         YLURLConfig::chineseURLs().value(u"prefix"_s) + u"/v1"_s},
        {"OnlineTraditionalChinese", false, LOGIN_TYPE_ONLINE, I18N_LANG_ZH_TW,
         YLURLConfig::chineseURLs().value(u"prefix"_s) + u"/v1"_s},
        {"OnlineEnglish", false, LOGIN_TYPE_ONLINE, I18N_LANG_EN_US,
         YLURLConfig::internationalURLs().value(u"prefix"_s) + u"/v1"_s},
        {"PdUsesTheStoredServer", false, LOGIN_TYPE_PD, I18N_LANG_ZH_CN, u"https://design.corp.example/apiforapp/v1"_s},
    };
    YLLoginCache::setUserDomain(u"https://design.corp.example"_s);
    // The token is stored once and expected in every row: whichever server is chosen, the refresh
    // passes it on.
    YLLoginCache::setUserToken(u"stored-token"_s);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_resources.setConfigs({{u"isDebug"_s, row.debug}, {u"testApi"_s, u"http://test-api.example"_s}});
        YLLoginCache::setLoginType(row.loginType);
        YLLoginCache::setUserLang(row.lang);
        // Nothing is handed over but the request layer; server, language and token all have to
        // come from the cache and the settings.
        YLLoginViewModel::refreshRequest(m_request);
        const YLRequestConfig config = m_request.config();
        EXPECT_EQ(config.baseUrl, row.expectedBase);
        EXPECT_EQ(config.token, u"stored-token"_s);
        EXPECT_EQ(config.version, u"5.0.0"_s);
    }
}

// Against the service stand-in over loopback.
class YLLoginViewModelServiceTest : public YLLoginViewModelTest
{
protected:
    void SetUp() override
    {
        // Must come first, because it clears the cache that the lines below fill.
        YLLoginViewModelTest::SetUp();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against
        // a server that did not start.
        ASSERT_TRUE(m_standin.start());
        // With debug off, a private deployment's calls go under /apiforapp, the path the tests
        // look for in the server's records.
        m_resources.setConfigs({{u"isDebug"_s, false}});
        YLLoginCache::setLoginType(LOGIN_TYPE_PD);
        YLLoginCache::setUserDomain(m_standin.origin());
        configureRequestLayer(m_request, m_standin.origin(), false, false);
    }

    // Polls once with a fresh code; the answer, or nothing when none came in time.
    std::optional<bool> pollOnce(YLLoginViewModel& viewModel)
    {
        // Empty until the callback runs, so a caller that expects false fails both on true and on
        // no answer at all.
        std::optional<bool> answer;
        viewModel.checkLoginState([&answer](bool signedIn) { answer = signedIn; });
        QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000);
        return answer;
    }

    // Token, user and login flag are checked together, because a sign-in that stops halfway could
    // leave just one of them behind.
    void expectNothingStored()
    {
        EXPECT_FALSE(YLLoginCache::userToken().has_value());
        EXPECT_FALSE(YLLoginCache::userInfo().has_value());
        EXPECT_FALSE(YLLoginCache::isLogin());
    }

    YLStandinServer m_standin;
};

TEST_F(YLLoginViewModelServiceTest, ASignedInCodeStoresTheTokenAndUserAndArmsTheRequestLayer)
{
    YLFetchingBrowser browser;
    browser.loadsPages = false;
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    viewModel.openBrwoserLogin();
    // Asking before anyone has approved the code shows that the later success comes from the page
    // load and not from the poll itself.
    EXPECT_EQ(pollOnce(viewModel), false) << "nobody has signed in with the code yet";
    expectNothingStored();

    // The user loads the deployment's sign-in page, which signs the seeded user in.
    ASSERT_EQ(browser.visits.size(), 1);
    browser.load(0);
    ASSERT_TRUE(QTest::qWaitFor([&browser] { return browser.finishedVisits() == 1; }, 10000));
    EXPECT_EQ(browser.visits[0].status, 200);
    EXPECT_EQ(pollOnce(viewModel), true);

    EXPECT_EQ(YLLoginCache::userToken(), u"standin-token-mei"_s);
    const auto user = YLLoginCache::userInfo();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->value(u"email"_s).toString(), u"mei.lin@example.com"_s);
    // The token arrives beside the user's data but is kept only in its own place, not in the
    // stored user.
    EXPECT_FALSE(user->contains(u"token"_s));
    EXPECT_FALSE(YLLoginCache::isLogin()) << "the page that receives the success sets the flag";
    EXPECT_EQ(m_request.config().token, u"standin-token-mei"_s);

    const auto polls = m_standin.receivedApi(u"GET"_s, u"user/checkPluginLogin"_s);
    // One poll before the approval and one after; the second is examined for its path and code.
    ASSERT_EQ(polls.size(), 2);
    EXPECT_EQ(polls[1].apiRoot, u"/apiforapp/v1"_s);
    EXPECT_EQ(polls[1].queryValue(u"pluginCode"_s), viewModel.pluginCode());
}

TEST_F(YLLoginViewModelServiceTest, OnlyACompleteSuccessSignsIn)
{
    struct Row
    {
        const char* name;
        YLStandinReply reply;
    };
    const QJsonObject user{{u"id"_s, 7}, {u"email"_s, u"a@example.com"_s}};
    // Each row breaks one condition of a success: the code must be the number 0 (the text "0" is
    // refused), the token present and not empty, and the user an object. The later rows have no
    // usable body, an error status or no reply at all.
    const Row rows[] = {
        {"CodeNotZero", YLStandinReply::envelope(YLStandinLoginRoutes::NotSignedInCode, u"not yet"_s)},
        {"CodeAsText",
         YLStandinReply::raw(200, R"({"code":"0","payload":{"token":"t","user":{}}})", "application/json")},
        {"NoToken", YLStandinReply::ok(QJsonObject{{u"user"_s, user}})},
        {"EmptyToken", YLStandinReply::ok(QJsonObject{{u"token"_s, u""_s}, {u"user"_s, user}})},
        {"UserNotAnObject", YLStandinReply::ok(QJsonObject{{u"token"_s, u"t"_s}, {u"user"_s, u"a@example.com"_s}})},
        {"NoPayload", YLStandinReply::raw(200, R"({"code":0})", "application/json")},
        {"EmptyBody", YLStandinReply::raw(200, "", "application/json")},
        {"NotJson", YLStandinReply::raw(200, "<html>maintenance</html>", "text/html")},
        {"ServerError", YLStandinReply::raw(500, "{}", "application/json")},
        {"DroppedConnection", YLStandinReply::dropped()},
    };
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A script answers a single request. None being left after the loop proves that each row's
        // poll really reached the server.
        m_standin.scriptApi(u"GET"_s, u"user/checkPluginLogin"_s, row.reply);
        // Every failure still has to call back with false; a poll that stayed silent would leave
        // the dialog waiting for an answer.
        EXPECT_EQ(pollOnce(viewModel), false);
        expectNothingStored();
    }
    EXPECT_EQ(m_standin.pendingScripts(), 0);
}

TEST_F(YLLoginViewModelServiceTest, APollThatNeverAnswersFailsAfterItsTransferTimeoutWithTheCodeKeptOutOfTheLog)
{
    // The fourth value cuts a transfer off after 300 ms. The reply is held back for 3000 ms, so
    // finishing below 2500 ms shows that the time-out ended the poll and not the late success.
    YLShortLoginTimings timings(100, 1200, 150, 300);
    m_standin.scriptApi(
        u"GET"_s, u"user/checkPluginLogin"_s,
        YLStandinReply::ok(QJsonObject{{u"token"_s, u"late"_s}, {u"user"_s, QJsonObject{}}}).delayed(3000));
    YLFetchingBrowser browser;
    browser.loadsPages = false;
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    viewModel.openBrwoserLogin();
    // Captured from here on, so this covers what the failing poll logs, not the opening of the
    // browser.
    YLLogCapture log;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(pollOnce(viewModel), false);
    EXPECT_LT(clock.elapsed(), 2500);
    expectNothingStored();
    // The code is part of the poll's address, so logging the failed address as it stands would
    // break this.
    EXPECT_FALSE(log.contains(viewModel.pluginCode())) << log.text().toStdString();
}

TEST_F(YLLoginViewModelServiceTest, AnswersToCancelledPollsAreDroppedAndStoreNothing)
{
    // This browser does load the page, so the code is approved and only the cancelling can keep
    // the sign-in from completing.
    YLFetchingBrowser browser;
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    viewModel.openBrwoserLogin();
    ASSERT_TRUE(QTest::qWaitFor([&browser] { return browser.finishedVisits() == 1; }, 10000));
    m_standin.scriptApi(
        u"GET"_s, u"user/checkPluginLogin"_s,
        YLStandinReply::ok(QJsonObject{{u"token"_s, u"slow"_s}, {u"user"_s, QJsonObject{}}}).delayed(200));
    bool answered = false;
    // The poll's reply ending (answered or cut off) decides whether anything comes of it.
    QSignalSpy replies(&m_network, &QNetworkAccessManager::finished);
    viewModel.checkLoginState([&answered](bool) { answered = true; });
    // Called before the event loop runs, so the reply cannot have been handled yet.
    viewModel.cancelChecks();
    YL_WAIT_UNTIL(replies.count() >= 1);
    // Lets work queued by the reply's end run as well, so that a late callback would show before
    // the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
    expectNothingStored();
}

TEST_F(YLLoginViewModelServiceTest, TheProbeCutsOneSlashStoresAReachableServerAndSendsNoToken)
{
    // The request layer talks to another service with a token, which the typed server must not see.
    configureRequestLayer(m_request, u"https://api.example.test"_s, true, false, u"previous-user-token"_s);
    // Removes the server that SetUp() stored, so the address found below can only come from the
    // probe.
    YLLoginCache::clear();
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    std::optional<bool> answer;
    // The typed address ends in one slash and is stored without it, so that joining it with
    // /apiforapp gives no double slash.
    viewModel.validDomain(m_standin.origin() + u"/"_s, [&answer](bool reachable) { answer = reachable; });
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(YLLoginCache::userDomain(), m_standin.origin());
    const auto probes = m_standin.received(u"GET"_s, u"/apiforapp/v1/utils/foo"_s);
    ASSERT_EQ(probes.size(), 1);
    // The request layer holds a token for another service; the probe must go out without it.
    EXPECT_FALSE(probes[0].hasHeader("Authorization"));

    // Only one slash is cut.
    answer.reset();
    viewModel.validDomain(m_standin.origin() + u"//"_s, [&answer](bool reachable) { answer = reachable; });
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000));
    // Of the two slashes typed, one remains in the stored address.
    EXPECT_EQ(YLLoginCache::userDomain(), m_standin.origin() + u"/"_s);
}

TEST_F(YLLoginViewModelServiceTest, AnUnreachableOrUnacceptableServerIsNotStored)
{
    // Started and stopped again to get a local port where nothing listens any more, so the
    // connection is refused quickly.
    YLStandinServer closed;
    ASSERT_TRUE(closed.start());
    const QString closedOrigin = closed.origin();
    closed.stop();
    const QString withUserInfo = m_standin.origin().replace(u"http://"_s, u"http://admin:secret@"_s);
    const QString rows[] = {closedOrigin, u"ftp://127.0.0.1"_s, u"file:///etc"_s, withUserInfo, u""_s, u"https://"_s};
    YLLoginCache::clear();
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    for (const QString& address : rows) {
        SCOPED_TRACE(address.toStdString());
        std::optional<bool> answer;
        viewModel.validDomain(address, [&answer](bool reachable) { answer = reachable; });
        // A refused address also has to call back, or the form would stay in its probing state.
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000));
        EXPECT_FALSE(*answer);
        EXPECT_FALSE(YLLoginCache::userDomain().has_value());
    }
    // One of the rows leads to this server, so an empty record shows that the refusal comes before
    // any request.
    EXPECT_TRUE(m_standin.received().isEmpty()) << "refused addresses are never fetched";

    // The server can be reached here but answers 404, which counts as a failure just like no
    // connection.
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::raw(404, "", "text/plain"));
    std::optional<bool> answer;
    viewModel.validDomain(m_standin.origin(), [&answer](bool reachable) { answer = reachable; });
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000));
    EXPECT_FALSE(*answer) << "an error status is a failed probe";
    EXPECT_FALSE(YLLoginCache::userDomain().has_value());
}

// A secure store that runs a hook while it writes, as the keyring's wait lets other events run.
class YLHookedSecureStore final : public YLSecureStore
{
public:
    // Runs at most once: write() takes it out before calling it.
    std::function<void()> onWrite;
    // Counts calls of write(), including one made from inside the hook.
    int writes = 0;

    YLResult<std::optional<QString>> read(const QString& key) override { return m_store.read(key); }
    YLResult<void> write(const QString& key, const QString& value) override
    {
        ++writes;
        YLResult<void> written = m_store.write(key, value);
        // The value is already stored when the hook runs, so the hook sees the state in the middle
        // of a sign-in. Emptying the member first keeps a nested write from running the hook
        // again.
        if (auto hook = std::exchange(onWrite, nullptr))
            hook();
        return written;
    }
    YLResult<void> remove(const QString& key) override { return m_store.remove(key); }

private:
    YLMemorySecureStore m_store;
};

// The deployment has approved the view model's code, as the user's browser would.
void approveInTheBrowser(YLStandinServer& standin, YLLoginViewModel& viewModel)
{
    YLFetchingBrowser browser;
    browser.loadsPages = false;
    // Draws the code, so it has to come before the approval, which names that code.
    viewModel.openBrwoserLogin();
    YLStandinLoginRoutes::approve(standin, viewModel.pluginCode());
}

TEST_F(YLLoginViewModelServiceTest, AnAttemptThatEndsWhileTheTokenIsWrittenStoresNothing)
{
    auto store = std::make_shared<YLHookedSecureStore>();
    YLSecureStore::setShared(store);
    // Gives the request layer a token from before, so the end of the test can tell an untouched
    // layer from one that was cleared or overwritten.
    configureRequestLayer(m_request, m_standin.origin(), false, false, u"earlier-token"_s);
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    approveInTheBrowser(m_standin, viewModel);
    // The window closes (or the time-out fires) while the keyring is busy with the token.
    store->onWrite = [&viewModel] { viewModel.cancelChecks(); };
    bool answered = false;
    viewModel.checkLoginState([&answered](bool) { answered = true; });
    // The write, its hook and the rest of the answer's handling run within one event, so when this
    // wait ends the poll has been dealt with completely.
    YL_WAIT_UNTIL(store->writes >= 1);
    EXPECT_FALSE(answered);
    // The token was written before the attempt was cancelled, so storing nothing means that it was
    // taken out again.
    expectNothingStored();
    EXPECT_EQ(m_request.config().token, u"earlier-token"_s);
}

TEST_F(YLLoginViewModelServiceTest, AnApprovalWhileTheTokenIsWrittenIsNotStoredAgain)
{
    auto store = std::make_shared<YLHookedSecureStore>();
    YLSecureStore::setShared(store);
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    approveInTheBrowser(m_standin, viewModel);
    std::optional<bool> second;
    // Starts a second poll while the first is still writing its token, then runs a nested event
    // loop until the second is answered. Both polls therefore see an approved code.
    store->onWrite = [&] {
        viewModel.checkLoginState([&second](bool signedIn) { second = signedIn; });
        QTest::qWaitFor([&second] { return second.has_value(); }, 10000);
    };
    EXPECT_EQ(pollOnce(viewModel), true);
    EXPECT_EQ(second, false) << "the first approval completes the sign-in";
    // Had the second approval been stored as well, this would be 2.
    EXPECT_EQ(store->writes, 1);
    EXPECT_EQ(YLLoginCache::userToken(), u"standin-token-mei"_s);
}

TEST_F(YLLoginViewModelServiceTest, ASignInSetsTheRequestLayersServerWithItsToken)
{
    // The request layer still talks to another service when the private deployment's user signs in.
    configureRequestLayer(m_request, u"https://api.example.test"_s, true, false, u"previous-user-token"_s);
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    approveInTheBrowser(m_standin, viewModel);
    EXPECT_EQ(pollOnce(viewModel), true);
    const YLRequestConfig config = m_request.config();
    EXPECT_EQ(config.token, u"standin-token-mei"_s);
    EXPECT_EQ(config.domain, m_standin.origin());
    // The base follows from the new server: its origin plus /apiforapp/v1, instead of the online
    // path set above.
    EXPECT_EQ(config.baseUrl, m_standin.origin() + u"/apiforapp/v1"_s);
}

TEST_F(YLLoginViewModelServiceTest, ASignInArmsTheRequestLayerOfItsApiAndNoOther)
{
    // Another window's request layer, signed in to the same server as someone else.
    configureRequestLayer(m_request, m_standin.origin(), false, false, u"other-window-token"_s);
    QNetworkAccessManager network;
    YLRequest request(&network);
    // The second layer starts with the same server and token as the first, so any later difference
    // between them comes from the sign-in.
    request.updateConfig(m_request.config(), false, false);
    YLLoginViewModel viewModel(YLLoginApi{request});
    approveInTheBrowser(m_standin, viewModel);
    // Each spy counts the requests finished by one network manager, which shows through which
    // layer the poll went.
    QSignalSpy sent(&network, &QNetworkAccessManager::finished);
    QSignalSpy sentOther(&m_network, &QNetworkAccessManager::finished);
    EXPECT_EQ(pollOnce(viewModel), true);
    EXPECT_EQ(sent.size(), 1) << "the poll goes through the API's request layer";
    EXPECT_EQ(sentOther.size(), 0);
    EXPECT_EQ(request.config().token, u"standin-token-mei"_s);
    // The other window's user stays signed in, although both windows talk to the same server.
    EXPECT_EQ(m_request.config().token, u"other-window-token"_s);
}

TEST_F(YLLoginViewModelServiceTest, ThePluginCodeNeverReachesTheLog)
{
    // Starts before the first opening, so it covers both login types from the drawing of the code
    // to the stored sign-in.
    YLLogCapture log;
    YLFetchingBrowser browser;
    browser.loadsPages = false;
    // The public service takes the code as the last segment of the sign-in page's path.
    YLLoginCache::setLoginType(LOGIN_TYPE_ONLINE);
    YLLoginViewModel online(YLLoginApi{m_request});
    online.openBrwoserLogin();
    ASSERT_EQ(browser.visits.size(), 1);
    // Confirms that the code really is in the opened address; otherwise its absence from the log
    // would prove little.
    ASSERT_TRUE(browser.visits[0].url.path().endsWith(online.pluginCode()));

    YLLoginCache::setLoginType(LOGIN_TYPE_PD);
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    viewModel.openBrwoserLogin();
    EXPECT_EQ(pollOnce(viewModel), false);
    YLStandinLoginRoutes::approve(m_standin, viewModel.pluginCode());
    EXPECT_EQ(pollOnce(viewModel), true);

    const QString text = log.text();
    // Shows that the capture works and the opening was logged, without which the two checks below
    // would pass on an empty log.
    EXPECT_TRUE(text.contains(u"open browser login"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(online.pluginCode())) << text.toStdString();
    EXPECT_FALSE(text.contains(viewModel.pluginCode())) << text.toStdString();
}

// The server address form: each intent and the state it leaves.
TEST_F(YLLoginViewModelServiceTest, TheAddressFormFollowsEachIntent)
{
    using Outcome = YLLoginViewModel::SubmitOutcome;
    using Probe = YLLoginViewModel::ProbeState;
    YLLoginCache::clear();
    YLLoginViewModel viewModel(YLLoginApi{m_request});
    int changes = 0;
    QObject::connect(&viewModel, &YLLoginViewModel::changed, [&changes] { ++changes; });
    std::optional<Outcome> outcome;
    auto submit = [&] {
        // An answer from an earlier submission must not satisfy the wait in the last row.
        outcome.reset();
        viewModel.submitAddress([&outcome](Outcome answer) { outcome = answer; });
    };
    struct Row
    {
        const char* name;
        std::function<void()> intent;
        // Empty when the form shows no error.
        QString errorKey;
        bool canSubmit;
        Probe probe;
    };
    const QString reachable = m_standin.origin();
    const Row rows[] = {
        {"LoadedWithoutAStoredServer", [&] { viewModel.loadAddress(); }, QString(), false, Probe::Idle},
        {"Cleared", [&] { viewModel.editAddress(QString()); }, u"login_view_pd_input_url_empty"_s, false, Probe::Idle},
        {"NoScheme", [&] { viewModel.editAddress(u"design.example"_s); }, u"login_view_pd_input_url_http"_s, false,
         Probe::Idle},
        {"PlainHttpName", [&] { viewModel.editAddress(u"http://design.example"_s); }, QString(), true, Probe::Idle},
        {"PlainHttpNameSubmitted", submit, QString(), false, Probe::Idle},
        {"EditedAgain", [&] { viewModel.editAddress(reachable); }, QString(), true, Probe::Idle},
        {"Probing", submit, QString(), false, Probe::Probing},
        {"Reached", [&] { YL_WAIT_UNTIL(outcome.has_value()); }, QString(), true, Probe::Reachable},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = changes;
        row.intent();
        // The view redraws on this signal, so a change of state without it would stay invisible.
        EXPECT_GT(changes, before) << "every intent is announced";
        EXPECT_EQ(viewModel.addressErrorKey(), row.errorKey);
        EXPECT_EQ(viewModel.canSubmit(), row.canSubmit);
        EXPECT_EQ(viewModel.probeState(), row.probe);
    }
    EXPECT_EQ(outcome, Outcome::ReachableWithUserTips);
    EXPECT_EQ(YLLoginCache::userDomain(), reachable);
}

// A view model whose polls the test answers.
class YLScriptedPollsViewModel final : public YLLoginViewModel
{
public:
    explicit YLScriptedPollsViewModel(YLRequest& request) : YLLoginViewModel(YLLoginApi(request)) {}
    QList<Callback> pending;
    // A fixed code is enough, as no server checks it, and no browser is opened.
    void openBrwoserLogin() override { setPluginCode(u"0000aaaa-0000-0000-0000-000000000001"_s); }
    void checkLoginState(Callback callback) override { pending.append(std::move(callback)); }
};

// The sign-in attempt: each intent or answer and the state it leaves.
TEST_F(YLLoginViewModelTest, TheAttemptFollowsEachIntentAndAnswer)
{
    using State = YLLoginViewModel::AttemptState;
    // A poll and the return from the tips each take 100 ms; the time-out of 5000 ms should not
    // come up during the steps.
    YLShortLoginTimings timings(100, 5000, 100);
    YLScriptedPollsViewModel viewModel(m_request);
    struct Row
    {
        const char* name;
        std::function<void()> step;
        State state;
        // Refers to automatic polls only: a manual check still waiting does not set it.
        bool pollInFlight;
        int manualChecks;
    };
    // Takes the newest poll first. After the manual check of the third row, the list holds the
    // automatic poll and then the manual one; this answers the manual one, and the next call the
    // automatic one.
    auto answerNewest = [&viewModel](bool signedIn) { viewModel.pending.takeLast()(signedIn); };
    // One attempt from start to close, each row building on the last. Only manual checks raise the
    // count: an unsuccessful automatic answer leaves it at 1 and the state at Checking, while an
    // unsuccessful manual one leads to NoLogin. The third leads to CheckFailure, after which
    // checkNow() is ignored and the count stays at 3.
    const Row rows[] = {
        {"Started", [&] { viewModel.startAttempt(); }, State::Checking, false, 0},
        {"FirstPollOut", [&] { YL_WAIT_UNTIL(viewModel.pending.size() == 1); }, State::Checking, true, 0},
        {"ManualCheck", [&] { viewModel.checkNow(); }, State::Checking, true, 1},
        {"ManualNobody", [&] { answerNewest(false); }, State::NoLogin, true, 1},
        {"BackToChecking", [&] { YL_WAIT_UNTIL(viewModel.attemptState() == State::Checking); }, State::Checking, true,
         1},
        {"PollNobody", [&] { answerNewest(false); }, State::Checking, false, 1},
        {"SecondManual",
         [&] {
             // Check and answer follow each other without the event loop in between, so no timer
             // can send an automatic poll that would be answered by mistake.
             viewModel.checkNow();
             answerNewest(false);
         },
         State::NoLogin, false, 2},
        {"ThirdManualUsesThemUp",
         [&] {
             // The tips from the second check must be gone before the next one starts.
             YL_WAIT_UNTIL(viewModel.attemptState() == State::Checking);
             viewModel.checkNow();
             answerNewest(false);
         },
         State::CheckFailure, false, 3},
        {"NoFourthCheck", [&] { viewModel.checkNow(); }, State::CheckFailure, false, 3},
        {"Closed", [&] { viewModel.closeAttempt(); }, State::Closed, false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.step();
        EXPECT_EQ(viewModel.attemptState(), row.state);
        EXPECT_EQ(viewModel.pollInFlight(), row.pollInFlight);
        EXPECT_EQ(viewModel.manualChecks(), row.manualChecks);
    }
    // Closing has to stop both timers, or a poll or time-out could still fire for an attempt that
    // is over.
    EXPECT_FALSE(viewModel.pollScheduled());
    EXPECT_FALSE(viewModel.timeoutArmed());
}

} // namespace
