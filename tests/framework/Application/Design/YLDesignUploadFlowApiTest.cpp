#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"

#include "Application/Common/YLOSSClient/YLOSSClient.h"
#include "Application/Common/YLReplyEnvelope.h"

#include "support/YLStandinSession.h"
#include "support/YLTestWait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

class YLDesignUploadFlowApiTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override
    {
        // Has to come before the API is built from *m_request. A failed assertion leaves SetUp
        // with m_api still null, and GoogleTest then skips the test body, so nothing dereferences
        // it.
        ASSERT_TRUE(startStandin(defaultToken(), false));
        m_api = std::make_unique<YLDesignUploadFlowApi>(*m_request);
    }

    // Sends one call and waits for its answer; returns the one request the stand-in received.
    YLStandinRequest
    send(const std::function<void(YLDesignUploadFlowApi::Success, YLDesignUploadFlowApi::Failure)>& call)
    {
        // Drops what earlier rows sent, so that the count of one below belongs to this call alone.
        m_standin.clearReceived();
        bool done = false;
        // Either callback ends the wait, because send() judges what was sent and not how it was
        // answered.
        call([&](const QJsonValue&) { done = true; }, [&](const YLError&) { done = true; });
        YL_TRY_VERIFY_FOR(done, 20000);
        const QList<YLStandinRequest> received = m_standin.received();
        EXPECT_EQ(received.size(), 1);
        // value(0) gives a default request when the list is empty, so a call that sent nothing
        // fails the row's comparisons instead of reading out of bounds.
        return received.value(0);
    }

    std::unique_ptr<YLDesignUploadFlowApi> m_api;
};

} // namespace

TEST_F(YLDesignUploadFlowApiTest, EachCallSendsItsMethodPathAndBody)
{
    using S = YLDesignUploadFlowApi::Success;
    using F = YLDesignUploadFlowApi::Failure;
    YLDesignUploadFlowApi* api = m_api.get();
    // Ids as documents and the service may hold them: "/", "?", "#" must stay inside their segment.
    const QString odd = u"a/b?c#d"_s;
    // The percent-encoded form of odd. Left raw in a path, a/b?c#d would split into the path a/b,
    // the query c and a fragment d.
    const QString oddTarget = u"a%2Fb%3Fc%23d"_s;
    struct Row
    {
        const char* name;
        std::function<void(S, F)> call;
        QString method;
        QString target; // under the API root, as sent
        // An empty object means the body is not compared, as in the two GET rows.
        QJsonObject body;
        // True where the exact Content-Type is checked; false claims nothing about that header.
        bool jsonHeader;
    };
    // The odd id is expected raw inside a body (ArtboardInfo) and encoded inside a path
    // (UploadLimit). Bodies are compared whole, so an extra field fails a row: GroupWithoutDir
    // shows that nullopt leaves dirID out altogether, and DeletedCount that the API adds source
    // "sketch" by itself.
    const QList<Row> rows{
        {"ArtboardInfo", [&](S s, F f) { api->getArtboardInfo(u"t1"_s, u"a1"_s, odd, s, f); }, u"POST"_s,
         u"plugin/page/multiple/checkInArtboard"_s,
         QJsonObject{{u"teamID"_s, u"t1"_s}, {u"appID"_s, u"a1"_s}, {u"clientID"_s, odd}}, false},
        {"UploadLimit",
         [&](S s, F f) {
             api->checkUploadLimit(odd, u"a1"_s, {u"c1"_s, u"c2"_s}, s, f);
         },
         u"POST"_s, u"plugin/page/%1/priceStrategy/auth"_s.arg(oddTarget),
         QJsonObject{{u"appID"_s, u"a1"_s}, {u"pageClients"_s, QJsonArray{u"c1"_s, u"c2"_s}}}, false},
        {"NeedUpload",
         [&](S s, F f) {
             api->checkNeedUpload(u"a1"_s, {QVariantMap{{u"clientID"_s, u"c1"_s}, {u"clientHash"_s, u"h1"_s}}}, s, f);
         },
         u"POST"_s, u"page/multiple/checkInDir"_s,
         QJsonObject{{u"appID"_s, u"a1"_s},
                     {u"pages"_s, QJsonArray{QJsonObject{{u"clientID"_s, u"c1"_s}, {u"clientHash"_s, u"h1"_s}}}}},
         false},
        {"States",
         [&](S s, F f) { api->getAllStateOfPage(u"a1"_s, odd, u"g1"_s, s, f); },
         u"GET"_s,
         u"page/a1/pageCopiesInDir/design/%1/g1"_s.arg(oddTarget),
         {},
         false},
        {"DeletedCount", [&](S s, F f) { api->getCloudDeletedArtboardCount(odd, {u"c1"_s}, u"g1"_s, s, f); }, u"POST"_s,
         u"page/plugin/getOtherPagesCountInApp/%1"_s.arg(oddTarget),
         QJsonObject{{u"clientIDArr"_s, QJsonArray{u"c1"_s}}, {u"specifiedID"_s, u"g1"_s}, {u"source"_s, u"sketch"_s}},
         false},
        {"SyncLocalToCloud", [&](S s, F f) { api->syncLocalToCloud(u"a1"_s, u"g1"_s, {u"c1"_s}, s, f); }, u"POST"_s,
         u"page/plugin/synchronous"_s,
         QJsonObject{{u"appID"_s, u"a1"_s}, {u"clientIDArr"_s, QJsonArray{u"c1"_s}}, {u"specifiedID"_s, u"g1"_s}},
         false},
        {"SketchGroup",
         [&](S s, F f) { api->getSketchGroup(u"a1"_s, s, f); },
         u"GET"_s,
         u"doc/sketchGroup/a1?appID=a1"_s,
         {},
         false},
        {"GroupWithoutDir",
         [&](S s, F f) { api->createGroup(u"a1"_s, u"p1"_s, u"Home"_s, u"design"_s, std::nullopt, s, f); }, u"PUT"_s,
         u"group"_s,
         QJsonObject{
             {u"appID"_s, u"a1"_s}, {u"name"_s, u"Home"_s}, {u"parentID"_s, u"p1"_s}, {u"moduleID"_s, u"design"_s}},
         false},
        {"GroupWithDir", [&](S s, F f) { api->createGroup(u"a1"_s, u"p1"_s, u"Home"_s, u"design"_s, u"d1"_s, s, f); },
         u"PUT"_s, u"group"_s,
         QJsonObject{{u"appID"_s, u"a1"_s},
                     {u"name"_s, u"Home"_s},
                     {u"parentID"_s, u"p1"_s},
                     {u"moduleID"_s, u"design"_s},
                     {u"dirID"_s, u"d1"_s}},
         false},
        {"UploadPages",
         [&](S s, F f) {
             api->uploadPages({{u"appID"_s, u"a1"_s}}, s, f);
         },
         u"PUT"_s, u"page/multiple/uploadto"_s, QJsonObject{{u"appID"_s, u"a1"_s}}, true},
        {"CoverState",
         [&](S s, F f) {
             api->coverStateOfPage(odd, {{u"name"_s, u"n"_s}}, s, f);
         },
         u"PATCH"_s, u"page/coverCopyInDir/%1"_s.arg(oddTarget), QJsonObject{{u"name"_s, u"n"_s}}, false},
        {"CreateStateOverwritesTheAppID",
         [&](S s, F f) {
             // The map brings its own appID, "other", and the argument a1 has to win, while name
             // passes through unchanged.
             api->createStateOfPage(u"a1"_s, {{u"appID"_s, u"other"_s}, {u"name"_s, u"n"_s}}, s, f);
         },
         u"PUT"_s, u"page/uploadPageCopyInDir"_s, QJsonObject{{u"appID"_s, u"a1"_s}, {u"name"_s, u"n"_s}}, false},
        {"SourceFile",
         [&](S s, F f) {
             // An empty list has to arrive as an empty JSON array; null or a missing key would not
             // compare equal.
             api->asyncSourceFilePath(u"a1"_s, odd, {{u"fileArr"_s, QVariantList()}}, s, f);
         },
         u"PUT"_s, u"doc/new/a1/group/%1"_s.arg(oddTarget), QJsonObject{{u"fileArr"_s, QJsonArray()}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const YLStandinRequest request = send(row.call);
        EXPECT_EQ(request.method, row.method);
        // Only the end is compared because the API root stands in front. The added slash makes the
        // match begin at a segment: "group" accepts /group but not /subgroup.
        EXPECT_TRUE(QString::fromLatin1(request.target).endsWith(u"/"_s + row.target))
            << request.target.constData() << " vs " << qPrintable(row.target);
        if (!row.body.isEmpty()) {
            EXPECT_EQ(request.json().toObject(), row.body);
        }
        if (row.jsonHeader) {
            EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json;charset=UTF-8"));
        }
    }
}

TEST_F(YLDesignUploadFlowApiTest, RepliesReachSuccessWhateverTheirCodeAndTransportFailuresReachFailure)
{
    // The two scripts answer one request each: the first with a well-formed envelope of code 500,
    // the second by dropping the connection. Only the dropped one may reach the failure callback.
    m_standin.scriptApi(u"POST"_s, u"page/multiple/checkInDir"_s, YLStandinReply::envelope(500, u"boom"_s));
    m_standin.scriptApi(u"POST"_s, u"page/multiple/checkInDir"_s, YLStandinReply::dropped());
    QList<QJsonValue> replies;
    QList<YLError> errors;
    for (int i = 0; i < 2; ++i)
        m_api->checkNeedUpload(
            u"a1"_s, {}, [&](const QJsonValue& reply) { replies.append(reply); },
            [&](const YLError& error) { errors.append(error); });
    // Both calls are in flight together, so the wait is on the sum. The checks below do not say
    // which call got which answer.
    YL_TRY_VERIFY(replies.size() + errors.size() == 2);
    // Fatal on purpose, since first() below needs a non-empty list.
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.first()[u"code"_s].toInt(), 500);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(YLReplyEnvelope(replies.first()).refusal()->message, u"boom"_s);
    // A reply counts as accepted with code 0, with code 200 and with no code at all; refusal() is
    // then empty.
    for (const char* accepted : {R"({"code":0})", R"({"code":200})", R"({"payload":1})"})
        EXPECT_FALSE(YLReplyEnvelope(QJsonDocument::fromJson(accepted).object()).refusal());
}

TEST_F(YLDesignUploadFlowApiTest, CredentialsAreFetchedOnceForWaitingCallersAndKeptForTheRunLifetime)
{
    double now = 1000.2;
    // The clock reads now by reference, so assigning to now later moves time for the API. It is
    // set before the first fetch so that the fetch is stamped with it.
    m_api->credentials().setClockForTesting([&] { return now; });
    QList<int> order;
    std::shared_ptr<YLOSSClient> first;
    // All ten calls are made before the test waits for an answer, so they have to queue behind one
    // fetch and be answered in the order they asked.
    for (int caller = 1; caller <= 10; ++caller) {
        m_api->getOSSClient(
            [&, caller](const std::shared_ptr<YLOSSClient>& client) {
                order.append(caller);
                first = client;
            },
            [](const YLError&) { FAIL(); });
    }
    YL_TRY_VERIFY(order.size() == 10);
    EXPECT_EQ(order, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"user/zrsToken"_s).size(), 1);

    // A failure also ends the wait and leaves the returned pointer null.
    const auto fetch = [&] {
        std::shared_ptr<YLOSSClient> client;
        bool done = false;
        m_api->getOSSClient(
            [&](const std::shared_ptr<YLOSSClient>& value) {
                client = value;
                done = true;
            },
            [&](const YLError&) { done = true; });
        YL_TRY_VERIFY(done);
        return client;
    };
    // Tests the limit of 1200000 from both sides. Here the clock reads 1200999.9 and the client is
    // kept. At 1201000 it is replaced, although only 1199999.8 has passed since 1000.2, so the
    // fetch time has to count as 1000, without its fraction.
    now = 1000 + 1199999.9;
    EXPECT_EQ(fetch(), first);
    now = 1000 + 1200000.0;
    // Pointers are compared by address. As first still holds the old client, a new one cannot land
    // on the same address.
    EXPECT_NE(fetch(), first);
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"user/zrsToken"_s).size(), 2);
}

TEST_F(YLDesignUploadFlowApiTest, AnErrorEnvelopeForCredentialsFailsEveryCallerAndTheNextCallFetchesAgain)
{
    // One scripted refusal serves all four callers, which the total of two requests at the end
    // confirms: one shared failure and one fresh fetch.
    m_standin.scriptApi(u"GET"_s, u"user/zrsToken"_s, YLStandinReply::envelope(401, u"expired"_s));
    QList<YLError> failures;
    int successes = 0;
    for (int caller = 0; caller < 4; ++caller)
        m_api->getOSSClient([&](const std::shared_ptr<YLOSSClient>&) { ++successes; },
                            [&](const YLError& error) { failures.append(error); });
    YL_TRY_VERIFY(failures.size() == 4);
    EXPECT_EQ(successes, 0);
    // Unlike the plain calls, a refusing envelope is a failure here, and its code is passed on to
    // the caller.
    for (const YLError& error : std::as_const(failures))
        EXPECT_EQ(error.code, 401);
    // A refused fetch leaves no token behind that a later call could take for a valid one.
    EXPECT_TRUE(m_api->credentials().lastOSSToken().isEmpty());

    bool fetched = false;
    m_api->getOSSClient([&](const std::shared_ptr<YLOSSClient>&) { fetched = true; }, [](const YLError&) {});
    YL_TRY_VERIFY(fetched);
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"user/zrsToken"_s).size(), 2);
}
