#include "Application/Asset/ViewModel/YLAssetApi.h"

#include "Application/Asset/Model/YLAssetLibInfo.h"
#include "Application/Common/CommonHelper/YLArchiveHelper.h"

#include "support/YLStandinSession.h"
#include "support/YLTestWait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace {

class YLAssetApiTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override
    {
        // The session has to be up before the client is built on its request object.
        ASSERT_TRUE(startStandin(u"standin-token-ivo"_s));
        m_api = std::make_unique<YLAssetApi>(*m_request);
    }

    void signIn(const QString& token) { signInRequest(token); }

    // Runs one call and waits for its one callback; the reply, or null on a transport failure.
    QJsonObject run(const std::function<void(YLAssetApi&, YLAssetApi::Success, YLAssetApi::Failure)>& call)
    {
        // The callbacks write to these locals by reference, which is why the helper waits for one
        // of them before it returns.
        QJsonObject reply;
        int calls = 0;
        call(
            *m_api,
            [&](const QJsonValue& value) {
                reply = value.toObject();
                ++calls;
            },
            [&](const YLError&) { ++calls; });
        [&] { YL_TRY_COMPARE(calls, 1); }();
        return reply;
    }

    QJsonObject detail(const QString& libID)
    {
        // Gives an empty object when the call fails or has no payload, so later lookups yield
        // defaults.
        return run([&](auto& api, auto s, auto f) { api.getLibraryDetail(libID, nullptr, s, f); })
            .value(u"payload"_s)
            .toObject();
    }

    // The bytes the stand-in serves at an address of its own.
    QByteArray fetch(const QString& address)
    {
        // The address is appended to the origin, so it must begin with a slash. The reply belongs
        // to the caller, hence the unique_ptr.
        std::unique_ptr<QNetworkReply> reply(m_network->get(QNetworkRequest(QUrl(m_standin.origin() + address))));
        YL_TRY_VERIFY(reply->isFinished());
        return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    }

    static QJsonObject group(const QJsonObject& detail, const QString& type, const QString& id)
    {
        // The detail holds one flat array of groups per type, nested groups included, so one pass
        // finds a group at any depth. An unknown id gives an empty object.
        for (const QJsonValue& value : detail.value(type).toArray()) {
            if (value.toObject().value(u"_id"_s).toString() == id)
                return value.toObject();
        }
        return {};
    }

    std::unique_ptr<YLAssetApi> m_api;
};

} // namespace

// Each call as the service receives it: method, path (ids encoded per segment) and exact body.
TEST_F(YLAssetApiTest, callsReachTheirEndpoints)
{
    // The slash would split the path and the question mark would start a query, so the id must
    // arrive as "a%2Fb%3Fc", in one segment.
    const QString odd = u"a/b?c"_s;
    const QVariantMap item{{u"name"_s, u"#ff0000"_s}, {u"value"_s, u"rgb(255,0,0)"_s}};
    // One map serves most calls and holds more than any of them sends. Comparing exact bodies
    // therefore also shows that unrelated keys are left out.
    const QVariantMap params{{u"libID"_s, odd},
                             {u"module"_s, u"color"_s},
                             {u"collectionID"_s, u"g1"_s},
                             {u"itemID"_s, u"i1"_s},
                             {u"groupID"_s, u"g2"_s},
                             {u"name"_s, u"Brand"_s},
                             {u"desc"_s, u"d"_s},
                             {u"path"_s, u"ROOT"_s},
                             {u"sort"_s, 2},
                             {u"orders"_s, QStringList{u"i2"_s, u"i1"_s}},
                             {u"data"_s, QVariantList{item}}};
    // Updating takes a single resource as data, where adding takes a list.
    QVariantMap single = params;
    single.insert(u"data"_s, item);
    // Creating a library sends the map as it is given, so the expected body below is built from
    // the same map.
    const QVariantMap createBody{{u"teamID"_s, u"team-asset-7"_s}, {u"name"_s, u"Kit"_s}, {u"type"_s, u"blank"_s}};
    const auto body = [](const char* json) { return QJsonDocument::fromJson(json).object(); };
    const struct
    {
        const char* name;
        std::function<void(YLAssetApi&, YLAssetApi::Success, YLAssetApi::Failure)> call;
        QString method;
        // The raw target is compared, not a decoded path, since decoding would hide whether the
        // ids were encoded.
        QByteArray target;
        QJsonValue body;
    } cases[] = {
        {"libraries", [&](auto& api, auto s, auto f) { api.getAllLibrariesByTeam(odd, nullptr, s, f); }, u"GET"_s,
         "/v1/qv/all/a%2Fb%3Fc", QJsonValue::Undefined},
        {"detail", [&](auto& api, auto s, auto f) { api.getLibraryDetail(odd, nullptr, s, f); }, u"GET"_s,
         "/v1/qv/lib/single/new/a%2Fb%3Fc", QJsonValue::Undefined},
        {"create library", [&](auto& api, auto s, auto f) { api.createLibrary(createBody, nullptr, s, f); }, u"PUT"_s,
         "/v1/qv", QJsonObject::fromVariantMap(createBody)},
        // Exactly three keys, fromPlugin as a boolean.
        {"create group", [&](auto& api, auto s, auto f) { api.createGroup(params, nullptr, s, f); }, u"PUT"_s,
         "/v1/qv/lib/a%2Fb%3Fc/add/color", body(R"({"name":"Brand","collectionID":"g1","fromPlugin":true})")},
        {"update group", [&](auto& api, auto s, auto f) { api.updateGroup(params, nullptr, s, f); }, u"POST"_s,
         "/v1/qv/lib/a%2Fb%3Fc/update/color/g1", body(R"({"name":"Brand","desc":"d","collectionID":"g1"})")},
        {"delete group", [&](auto& api, auto s, auto f) { api.deleteGroup(params, nullptr, s, f); }, u"DELETE"_s,
         "/v1/qv/lib/a%2Fb%3Fc/remove/color/g1", QJsonValue::Undefined},
        // The moved group goes in the path; only path and sort in the body.
        {"move group", [&](auto& api, auto s, auto f) { api.sortGroup(params, nullptr, s, f); }, u"POST"_s,
         "/v1/qv/lib/a%2Fb%3Fc/move/g2", body(R"({"path":"ROOT","sort":2})")},
        {"add resources", [&](auto& api, auto s, auto f) { api.addResources(params, nullptr, s, f); }, u"PUT"_s,
         "/v1/qv/lib/a%2Fb%3Fc/addResources/color/g1",
         body(R"j({"data":[{"name":"#ff0000","value":"rgb(255,0,0)"}],"fromPlugin":true})j")},
        // The resource itself is the body, not wrapped.
        {"update resource", [&](auto& api, auto s, auto f) { api.updateResource(single, nullptr, s, f); }, u"POST"_s,
         "/v1/qv/lib/a%2Fb%3Fc/update/color/g1/i1", body(R"j({"name":"#ff0000","value":"rgb(255,0,0)"})j")},
        {"reorder", [&](auto& api, auto s, auto f) { api.sortResource(params, nullptr, s, f); }, u"POST"_s,
         "/v1/qv/lib/a%2Fb%3Fc/reorder-list/color/g1", body(R"({"orders":["i2","i1"]})")},
        {"delete resource", [&](auto& api, auto s, auto f) { api.deleteResource(params, nullptr, s, f); }, u"DELETE"_s,
         "/v1/qv/lib/a%2Fb%3Fc/remove/color/g1/i1", QJsonValue::Undefined},
        {"upload", [&](auto& api, auto s, auto f) { api.uploadBase64(u"QUJD"_s, u"png"_s, nullptr, s, f); }, u"POST"_s,
         "/v1/qv/uploadBase64", body(R"({"data":"QUJD","type":"png"})")},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Drops the requests of the earlier cases, so that the count below covers this call alone.
        m_standin.clearReceived();
        const QJsonObject reply = run(entry.call);
        const QList<YLStandinRequest> received = m_standin.received();
        // Checked before indexing, and it also catches a call that sends a second request.
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0].method, entry.method);
        EXPECT_EQ(received[0].target, entry.target);
        // Calls without a body are expected to give an undefined JSON value, which differs from an
        // empty object.
        EXPECT_EQ(received[0].json(), entry.body);
        // Every reply reaches success unjudged, whatever its code.
        EXPECT_TRUE(reply.contains(u"code"_s));
    }
}

// Replies that are not envelopes and broken connections: exactly one callback each.
TEST_F(YLAssetApiTest, faultyRepliesGiveOneCallback)
{
    // The 412 envelope counts as a success because it arrived whole; judging its code is left to
    // the caller. The other three give no usable envelope and must end in failure.
    const struct
    {
        const char* name;
        YLStandinReply reply;
        bool success;
    } cases[] = {
        {"error envelope", YLStandinReply::envelope(412, u"no"_s), true},
        {"not json", YLStandinReply::raw(200, "<html>"), false},
        {"status 500", YLStandinReply::raw(500, "{}"), false},
        {"dropped", YLStandinReply::dropped(), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Sets the answer for this path before the call is made.
        m_standin.scriptApi(u"POST"_s, u"qv/uploadBase64"_s, entry.reply);
        int successes = 0;
        int failures = 0;
        m_api->uploadBase64(
            u"QUJD"_s, u"png"_s, nullptr, [&](const QJsonValue&) { ++successes; }, [&](const YLError&) { ++failures; });
        // The sum is awaited, so either callback ends the wait. For "dropped" a sum of 1 with 0
        // successes means exactly one failure.
        YL_TRY_COMPARE(successes + failures, 1);
        EXPECT_EQ(successes, entry.success ? 1 : 0);
    }
}

// The seeded library as the asset window reads it: its teams' list, all six types, "hidden",
// nested groups and a gradient colour; an observer sees it read-only and may change nothing.
TEST_F(YLAssetApiTest, seededLibraryAndRights)
{
    const QJsonArray libraries =
        run([](auto& api, auto s, auto f) { api.getAllLibrariesByTeam(u"team-asset-7"_s, nullptr, s, f); })
            .value(u"payload"_s)
            .toArray();
    QStringList ids;
    for (const QJsonValue& value : libraries)
        ids.append(YLAssetLibInfo::fromJson(value.toObject())._id);
    // Compared as lists, so the order of the libraries counts as well as their ids.
    EXPECT_EQ(ids, (QStringList{u"lib-asset-1"_s, u"lib-asset-2"_s}));
    EXPECT_TRUE(YLAssetLibInfo::fromJson(libraries.first().toObject()).editable);
    // A team without libraries gets an empty list.
    EXPECT_TRUE(
        run([](auto& api, auto s, auto f) { api.getAllLibrariesByTeam(u"team-asset-empty-8"_s, nullptr, s, f); })
            .value(u"payload"_s)
            .toArray()
            .isEmpty());

    const QJsonObject kit = detail(u"lib-asset-1"_s);
    // Each type has to be present as an array, whether or not it has groups.
    for (const char* type : {"color", "fontStyle", "layerStyle", "component", "icon", "image"})
        EXPECT_TRUE(kit.value(QLatin1String(type)).isArray()) << type;
    EXPECT_EQ(kit.value(u"hidden"_s).toArray(), QJsonArray{u"image"_s});
    // A path names the ancestors from ROOT down and leaves out the group's own id: Muted lies in
    // Accent, which lies in Brand.
    EXPECT_EQ(group(kit, u"color"_s, u"grp-color-muted"_s).value(u"path"_s).toString(),
              u"ROOT,grp-color-brand,grp-color-accent"_s);
    // The third colour of Brand is a gradient, so its value is an object with stops, where a plain
    // colour has a string such as "rgb(255,0,0)".
    EXPECT_TRUE(group(kit, u"color"_s, u"grp-color-brand"_s).value(u"items"_s)[2][u"value"_s][u"stops"_s].isArray());
    // The seeded component's archive is served where it says, and reads as an instance with its master.
    const QJsonObject button = group(kit, u"component"_s, u"grp-comp-buttons"_s).value(u"items"_s)[0].toObject();
    const YLHostUnarchivedObject archived =
        YLArchiveHelper::sketchObjectFromArchiveData(fetch(button.value(u"fileURL"_s).toString()));
    // Checked first, because layers() below is meant for an archive that was read as a dictionary.
    ASSERT_TRUE(archived.isDictionary());
    EXPECT_EQ(archived.layers().size(), 1);
    EXPECT_FALSE(fetch(button.value(u"URL"_s).toString()).isEmpty());

    // From here on the calls go out with the observer's token, while kit still holds what the
    // first user read.
    signIn(u"standin-token-olga"_s);
    EXPECT_FALSE(detail(u"lib-asset-1"_s).value(u"editable"_s).toBool());
    // The observer's list says so too, as the asset window reads it there.
    const QJsonArray observed =
        run([](auto& api, auto s, auto f) { api.getAllLibrariesByTeam(u"team-asset-7"_s, nullptr, s, f); })
            .value(u"payload"_s)
            .toArray();
    ASSERT_FALSE(observed.isEmpty());
    EXPECT_FALSE(YLAssetLibInfo::fromJson(observed.first().toObject()).editable);
    const QVariantMap params{{u"libID"_s, u"lib-asset-1"_s},
                             {u"module"_s, u"color"_s},
                             {u"collectionID"_s, u"grp-color-brand"_s},
                             {u"name"_s, u"Mine"_s}};
    // The refusal comes as an envelope with code 412, so it reaches the success callback and can
    // be read from the reply.
    EXPECT_EQ(run([&](auto& api, auto s, auto f) { api.createGroup(params, nullptr, s, f); }).value(u"code"_s).toInt(),
              412);
    // Comparing all colour groups with the earlier reading shows that the refused call left
    // nothing behind.
    EXPECT_EQ(detail(u"lib-asset-1"_s).value(u"color"_s), kit.value(u"color"_s));
}

// The stand-in keeps what it receives: groups are made first among their siblings, renamed,
// moved with their children and deleted with them; resources are added, overwritten, reordered
// and deleted; Base64 uploads are served at their address.
TEST_F(YLAssetApiTest, changesAreKept)
{
    const QString lib = u"lib-asset-1"_s;
    // Giving the type's own name as collectionID asks for a top-level group, which the path "ROOT"
    // below confirms.
    QVariantMap params{
        {u"libID"_s, lib}, {u"module"_s, u"color"_s}, {u"collectionID"_s, u"color"_s}, {u"name"_s, u"Fresh"_s}};
    const QJsonObject made = run([&](auto& api, auto s, auto f) { api.createGroup(params, nullptr, s, f); });
    ASSERT_EQ(made.value(u"code"_s).toInt(), 0);
    const QString fresh = made[u"payload"_s][u"_id"_s].toString();
    EXPECT_EQ(made[u"payload"_s][u"path"_s].toString(), u"ROOT"_s);
    EXPECT_EQ(made[u"payload"_s][u"sort"_s].toInt(), 0);
    // The new group took place 0, so Brand, which was first, moves to 1.
    EXPECT_EQ(group(detail(lib), u"color"_s, u"grp-color-brand"_s).value(u"sort"_s).toInt(), 1);

    // From here params points at the new group; the maps copied from it below inherit that.
    params.insert(u"collectionID"_s, fresh);
    params.insert(u"desc"_s, u"notes"_s);
    // The code is compared as a JSON value: a failed call leaves an empty reply, whose undefined
    // code does not equal 0.
    ASSERT_EQ(run([&](auto& api, auto s, auto f) { api.updateGroup(params, nullptr, s, f); }).value(u"code"_s), 0);
    EXPECT_EQ(group(detail(lib), u"color"_s, fresh).value(u"desc"_s).toString(), u"notes"_s);

    // Accent (with Muted beneath) moves under Fresh; Muted's path follows.
    const QVariantMap move{
        {u"libID"_s, lib}, {u"groupID"_s, u"grp-color-accent"_s}, {u"path"_s, u"ROOT,"_s + fresh}, {u"sort"_s, 0}};
    ASSERT_EQ(run([&](auto& api, auto s, auto f) { api.sortGroup(move, nullptr, s, f); }).value(u"code"_s), 0);
    // Muted was not named in the request. Its path changes from
    // "ROOT,grp-color-brand,grp-color-accent" to one with the new group in Brand's place, so the
    // service rewrites the descendants too.
    EXPECT_EQ(group(detail(lib), u"color"_s, u"grp-color-muted"_s).value(u"path"_s).toString(),
              u"ROOT,"_s + fresh + u",grp-color-accent"_s);
    // A group cannot move beneath itself.
    QVariantMap loop = move;
    // The path ends in the moved group itself, which would cut the branch off from ROOT.
    loop.insert(u"path"_s, u"ROOT,"_s + fresh + u",grp-color-accent"_s);
    EXPECT_NE(run([&](auto& api, auto s, auto f) { api.sortGroup(loop, nullptr, s, f); }).value(u"code"_s), 0);

    // Resources.
    QVariantMap add = params;
    add.insert(u"data"_s, QVariantList{QVariantMap{{u"name"_s, u"#111111"_s}, {u"value"_s, u"rgb(17,17,17)"_s}},
                                       QVariantMap{{u"name"_s, u"#222222"_s}, {u"value"_s, u"rgb(34,34,34)"_s}}});
    const QJsonArray added =
        run([&](auto& api, auto s, auto f) { api.addResources(add, nullptr, s, f); }).value(u"payload"_s).toArray();
    // The ids below are read by position, so the size has to be right first.
    ASSERT_EQ(added.size(), 2);
    const QString first = added[0][u"_id"_s].toString();
    const QString second = added[1][u"_id"_s].toString();
    // A resource's path includes the group that holds it, unlike a group's path, which stops at
    // its parent.
    EXPECT_EQ(added[0][u"path"_s].toString(), u"ROOT,"_s + fresh);

    QVariantMap overwrite = params;
    overwrite.insert(u"itemID"_s, first);
    // Only the value is sent; the new value is looked for after the reorder below.
    overwrite.insert(u"data"_s, QVariantMap{{u"value"_s, u"rgb(1,1,1)"_s}});
    ASSERT_EQ(run([&](auto& api, auto s, auto f) { api.updateResource(overwrite, nullptr, s, f); }).value(u"code"_s),
              0);
    QVariantMap reorder = params;
    // The order swaps the two resources and names both of them.
    reorder.insert(u"orders"_s, QStringList{second, first});
    ASSERT_EQ(run([&](auto& api, auto s, auto f) { api.sortResource(reorder, nullptr, s, f); }).value(u"code"_s), 0);
    QJsonArray items = group(detail(lib), u"color"_s, fresh).value(u"items"_s).toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0][u"_id"_s].toString(), second);
    // The overwritten resource now stands second, so this line checks the overwrite and the
    // reorder together.
    EXPECT_EQ(items[1][u"value"_s].toString(), u"rgb(1,1,1)"_s);
    // An order that leaves a resource out changes nothing.
    reorder.insert(u"orders"_s, QStringList{first});
    EXPECT_NE(run([&](auto& api, auto s, auto f) { api.sortResource(reorder, nullptr, s, f); }).value(u"code"_s), 0);

    QVariantMap remove = params;
    // The removed resource is the one in front, and the check below makes sure that the other one
    // stayed.
    remove.insert(u"itemID"_s, second);
    ASSERT_EQ(run([&](auto& api, auto s, auto f) { api.deleteResource(remove, nullptr, s, f); }).value(u"code"_s), 0);
    items = group(detail(lib), u"color"_s, fresh).value(u"items"_s).toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0][u"_id"_s].toString(), first);

    // Deleting Fresh takes Accent and Muted with it.
    ASSERT_EQ(run([&](auto& api, auto s, auto f) { api.deleteGroup(params, nullptr, s, f); }).value(u"code"_s), 0);
    // The groups were Brand, Accent, Muted and Fresh. Accent was moved beneath Fresh with Muted
    // under it, so only Brand is outside the deleted branch.
    QStringList left;
    for (const QJsonValue& value : detail(lib).value(u"color"_s).toArray())
        left.append(value[u"_id"_s].toString());
    EXPECT_EQ(left, QStringList{u"grp-color-brand"_s});

    // A Base64 upload with a data-URL head and CRLF lines is served back byte for byte.
    const QByteArray bytes(200, 'x');
    QByteArray base64 = bytes.toBase64();
    // 200 bytes make 268 Base64 characters. A break goes in at 64, and the next position is 66
    // further on, 64 characters plus the 2 just inserted. Breaks at 64, 130, 196 and 262 leave a
    // last line of 12 characters.
    for (qsizetype at = 64; at < base64.size(); at += 66)
        base64.insert(at, "\r\n");
    const QJsonObject uploaded = run([&](auto& api, auto s, auto f) {
        api.uploadBase64(u"data:application/x-skla;base64,"_s + QString::fromLatin1(base64), u"skla"_s, nullptr, s, f);
    });
    const QString address = uploaded[u"payload"_s][u"URL"_s].toString();
    ASSERT_FALSE(address.isEmpty());
    const YLStandinState state = m_standin.state();
    // The address starts with a slash and the keys of the stored files do not, so the first
    // character is dropped.
    ASSERT_TRUE(state.files.contains(address.mid(1)));
    EXPECT_EQ(state.files.value(address.mid(1)).data, bytes);
    // Checked over HTTP as well as in the state, since a stored file is of use only if its address
    // is served.
    EXPECT_EQ(fetch(address), bytes);
    // Exclamation marks are not Base64 characters, so the upload must be refused. A missing code
    // would read as 0 here, so a failed connection does not pass for a refusal.
    EXPECT_NE(run([](auto& api, auto s, auto f) { api.uploadBase64(u"!!"_s, u"png"_s, nullptr, s, f); })
                  .value(u"code"_s)
                  .toInt(),
              0);
}
