/*
 * Runs YLLibraryApi against a local test service. One test compares the request each call produces
 * with the expected method, path and body; another scripts replies and checks whether the success
 * or the failure callback runs. The last test needs no service and reads JSON records into the
 * library and team models. The session has to start first, because the api object is built on its
 * request object.
 */
#include "Application/Library/ViewModel/YLLibraryApi.h"

#include "Application/Library/Model/YLLibraryInfo.h"
#include "Application/Library/Model/YLLibraryTeamInfo.h"

#include "support/YLStandinSession.h"
#include "support/YLTestWait.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

class YLLibraryApiTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes the framework skip the test body, so no test runs
        // without the service.
        ASSERT_TRUE(startStandin());
        m_api = std::make_unique<YLLibraryApi>(*m_request);
    }

    // As a member of the derived class it is destroyed before the session base, and so before the
    // request object it was built on.
    std::unique_ptr<YLLibraryApi> m_api;
};

} // namespace

// Each call as the service receives it; ids are encoded per segment, so "/" and "?" stay inside.
TEST_F(YLLibraryApiTest, callsReachTheirEndpoints)
{
    // Unencoded, the slash would add a path segment and the question mark would start a query.
    // Encoded, the id appears as "a%2Fb%3Fc" in the target and reads "a/b?c" again in the decoded
    // path.
    const QString odd = u"a/b?c"_s;
    const QVariantMap body{{u"name"_s, u"Kit"_s}, {u"fileSize"_s, 12}};
    const struct
    {
        const char* name;
        // The lambdas capture the id and the body by reference, so both must outlive the loop
        // below.
        std::function<void(YLLibraryApi&, YLRequest::Success, YLRequest::Failure)> call;
        QString method;
        QString path;
        QByteArray target;
        // Undefined stands for a request sent without a body, as for GET and DELETE.
        QJsonValue body;
    } cases[] = {
        {"list", [&](auto& api, auto s, auto f) { api.getAllLibrariesByTeam(odd, nullptr, s, f); }, u"GET"_s,
         u"/v1/qv/lib/teamSketchLibs/a/b?c"_s, "/v1/qv/lib/teamSketchLibs/a%2Fb%3Fc", QJsonValue::Undefined},
        {"detail", [&](auto& api, auto s, auto f) { api.getLibraryDetail(odd, nullptr, s, f); }, u"GET"_s,
         u"/v1/qv/lib/single/new/a/b?c"_s, "/v1/qv/lib/single/new/a%2Fb%3Fc", QJsonValue::Undefined},
        {"create", [&](auto& api, auto s, auto f) { api.createLibrary(body, nullptr, s, f); }, u"PUT"_s, u"/v1/qv"_s,
         "/v1/qv", QJsonObject::fromVariantMap(body)},
        {"update", [&](auto& api, auto s, auto f) { api.updateLibrary(body, odd, nullptr, s, f); }, u"PUT"_s,
         u"/v1/qv/lib/a/b?c/sketch"_s, "/v1/qv/lib/a%2Fb%3Fc/sketch", QJsonObject::fromVariantMap(body)},
        {"delete", [&](auto& api, auto s, auto f) { api.deleteLibrary(odd, nullptr, s, f); }, u"DELETE"_s,
         u"/v1/qv/a/b?c"_s, "/v1/qv/a%2Fb%3Fc", QJsonValue::Undefined},
        {"resources",
         [&](auto& api, auto s, auto f) { api.uploadLibraryParseData(body, odd, u"fontStyle"_s, nullptr, s, f); },
         u"POST"_s, u"/v1/qv/lib/a/b?c/sketchAddResources/fontStyle"_s,
         "/v1/qv/lib/a%2Fb%3Fc/sketchAddResources/fontStyle", QJsonObject::fromVariantMap(body)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Drops the requests of earlier cases, so the size check counts this call alone.
        m_standin.clearReceived();
        QJsonValue reply = QJsonValue::Undefined;
        // Both callbacks raise the count, so the wait also ends on a failure. The reply then stays
        // undefined and the object check below reports it.
        int calls = 0;
        entry.call(
            *m_api,
            [&](const QJsonValue& value) {
                reply = value;
                ++calls;
            },
            [&](const YLError&) { ++calls; });
        YL_TRY_COMPARE(calls, 1);
        const QList<YLStandinRequest> received = m_standin.received();
        // The checks below index the first entry, so the test must stop here if nothing arrived.
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0].method, entry.method);
        EXPECT_EQ(received[0].path, entry.path);
        EXPECT_EQ(received[0].target, entry.target);
        EXPECT_EQ(received[0].json(), entry.body);
        // The reply reaches success unjudged (here: the library is unknown).
        EXPECT_TRUE(reply.isObject());
        EXPECT_NE(reply[u"code"].toInt(), 0);
    }
}

TEST_F(YLLibraryApiTest, repliesOfEveryKindReachTheCaller)
{
    const struct
    {
        const char* name;
        YLStandinReply reply;
        bool success;
        // Matters only when success is expected: it says whether the value handed over is a JSON
        // object.
        bool json;
    } cases[] = {
        {"error envelope", YLStandinReply::envelope(412, u"no"_s), true, true},
        {"not json", YLStandinReply::raw(200, "<html>"), false, false},
        {"empty", YLStandinReply::raw(200, ""), true, false},
        {"status 500", YLStandinReply::raw(500, "{}"), false, false},
        {"dropped", YLStandinReply::dropped(), false, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        m_standin.scriptApi(u"GET"_s, u"qv/lib/teamSketchLibs/team-design-1"_s, entry.reply);
        int successes = 0;
        int failures = 0;
        QJsonValue reply;
        m_api->getAllLibrariesByTeam(
            u"team-design-1"_s, nullptr,
            [&](const QJsonValue& value) {
                reply = value;
                ++successes;
            },
            [&](const YLError&) { ++failures; });
        // Waits for either callback; the next check then tells which one it was.
        YL_TRY_COMPARE(successes + failures, 1);
        EXPECT_EQ(successes, entry.success ? 1 : 0);
        if (entry.success) {
            EXPECT_EQ(reply.isObject(), entry.json);
        }
    }
}

TEST(YLLibraryInfoTest, recordsReadTheirKeys)
{
    const YLLibraryInfo full = YLLibraryInfo::fromJson(QJsonDocument::fromJson(R"({
        "_id": "e1", "name": "Kit", "libID": "L1", "fileId": "F1", "fileName": "Kit", "coverUrl": "/c.png",
        "fileUrl": "/f.sketch", "version": "1.2.3", "updateUser": "10001", "updateUserName": "Mei",
        "fileUpdateTime": "2025-01-20T10:00:00.000Z", "fileSize": 2048, "editable": true})")
                                                           .object());
    EXPECT_EQ(full.libID, u"L1"_s);
    EXPECT_EQ(full.version, u"1.2.3"_s);
    EXPECT_EQ(full.fileSize, 2048);
    EXPECT_TRUE(full.editable);
    // The record above has no status key, and a missing text reads as empty instead of failing.
    EXPECT_TRUE(full.status.isEmpty());

    // With only a name given, the other fields fall back to false, zero or empty.
    const YLLibraryInfo sparse = YLLibraryInfo::fromJson(QJsonObject{{u"name"_s, u"Kit"_s}});
    EXPECT_FALSE(sparse.editable);
    EXPECT_EQ(sparse.fileSize, 0);
    EXPECT_TRUE(sparse.libID.isEmpty());
    // A size beyond 32 bits is not a size.
    EXPECT_EQ(YLLibraryInfo::fromJson(QJsonObject{{u"fileSize"_s, 1e12}}).fileSize, 0);

    // The license is a nested object, and its fields are read into a nested record.
    const YLLibraryTeamInfo team = YLLibraryTeamInfo::fromJson(QJsonDocument::fromJson(R"({
        "id": "t1", "name": "Studio", "roleInTeam": "observer", "license": {"remainDay": 3, "expired": true}})")
                                                                   .object());
    EXPECT_EQ(team.roleInTeam, u"observer"_s);
    EXPECT_EQ(team.license.remainDay, 3);
    EXPECT_TRUE(team.license.expired);
}
