/*
 * Runs YLCommonApi against the m_standin server and checks both ends: the answer a caller gets and
 * the requests the server received. Calls answer through callbacks, so a test starts one, lets the
 * event loop run until the outcome is complete, and then looks at the results. Scripted replies
 * replace the server's normal answer to bring about failures. Image and source file uploads take
 * one of two routes, the storage with fetched credentials or the service itself, and the tests
 * tell them apart by the requests made.
 */
#include "Application/Common/YLCommonApi.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLOSSClient/YLOSSClient.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLURLConfig.h"

#include "support/YLLogCapture.h"
#include "YLStandinRequestFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Processes events while it waits, for up to 15 seconds, because network replies are delivered
// through the event loop and a plain sleep would hold them back. Returns false when the time runs
// out.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 15000);
}

using Outcome = YLCallOutcome;

class YLCommonApiTest : public YLStandinRequestFixture
{
protected:
    void SetUp() override
    {
        YLStandinRequestFixture::SetUp();
        // A fatal failure in the base class only leaves the base's SetUp. Without this check the
        // next line could use a request object that was not made.
        if (HasFatalFailure())
            return;
        m_api = std::make_unique<YLCommonApi>(*m_request);
    }

    // Turns a callback call into a blocking one: the outcome's own callbacks are passed in and the
    // event loop runs until one has been called. A timeout is recorded as a failure but the
    // outcome is still returned, because an ASSERT cannot be used in a function that returns a
    // value.
    Outcome wait(const std::function<void(Outcome&)>& call)
    {
        Outcome outcome;
        call(outcome);
        EXPECT_TRUE(waitFor([&] { return outcome.done(); }));
        return outcome;
    }

    QList<YLStandinRequest> apiRequests(const QString& method, const QString& path) const
    {
        return m_standin.receivedApi(method, path);
    }

    // Service and storage requests end up in one list. The storage ones are recognised by a Host
    // header that ends with the storage endpoint, which leaves room for a prefix in front of it.
    int storageRequests(const QString& method) const
    {
        int count = 0;
        for (const YLStandinRequest& request : m_standin.received()) {
            if (request.method == method &&
                request.header("Host").endsWith(YLStandinServer::storageEndpoint().toUtf8()))
                ++count;
        }
        return count;
    }

    // Puts a file directly into the server's own files, without a request, so it does not show up
    // in the received list. Downloads and the service route look there.
    void storeFile(const QString& key, const QByteArray& data)
    {
        m_standin.updateState([&](YLStandinState& state) {
            state.files.insert(key, {data, u"image/png"_s, QDateTime::currentDateTimeUtc()});
        });
    }

    std::unique_ptr<YLCommonApi> m_api;
};

// --- Plain calls ------------------------------------------------------------------------------

TEST_F(YLCommonApiTest, AsksForTeamsWithAndWithoutGuestTeams)
{
    const Outcome all = wait([&](Outcome& o) { m_api->getAllTeam(true, nullptr, o.success(), o.failure()); });
    const Outcome members = wait([&](Outcome& o) { m_api->getAllTeam(false, nullptr, o.success(), o.failure()); });
    const Outcome collaborators =
        wait([&](Outcome& o) { m_api->getCollaboratorTeam(nullptr, o.success(), o.failure()); });

    // The three calls were made one after the other, each waiting for its answer, so the positions
    // in this list match the order of the calls.
    const QList<YLStandinRequest> received = apiRequests(u"GET"_s, u"team"_s);
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0].queryValue(u"isNeedGuestTeams"_s), u"true"_s);
    EXPECT_EQ(received[1].queryValue(u"isNeedGuestTeams"_s), u"false"_s);
    EXPECT_EQ(received[2].queryValue(u"collaboratorsOnly"_s), u"true"_s);
    EXPECT_EQ(all.reply.toObject().value(u"payload"_s).toArray().size(), 2);
    EXPECT_EQ(members.reply.toObject().value(u"payload"_s).toArray().size(), 1);
    EXPECT_EQ(collaborators.reply.toObject().value(u"payload"_s).toArray().size(), 1);
    EXPECT_EQ(received[0].header("Authorization"), "Bearer standin-token-mei");
}

TEST_F(YLCommonApiTest, SendsTheOtherCallsToTheirEndpoints)
{
    const Outcome probe = wait([&](Outcome& o) { m_api->checkNetwork(nullptr, o.success(), o.failure()); });
    // The default of -1 keeps a reply without a code from passing as code 0.
    EXPECT_EQ(probe.reply.toObject().value(u"code"_s).toInt(-1), 0);

    const Outcome user = wait([&](Outcome& o) { m_api->getUserInfo(nullptr, o.success(), o.failure()); });
    EXPECT_EQ(user.reply.toObject().value(u"payload"_s).toObject().value(u"email"_s).toString(),
              u"mei.lin@example.com"_s);
    EXPECT_FALSE(user.reply.toObject().value(u"payload"_s).toObject().contains(u"token"_s));
    // The rnd value changes from call to call, so just its being a whole number is checked.
    // value(0) gives an empty request when none arrived, and the check then fails without reading
    // past the end of the list.
    bool digits = false;
    apiRequests(u"GET"_s, u"user/info"_s).value(0).queryValue(u"rnd"_s).toLongLong(&digits);
    EXPECT_TRUE(digits);

    const Outcome team =
        wait([&](Outcome& o) { m_api->getTeamInfo(u"team-design-1"_s, nullptr, o.success(), o.failure()); });
    EXPECT_EQ(team.reply.toObject().value(u"payload"_s).toObject().value(u"roleInTeam"_s).toString(), u"owner"_s);

    const Outcome changed =
        wait([&](Outcome& o) { m_api->changeTeam(u"team-guest-2"_s, nullptr, o.success(), o.failure()); });
    EXPECT_EQ(changed.reply.toObject().value(u"code"_s).toInt(-1), 0);
    // Both sides are checked: the body holds the one changed field and nothing else, and the
    // server's data shows that the change was carried out.
    EXPECT_EQ(apiRequests(u"PATCH"_s, u"user/patch"_s).value(0).json().toObject(),
              QJsonObject({{u"defaultQiroTeamID"_s, u"team-guest-2"_s}}));
    EXPECT_EQ(m_standin.data().value(u"users"_s).toArray()[0].toObject().value(u"defaultQiroTeamID"_s).toString(),
              u"team-guest-2"_s);
}

TEST_F(YLCommonApiTest, EncodesIdentifiersAndQueryValues)
{
    // The slash, question mark and space must stay inside one path segment. Unencoded, the slash
    // would start a new segment and the question mark would start the query, so another endpoint
    // would be called.
    const Outcome team = wait([&](Outcome& o) { m_api->getTeamInfo(u"a/b?c d"_s, nullptr, o.success(), o.failure()); });
    EXPECT_EQ(team.reply.toObject().value(u"code"_s).toInt(), 404);
    const QList<YLStandinRequest> teams = m_standin.received();
    ASSERT_EQ(teams.size(), 1);
    EXPECT_EQ(teams[0].target, "/v1/team/a%2Fb%3Fc%20d");

    const Outcome upgrade = wait([&](Outcome& o) {
        // The ampersand is part of the value. If it were sent as it is, the server would see a
        // second version parameter with 99 beside the real 4.9.0.
        m_api->checkPluginUpgrade({{u"pluginName"_s, u"yalvo-for-sketch"_s},
                                   {u"version"_s, u"4.9.0"_s},
                                   {u"platform"_s, u"linux&version=99"_s}},
                                  nullptr, o.success(), o.failure());
    });
    const YLStandinRequest received = apiRequests(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s).value(0);
    EXPECT_EQ(received.queryValue(u"name"_s), u"yalvo-for-sketch"_s);
    EXPECT_EQ(received.queryValue(u"version"_s), u"4.9.0"_s);
    EXPECT_EQ(received.queryValue(u"platform"_s), u"linux&version=99"_s);
    EXPECT_EQ(upgrade.reply.toObject().value(u"code"_s).toInt(), 1);
    EXPECT_EQ(upgrade.reply.toObject().value(u"payload"_s).toObject().value(u"stars"_s).toInt(), 3);
}

TEST_F(YLCommonApiTest, ForcesTheUpgradeOnlyForCodeOneWithFiveStarsWrittenAsNumbersOrText)
{
    const struct
    {
        const char* name;
        QByteArray body;
        // Says whether the callback with the download address is expected. It needs both code 1
        // and five stars, and text such as " 5 " counts as the number once the spaces are removed.
        bool forced;
    } rows[] = {
        {"Numbers", R"({"code":1,"payload":{"stars":5,"downloadURL":"https://example.com/p.zip"}})", true},
        {"Text", R"({"code":"1","payload":{"stars":" 5 ","downloadURL":"https://example.com/p.zip"}})", true},
        {"FourStars", R"({"code":1,"payload":{"stars":4,"downloadURL":"https://example.com/p.zip"}})", false},
        {"NoUpgrade", R"({"code":0,"payload":{"stars":5,"downloadURL":"https://example.com/p.zip"}})", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_standin.scriptApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s,
                            YLStandinReply::raw(200, row.body, "application/json"));
        // Declared before the context, so it is destroyed after it. The callback tied to the
        // context can then not write to a list that is gone.
        QStringList forced;
        QObject context; // a late answer never reaches this row's list
        m_api->checkForcedUpgrade(
            &context, [&](const QString& url) { forced.append(url); }, [](const YLError&) {});
        // The same reply through the plain check shows when the forced check has been answered too.
        m_standin.scriptApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s,
                            YLStandinReply::raw(200, row.body, "application/json").delayed(300));
        wait([&](Outcome& o) { m_api->checkPluginUpgrade({}, nullptr, o.success(), o.failure()); });
        // Just the rows that expect a forced upgrade wait for the address. For the others, the
        // delayed plain check has already given a wrong call time to arrive.
        if (row.forced) {
            EXPECT_TRUE(waitFor([&] { return !forced.isEmpty(); }));
        }
        EXPECT_EQ(forced, row.forced ? QStringList{u"https://example.com/p.zip"_s} : QStringList());
    }
    // The forced and the plain checks go out together and may arrive in either order.
    QStringList names;
    for (const YLStandinRequest& received : apiRequests(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s))
        names.append(received.queryValue(u"name"_s));
    // The forced check fills in the plugin name itself, while the plain one is called here without
    // values. Four rows therefore give this name four times.
    EXPECT_EQ(names.count(u"yalvo-for-sketch"_s), 4) << qPrintable(names.join(u", "_s));
}

TEST_F(YLCommonApiTest, CallbacksEndWithTheirContext)
{
    // The delay keeps the reply on its way long enough for the context to be deleted first.
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::ok().delayed(200));
    auto* context = new QObject;
    Outcome outcome;
    m_api->checkNetwork(context, outcome.success(), outcome.failure());
    // Waits until the request has reached the server, so the context is deleted in the middle of
    // the call and not before it was sent.
    ASSERT_TRUE(waitFor([&] { return m_standin.received().size() == 1; }));
    delete context;

    // A later call on the same instance still answers, and the earlier one never does.
    const Outcome later = wait([&](Outcome& o) { m_api->getAllTeam(true, nullptr, o.success(), o.failure()); });
    // Longer than the 200 milliseconds of the delayed reply, so a callback that outlived its
    // context would have been seen by now.
    QTest::qWait(300);
    EXPECT_EQ(later.successCalls, 1);
    EXPECT_FALSE(outcome.done());
}

// --- Storage credentials ------------------------------------------------------------------------

TEST_F(YLCommonApiTest, CallersWhileAFetchRunsShareItInOrder)
{
    QList<int> order;
    QList<std::shared_ptr<YLOSSClient>> clients;
    for (int caller = 1; caller <= 3; ++caller) {
        // All three calls are made before the event loop runs again, so the second and third
        // arrive while the first one's fetch is still open. They must join it and not send a
        // request of their own.
        m_api->getOSSClient(
            nullptr,
            [&, caller](const std::shared_ptr<YLOSSClient>& client) {
                // The number is captured by value because the loop variable is gone by the time
                // the answer arrives.
                order.append(caller);
                clients.append(client);
            },
            [](const YLError&) { FAIL() << "no failure expected"; });
    }
    EXPECT_TRUE(m_api->isWaiting());

    ASSERT_TRUE(waitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
    EXPECT_EQ(clients[0], clients[1]);
    EXPECT_EQ(clients[1], clients[2]);
    ASSERT_NE(clients[0], nullptr);
    // The waiting state has to end with the answers, or later callers would join a fetch that is
    // already over.
    EXPECT_FALSE(m_api->isWaiting());
    EXPECT_EQ(apiRequests(u"GET"_s, u"user/zrsToken"_s).size(), 1);
    EXPECT_EQ(clients[0]->config().bucketName, YLStandinServer::storageBucket());
    // The client must be set up from the same token that the API keeps as its last one.
    EXPECT_EQ(clients[0]->config().securityToken, m_api->lastOSSToken().value(u"stsToken"_s).toString());
}

TEST_F(YLCommonApiTest, ReusesTheClientForItsLifetimeCountedInWholeSeconds)
{
    // The fetch time is cut to whole seconds, so 100.7 is kept as 100. The lifetime is 3000000
    // seconds: at 3000099.9 the client is still reused, and at 3000100.0 it is exactly that old
    // and is fetched again. Counted from 100.7 it would still have been valid then.
    double now = 100.7;
    m_api->setClockForTesting([&] { return now; });
    // Fetches one client and waits for it. A failure also ends the wait and gives null, so a
    // refused fetch shows as a wrong client and not as a timeout.
    const auto fetch = [&] {
        bool done = false;
        std::shared_ptr<YLOSSClient> client;
        m_api->getOSSClient(
            nullptr,
            [&](const std::shared_ptr<YLOSSClient>& value) {
                client = value;
                done = true;
            },
            [&](const YLError&) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return client;
    };

    // Holding on to the first client keeps its memory in use, so a later client cannot get the
    // same address and pass for the same one.
    const auto first = fetch();
    EXPECT_EQ(m_api->lastOSSTokenTime(), 100);
    now = 3000099.9;
    EXPECT_EQ(fetch(), first);
    EXPECT_EQ(apiRequests(u"GET"_s, u"user/zrsToken"_s).size(), 1);
    now = 3000100.0;
    EXPECT_NE(fetch(), first);
    EXPECT_EQ(apiRequests(u"GET"_s, u"user/zrsToken"_s).size(), 2);
}

TEST_F(YLCommonApiTest, AClientAskedForInsideAnAnswerNeedsNoSecondFetch)
{
    // Inside the answer to the fetch, the new caller waits for that same fetch.
    bool innerAfterFetch = false;
    bool fetched = false;
    m_api->getOSSClient(
        nullptr,
        [&](const std::shared_ptr<YLOSSClient>&) {
            m_api->getOSSClient(
                nullptr, [&](const std::shared_ptr<YLOSSClient>&) { innerAfterFetch = true; }, [](const YLError&) {});
            // Set after the inner call has been made. The inner callback may still be pending at
            // this point, so the test waits for both flags.
            fetched = true;
        },
        [](const YLError&) {});
    ASSERT_TRUE(waitFor([&] { return fetched && innerAfterFetch; }));

    // Inside an answer from the cache, the new caller is answered at once.
    bool innerFromCache = false;
    bool answered = false;
    m_api->getOSSClient(
        nullptr,
        [&](const std::shared_ptr<YLOSSClient>&) {
            m_api->getOSSClient(
                nullptr, [&](const std::shared_ptr<YLOSSClient>&) { innerFromCache = true; }, [](const YLError&) {});
            // Checked before the event loop can run, which shows that the inner answer came during
            // the call itself.
            EXPECT_TRUE(innerFromCache);
            answered = true;
        },
        [](const YLError&) {});
    // There is no wait before this line: an answer from the cache is given before getOSSClient
    // returns.
    EXPECT_TRUE(answered);
    EXPECT_EQ(apiRequests(u"GET"_s, u"user/zrsToken"_s).size(), 1);
}

TEST_F(YLCommonApiTest, AFailedFetchFailsEveryWaitingCaller)
{
    // The scripted failure is used up by the first fetch. The fetch at the end of the test gets
    // the server's normal answer.
    m_standin.scriptApi(u"GET"_s, u"user/zrsToken"_s, YLStandinReply::raw(500, "down"));
    int successes = 0;
    int failures = 0;
    for (int caller = 0; caller < 3; ++caller)
        m_api->getOSSClient(
            nullptr, [&](const std::shared_ptr<YLOSSClient>&) { ++successes; }, [&](const YLError&) { ++failures; });

    ASSERT_TRUE(waitFor([&] { return failures == 3; }));
    // Gives a second answer to the same callers a chance to arrive before the counts are checked.
    QTest::qWait(20);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(m_api->isWaiting());
    EXPECT_EQ(m_api->ossClient(), nullptr);
    // A failed fetch must leave no time behind, or the next caller could take it for a fetch that
    // is still valid.
    EXPECT_EQ(m_api->lastOSSTokenTime(), 0);

    // The next caller fetches again.
    bool fetched = false;
    m_api->getOSSClient(
        nullptr, [&](const std::shared_ptr<YLOSSClient>&) { fetched = true; }, [](const YLError&) {});
    ASSERT_TRUE(waitFor([&] { return fetched; }));
    EXPECT_EQ(apiRequests(u"GET"_s, u"user/zrsToken"_s).size(), 2);
}

TEST_F(YLCommonApiTest, CredentialsThatCannotBeUsedAreAFailedFetch)
{
    // Lacks the cdn value, and the copy below has it as an empty text. Both are answered with code
    // 0, so the values themselves have to be checked before a client is made from them.
    QJsonObject lacking{{u"accessKeyId"_s, u"a"_s},
                        {u"accessKeySecret"_s, u"s"_s},
                        {u"stsToken"_s, u"t"_s},
                        {u"bucket"_s, u"b"_s},
                        {u"endpoint"_s, u"e"_s}};
    QJsonObject emptyCdn = lacking;
    emptyCdn.insert(u"cdn"_s, u""_s);
    struct Row
    {
        const char* name;
        YLStandinReply reply;
        int code;
    };
    // The caller learns what went wrong from the code: the service's own error code is passed on,
    // a reply that is not JSON gives the network error for it, and JSON without a code or with
    // unusable values gives InvalidReplyCode.
    const Row rows[] = {
        {"ErrorCode", YLStandinReply::envelope(401, u"not signed in"_s), 401},
        {"MissingValue", YLStandinReply::ok(lacking), YLCommonApi::InvalidReplyCode},
        {"EmptyValue", YLStandinReply::ok(emptyCdn), YLCommonApi::InvalidReplyCode},
        {"NotJson", YLStandinReply::raw(200, "<html>login</html>", "text/html"), YLNetworkError::CannotParseResponse},
        {"NoCode", YLStandinReply::raw(200, "{\"payload\":{}}"), YLCommonApi::InvalidReplyCode},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_standin.scriptApi(u"GET"_s, u"user/zrsToken"_s, row.reply);
        std::optional<YLError> error;
        bool succeeded = false;
        m_api->getOSSClient(
            nullptr, [&](const std::shared_ptr<YLOSSClient>&) { succeeded = true; },
            [&](const YLError& value) { error = value; });
        // Ends on a success too, so a wrongly accepted reply fails at once and does not wait for
        // the time limit.
        ASSERT_TRUE(waitFor([&] { return error.has_value() || succeeded; }));
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(error->code, row.code);
        EXPECT_EQ(m_api->ossClient(), nullptr);
        // Refused credentials must not be kept either, since lastOSSToken can be read by others.
        EXPECT_TRUE(m_api->lastOSSToken().isEmpty());
    }
}

TEST_F(YLCommonApiTest, AFetchBeforeTheRequestLayerHasSettingsFailsItsCallers)
{
    // A second request object on the same network that is never given its settings. Both callers
    // must still get an answer, the waiting state must end, and nothing may be sent.
    YLRequest unset(m_network.get());
    YLCommonApi api(unset);
    int failures = 0;
    for (int caller = 0; caller < 2; ++caller)
        api.getOSSClient(
            nullptr, [](const std::shared_ptr<YLOSSClient>&) { ADD_FAILURE() << "no credentials without settings"; },
            [&](const YLError&) { ++failures; });
    ASSERT_TRUE(waitFor([&] { return failures == 2; }));
    EXPECT_FALSE(api.isWaiting());
    EXPECT_TRUE(apiRequests(u"GET"_s, u"user/zrsToken"_s).isEmpty());
}

// --- Images through the cache -------------------------------------------------------------------

TEST_F(YLCommonApiTest, LoadsAnImageOnceAndThenFromTheCache)
{
    const QByteArray png = pngBytes(qRgb(255, 0, 0));
    storeFile(u"img/a.png"_s, png);
    const QString url = m_standin.origin() + u"/img/a.png"_s;
    const auto load = [&] {
        std::optional<QByteArray> bytes;
        bool failed = false;
        m_api->loadImage(
            url, nullptr, [&](const QByteArray& value) { bytes = value; }, [&](const YLError&) { failed = true; });
        EXPECT_TRUE(waitFor([&] { return bytes.has_value() || failed; }));
        return bytes.value_or(QByteArray());
    };

    EXPECT_EQ(load(), png);
    EXPECT_EQ(load(), png);

    const QList<YLStandinRequest> received = m_standin.received(u"GET"_s, u"/img/a.png"_s);
    // Two loads and one request: the second load was answered from the file that the first one
    // left behind.
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].header("Referer"), YLURLConfig::chineseURLs().value(u"homeDomain"_s).toUtf8());
    // Image addresses may belong to another host, so the login header is not sent along; just the
    // home address goes out as the referer.
    EXPECT_FALSE(received[0].hasHeader("Authorization"));
    // The cache file is named after a digest of the address, so the slashes and query marks of an
    // address cannot affect the path.
    const QString cached = QDir(YLCommonApi::imageCacheFolder()).filePath(YLCommonUtils::stringHashDigest(url));
    EXPECT_TRUE(cached.startsWith(*YLPlatformPaths::temporaryRoot()));
    EXPECT_TRUE(QFile::exists(cached));
}

TEST_F(YLCommonApiTest, ACachedFileThatIsNoImageIsFetchedAgain)
{
    const QByteArray png = pngBytes(qRgb(0, 0, 255));
    storeFile(u"img/b.png"_s, png);
    const QString url = m_standin.origin() + u"/img/b.png"_s;
    const QString cached = QDir(YLCommonApi::imageCacheFolder()).filePath(YLCommonUtils::stringHashDigest(url));
    ASSERT_TRUE(QDir().mkpath(YLCommonApi::imageCacheFolder()));
    {
        // The block closes the file, which writes the buffered text to disk before loadImage looks
        // at it.
        QFile file(cached);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html>not an image</html>");
    }
    std::optional<QByteArray> bytes;
    m_api->loadImage(
        url, nullptr, [&](const QByteArray& value) { bytes = value; }, [](const YLError&) {});

    ASSERT_TRUE(waitFor([&] { return bytes.has_value(); }));
    EXPECT_EQ(*bytes, png);
    // The damaged file must also be replaced. Otherwise the image would be downloaded again on
    // every later load.
    QFile file(cached);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);
}

TEST_F(YLCommonApiTest, AnImageAnsweredWithNotFoundFailsAndLeavesNoCacheFile)
{
    const QString url = m_standin.origin() + u"/img/missing.png"_s;
    YLLogCapture log;
    std::optional<YLError> error;
    m_api->loadImage(
        url, nullptr, [](const QByteArray&) { FAIL() << "no image expected"; },
        [&](const YLError& value) { error = value; });

    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_TRUE(log.text().contains(u"download image error: "_s + url)) << log.text().toStdString();
    // Storing the error reply would make the next load find a file for this address, so a failed
    // download leaves nothing in the cache.
    EXPECT_FALSE(QFile::exists(QDir(YLCommonApi::imageCacheFolder()).filePath(YLCommonUtils::stringHashDigest(url))));
}

// --- Upload routes ------------------------------------------------------------------------------

const QString Team = u"team-design-1"_s;

// The folder comes from the image's bytes and the file name from the team. Two teams that upload
// the same image therefore share a folder but not a name, which is what lets an upload be replaced
// by a copy.
QString imageKey(const QByteArray& data, const QString& team = Team)
{
    return u"%1/%2.png"_s.arg(YLCommonUtils::generateOSSImageDir(data), team);
}

TEST_F(YLCommonApiTest, ChoosesTheStorageOnlyForOnlineAccountsInChinese)
{
    struct Row
    {
        const char* name;
        bool isOnline;
        bool isEnglish;
        bool storage;
    };
    // The storage is used just for an online account that is not English. The other three
    // combinations go through the service.
    const Row rows[] = {{"OnlineChinese", true, false, true},
                        {"OnlineEnglish", true, true, false},
                        {"PrivateChinese", false, false, false},
                        {"PrivateEnglish", false, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_standin.clearReceived();
        // The image is the same in all rows, so the service already holds it in the later ones.
        // That does not matter here, because the service route asks whether the file exists in
        // either case, and this question is what is checked.
        const QByteArray png = pngBytes(qRgb(1, 2, 3));
        const Outcome outcome = wait([&](Outcome& o) {
            m_api->uploadImage(Team, png, u"png"_s, row.isOnline, row.isEnglish, nullptr, o.success(), o.failure());
        });
        ASSERT_EQ(outcome.successCalls, 1) << outcome.error.message.toStdString();
        EXPECT_EQ(storageRequests(u"PUT"_s) > 0, row.storage);
        EXPECT_EQ(apiRequests(u"POST"_s, u"plugin/file/isExists"_s).isEmpty(), row.storage);
        const QString key = imageKey(png);
        // The storage route gives a full address below the CDN, while the service route gives a
        // path that starts with a slash.
        EXPECT_EQ(outcome.url(), row.storage ? YLStandinServer::cdn() + u'/' + key : u'/' + key);
        EXPECT_EQ(outcome.reply.toObject().value(u"code"_s).toInt(-1), 0);
        // The default text tells a missing message from an empty one: the message has to be there
        // and be empty.
        EXPECT_EQ(outcome.reply.toObject().value(u"message"_s).toString(u"absent"_s), QString());
    }
}

TEST_F(YLCommonApiTest, TheStorageRouteReusesWhatIsStored)
{
    struct Row
    {
        const char* name;
        std::function<void(const QByteArray& png)> arrange;
        int lists;
        int copies;
        int puts;
    };
    // The route first lists the exact key, and if that finds nothing it lists the folder, hence
    // one or two lists. A file found in the folder is copied to the key, and just an empty folder
    // leads to an upload. A key followed by ".bak" has the key as its prefix but is not the key,
    // so it must end in a copy.
    const Row rows[] = {
        {"ExactKeyStored", [&](const QByteArray& png) { storeObject(imageKey(png), png); }, 1, 0, 0},
        {"AnotherNameInTheFolder", [&](const QByteArray& png) { storeObject(imageKey(png, u"team-guest-2"_s), png); },
         2, 1, 0},
        {"ALongerNameIsNotTheKey", [&](const QByteArray& png) { storeObject(imageKey(png) + u".bak"_s, png); }, 2, 1,
         0},
        {"EmptyFolder", [](const QByteArray&) {}, 2, 0, 1},
    };
    // A new colour for each row gives new bytes and so a new folder, which keeps what one row
    // stored from being found by the next.
    int shade = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray png = pngBytes(qRgb(shade++, 0, 0));
        row.arrange(png);
        m_standin.clearReceived();

        const Outcome outcome = wait(
            [&](Outcome& o) { m_api->uploadImageWithOSS(Team, png, u"png"_s, nullptr, o.success(), o.failure()); });

        ASSERT_EQ(outcome.successCalls, 1) << outcome.error.message.toStdString();
        EXPECT_EQ(outcome.url(), YLStandinServer::cdn() + u'/' + imageKey(png));
        EXPECT_EQ(storedObject(imageKey(png)), png);
        EXPECT_EQ(storageRequests(u"GET"_s), row.lists);
        int copies = 0;
        int puts = 0;
        for (const YLStandinRequest& request : m_standin.received()) {
            // A copy is a PUT as well and differs from an upload by the header that names its
            // source.
            if (request.method == u"PUT"_s)
                ++(request.hasHeader("x-zrs-copy-source") ? copies : puts);
        }
        EXPECT_EQ(copies, row.copies);
        EXPECT_EQ(puts, row.puts);
    }
}

TEST_F(YLCommonApiTest, TheServiceRouteReusesWhatIsStored)
{
    struct Row
    {
        const char* name;
        std::function<void(const QByteArray& png)> arrange;
        int dirChecks;
        int copies;
        int forms;
    };
    // The same order as on the storage route, with service calls: a stored key ends the upload at
    // once, otherwise the folder is checked, and then the file is either copied or sent as a form.
    // The base64 upload is kept for a failed form and must not be used here.
    const Row rows[] = {
        {"ExactKeyStored", [&](const QByteArray& png) { storeFile(imageKey(png), png); }, 0, 0, 0},
        {"AnotherNameInTheFolder", [&](const QByteArray& png) { storeFile(imageKey(png, u"team-guest-2"_s), png); }, 1,
         1, 0},
        {"NothingStored", [](const QByteArray&) {}, 1, 0, 1},
    };
    int shade = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray png = pngBytes(qRgb(0, shade++, 0));
        row.arrange(png);
        m_standin.clearReceived();

        const Outcome outcome =
            wait([&](Outcome& o) { m_api->uploadImageWithPD(Team, png, u"png"_s, nullptr, o.success(), o.failure()); });

        ASSERT_EQ(outcome.successCalls, 1) << outcome.error.message.toStdString();
        EXPECT_EQ(outcome.url(), u'/' + imageKey(png));
        EXPECT_EQ(m_standin.state().files.value(imageKey(png)).data, png);
        EXPECT_EQ(apiRequests(u"POST"_s, u"plugin/file/dir/isExists"_s).size(), row.dirChecks);
        EXPECT_EQ(apiRequests(u"POST"_s, u"plugin/file/copy"_s).size(), row.copies);
        EXPECT_EQ(apiRequests(u"POST"_s, u"file/image/"_s + Team).size(), row.forms);
        EXPECT_TRUE(apiRequests(u"PUT"_s, u"file/image/base64/"_s + Team).isEmpty());
    }
}

TEST_F(YLCommonApiTest, AFailedFormUploadFallsBackToBase64Once)
{
    struct Row
    {
        const char* name;
        YLStandinReply form;
        std::optional<YLStandinReply> base64;
        bool succeeds;
    };
    // A form upload fails either in transport or by a code in a normal reply, and both must lead
    // to the base64 upload. Where no base64 reply is scripted, the server handles that request as
    // usual and stores the image.
    const Row rows[] = {
        {"TransportFailure", YLStandinReply::raw(500, "down"), std::nullopt, true},
        {"RefusedByCode", YLStandinReply::envelope(413, u"too large"_s), std::nullopt, true},
        {"BothFail", YLStandinReply::raw(500, "down"), YLStandinReply::envelope(500, u"still down"_s), false},
    };
    int shade = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray png = pngBytes(qRgb(0, 0, shade++));
        m_standin.clearReceived();
        m_standin.scriptApi(u"POST"_s, u"file/image/"_s + Team, row.form);
        if (row.base64)
            m_standin.scriptApi(u"PUT"_s, u"file/image/base64/"_s + Team, *row.base64);

        const Outcome outcome =
            wait([&](Outcome& o) { m_api->uploadImageWithPD(Team, png, u"png"_s, nullptr, o.success(), o.failure()); });
        // Leaves time for a second callback, so that the next check can show that the caller is
        // answered exactly once.
        QTest::qWait(20);

        EXPECT_EQ(outcome.successCalls + outcome.failureCalls, 1);
        EXPECT_EQ(outcome.successCalls == 1, row.succeeds);
        const QList<YLStandinRequest> base64 = apiRequests(u"PUT"_s, u"file/image/base64/"_s + Team);
        ASSERT_EQ(base64.size(), 1);
        const QJsonObject body = base64[0].json().toObject();
        EXPECT_EQ(body.value(u"name"_s).toString(), Team + u".png"_s);
        // The second attempt uses the same key as the form would have, so the image ends up in the
        // same place whichever attempt succeeds.
        EXPECT_EQ(body.value(u"objectKey"_s).toString(), imageKey(png));
        EXPECT_EQ(base64[0].header("Content-Type"), "application/json;charset=UTF-8");
        if (row.succeeds) {
            EXPECT_EQ(outcome.url(), u'/' + imageKey(png));
            EXPECT_EQ(m_standin.state().files.value(imageKey(png)).data, png);
        } else {
            // When both attempts fail, the caller gets the error of the last one. The message
            // shows it, since the form's failure had the text "down".
            EXPECT_EQ(outcome.error.code, 500);
            EXPECT_EQ(outcome.error.message, u"still down"_s);
        }
    }
}

TEST_F(YLCommonApiTest, AnImageReplyWithoutAnAddressIsAFailure)
{
    const YLStandinReply noCode = YLStandinReply::raw(200, "{}");
    const YLStandinReply noAddress = YLStandinReply::raw(200, "{\"code\":0,\"message\":\"\"}");
    // The two uploads answer in different shapes: base64 gives the address as the payload itself,
    // the form gives it as URL inside the payload. An empty address therefore needs a reply of its
    // own for each of them.
    const YLStandinReply emptyAddress = YLStandinReply::raw(200, "{\"code\":0,\"payload\":\"\"}");
    const YLStandinReply emptyFormAddress = YLStandinReply::raw(200, "{\"code\":0,\"payload\":{\"URL\":\"\"}}");
    struct Row
    {
        const char* name;
        YLStandinReply form;
        std::optional<YLStandinReply> base64; // none: the stand-in stores it
        bool succeeds;
    };
    // Code 0 alone is no success: without a code, or without an address that can be used, the form
    // counts as failed and the base64 upload follows. If that reply is unusable as well, the
    // caller gets InvalidReplyCode.
    const Row rows[] = {
        {"FormWithoutCode", noCode, std::nullopt, true},
        {"FormWithoutAddress", noAddress, std::nullopt, true},
        {"FormWithEmptyAddress", emptyFormAddress, std::nullopt, true},
        {"BothWithoutCode", noCode, noCode, false},
        {"BothWithoutAddress", noAddress, noAddress, false},
        {"Base64WithEmptyAddress", noAddress, emptyAddress, false},
    };
    int shade = 40;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray png = pngBytes(qRgb(0, shade++, 0));
        m_standin.clearReceived();
        m_standin.scriptApi(u"POST"_s, u"file/image/"_s + Team, row.form);
        if (row.base64)
            m_standin.scriptApi(u"PUT"_s, u"file/image/base64/"_s + Team, *row.base64);

        const Outcome outcome =
            wait([&](Outcome& o) { m_api->uploadImageWithPD(Team, png, u"png"_s, nullptr, o.success(), o.failure()); });

        // The form's reply is judged first: only a failed one sends the bytes again.
        EXPECT_EQ(apiRequests(u"PUT"_s, u"file/image/base64/"_s + Team).size(), 1);
        EXPECT_EQ(outcome.successCalls == 1, row.succeeds);
        if (row.succeeds)
            EXPECT_EQ(outcome.url(), u'/' + imageKey(png));
        else
            EXPECT_EQ(outcome.error.code, YLCommonApi::InvalidReplyCode);
    }
}

TEST_F(YLCommonApiTest, ASourceFileAlreadyStoredIsNotSentAgain)
{
    const QByteArray sketch(100000, 's');
    // The folder is a hash of the file's bytes, so an unchanged file leads to the same key and can
    // be found again.
    const QString key = u"qiro/sketch/file/%1/%2.sketch"_s.arg(YLCommonUtils::computeHashForData(sketch), Team);
    storeObject(key, sketch);

    const Outcome outcome = wait(
        [&](Outcome& o) { m_api->uploadSourceFile(Team, sketch, true, false, nullptr, {}, o.success(), o.failure()); });

    ASSERT_EQ(outcome.successCalls, 1) << outcome.error.message.toStdString();
    EXPECT_EQ(outcome.url(), YLStandinServer::cdn() + u'/' + key);
    // One HEAD request is enough to learn that the file is there, and its bytes are not sent.
    EXPECT_EQ(storageRequests(u"HEAD"_s), 1);
    EXPECT_EQ(storageRequests(u"PUT"_s), 0);
}

TEST_F(YLCommonApiTest, ASourceFileNotStoredIsPutWithProgress)
{
    const QByteArray sketch(300000, 'k');
    const QString key = u"qiro/sketch/file/%1/%2.sketch"_s.arg(YLCommonUtils::computeHashForData(sketch), Team);
    // Keeps the highest number reported, so the order of the reports does not matter. At the end
    // it has to equal the size of the file.
    qint64 sent = 0;

    const Outcome outcome = wait([&](Outcome& o) {
        m_api->uploadSourceFile(
            Team, sketch, true, false, nullptr, [&](qint64 done, qint64) { sent = std::max(sent, done); }, o.success(),
            o.failure());
    });

    ASSERT_EQ(outcome.successCalls, 1) << outcome.error.message.toStdString();
    EXPECT_EQ(outcome.url(), YLStandinServer::cdn() + u'/' + key);
    EXPECT_EQ(storedObject(key), sketch);
    EXPECT_EQ(m_standin.state().buckets.value(YLStandinServer::storageBucket()).value(key).contentType,
              u"application/octet-stream"_s);
    EXPECT_EQ(sent, sketch.size());
}

TEST_F(YLCommonApiTest, ASourceFileThroughTheServiceReportsProgressTwice)
{
    const QByteArray sketch(1000, 'z');
    QList<QPair<qint64, qint64>> reports;

    const Outcome outcome = wait([&](Outcome& o) {
        m_api->uploadSourceFile(
            Team, sketch, false, false, nullptr,
            [&](qint64 done, qint64 total) {
                reports.append({done, total});
            },
            o.success(), o.failure());
    });

    ASSERT_EQ(outcome.successCalls, 1) << outcome.error.message.toStdString();
    // On this route the progress is a percentage with two steps, 0 of 100 at the start and 100 of
    // 100 at the end, and not a count of bytes as on the storage route.
    EXPECT_EQ(reports, (QList<QPair<qint64, qint64>>{{0, 100}, {100, 100}}));
    const QString address = outcome.url();
    EXPECT_TRUE(address.startsWith(u"/sketch/source/team-design-1/"_s)) << address.toStdString();
    // The address starts with a slash and the server's keys do not, so the first character is
    // removed before the file is looked up.
    EXPECT_EQ(m_standin.state().files.value(address.mid(1)).data, sketch);
    const YLStandinRequest received = apiRequests(u"PUT"_s, u"file/base64/"_s + Team).value(0);
    const QString data = received.json().toObject().value(u"data"_s).toString();
    const QStringList lines = data.split(u"\r\n"_s);
    // 1000 bytes become 1336 base64 characters: 20 full lines of 64 and a last one of 56.
    ASSERT_GT(lines.size(), 2);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 64);
    EXPECT_LE(lines.last().size(), 64);
    EXPECT_EQ(received.json().toObject().value(u"name"_s).toString(), Team + u".sketch"_s);
}

TEST_F(YLCommonApiTest, ASourceFileTheServiceRefusesOrAnswersWithoutAnAddressFails)
{
    struct Row
    {
        const char* name;
        YLStandinReply reply;
        int code;
    };
    // The first reply has an address but also an error code, and the code must win.
    const Row rows[] = {
        {"RefusedByCode", YLStandinReply::envelope(402, u"quota"_s, u"/x"_s), 402},
        {"NoAddress", YLStandinReply::raw(200, "{\"code\":0,\"message\":\"ok\"}"), YLCommonApi::InvalidReplyCode},
        {"NotJson", YLStandinReply::raw(200, "<html></html>", "text/html"), YLNetworkError::CannotParseResponse},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_standin.scriptApi(u"PUT"_s, u"file/base64/"_s + Team, row.reply);
        QList<qint64> reports;
        const Outcome outcome = wait([&](Outcome& o) {
            m_api->uploadSourceFileWithBase64(
                Team, "bytes", nullptr, [&](qint64 done, qint64) { reports.append(done); }, o.success(), o.failure());
        });
        EXPECT_EQ(outcome.failureCalls, 1);
        EXPECT_EQ(outcome.error.code, row.code);
        // The report of 100 belongs to a success. After a failure, just the 0 from the start has
        // been reported.
        EXPECT_EQ(reports, QList<qint64>{0});
    }
}

TEST_F(YLCommonApiTest, CutsBase64IntoLinesOfSixtyFourCharacters)
{
    EXPECT_EQ(YLCommonApi::base64Lines(QByteArray()), QString());
    // 48 bytes fill one line of 64 characters exactly, and no line break follows it. 49 bytes give
    // 68 characters, so a break of two characters and a line of 4 come after the first.
    EXPECT_EQ(YLCommonApi::base64Lines(QByteArray(48, 'a')).size(), 64);
    const QString two = YLCommonApi::base64Lines(QByteArray(49, 'a'));
    EXPECT_EQ(two.size(), 64 + 2 + 4);
    EXPECT_EQ(two.mid(64, 2), u"\r\n"_s);
    EXPECT_EQ(QByteArray::fromBase64(two.toLatin1().replace("\r\n", "")), QByteArray(49, 'a'));
    // Segments are encoded one by one and then joined, so a slash inside a segment becomes %2F
    // while the joining slashes stay.
    EXPECT_EQ(YLCommonApi::pathOf({u"file"_s, u"image"_s, u"a b/c"_s}), u"file/image/a%20b%2Fc"_s);
}

TEST_F(YLCommonApiTest, TheSourceFileFormGoesToTheTeamsFileEndpoint)
{
    const Outcome outcome = wait([&](Outcome& o) {
        m_api->uploadSourceFileWithFormdata(Team, "sketch bytes", nullptr, {}, o.success(), o.failure());
    });
    ASSERT_EQ(outcome.successCalls, 1);
    const YLStandinRequest received = apiRequests(u"POST"_s, u"file/"_s + Team).value(0);
    ASSERT_NE(received.part(u"file"_s), nullptr);
    EXPECT_EQ(received.part(u"file"_s)->fileName, Team + u".sketch"_s);
    // The middle of the key is made up by the API for each upload, so just its beginning and end
    // are fixed. The key is then used to find the stored file.
    const QString saveKey = QString::fromUtf8(received.part(u"saveKey"_s)->content);
    EXPECT_TRUE(saveKey.startsWith(u"preview/sketchSource/"_s));
    EXPECT_TRUE(saveKey.endsWith(u"-team-design-1.sketch"_s));
    EXPECT_EQ(m_standin.state().files.value(saveKey).data, "sketch bytes");
}

TEST_F(YLCommonApiTest, AnUploadStartedOnAWorkerThreadSharesTheInstanceSafely)
{
    // Both uploads need storage credentials, one from the worker and one from the main thread, so
    // they meet in the shared fetch.
    const QByteArray sketch(200000, 'w');
    const QByteArray png = pngBytes(qRgb(9, 9, 9));
    Outcome fromWorker;
    QThread* answeredOn = nullptr;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        m_api->uploadSourceFile(
            Team, sketch, true, false, nullptr, {},
            [&](const QJsonValue& reply) {
                // Records the thread that runs the callback. It has to be the main thread although
                // the upload was started on the worker, and that also lets the test read these
                // variables without a lock.
                answeredOn = QThread::currentThread();
                fromWorker.success()(reply);
            },
            fromWorker.failure());
    }));
    worker->start();
    const Outcome fromMain = wait(
        [&](Outcome& o) { m_api->uploadImage(Team, png, u"png"_s, true, false, nullptr, o.success(), o.failure()); });
    // The worker's function has to be finished before the thread object is destroyed, because Qt
    // ends the program when a running QThread is deleted. The upload itself may still be going on,
    // so its answer is waited for separately.
    worker->wait();

    ASSERT_TRUE(waitFor([&] { return fromWorker.done(); }));
    EXPECT_EQ(fromMain.successCalls, 1) << fromMain.error.message.toStdString();
    EXPECT_EQ(fromWorker.successCalls, 1) << fromWorker.error.message.toStdString();
    EXPECT_EQ(answeredOn, QThread::currentThread());
    // One request for two threads shows that neither started a credentials fetch of its own.
    EXPECT_EQ(apiRequests(u"GET"_s, u"user/zrsToken"_s).size(), 1);
    EXPECT_EQ(storedObject(u"qiro/sketch/file/%1/%2.sketch"_s.arg(YLCommonUtils::computeHashForData(sketch), Team)),
              sketch);
}

} // namespace
