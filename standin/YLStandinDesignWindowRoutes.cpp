/*
 * Serves the JSON routes that list a team's apps and an app's design tree, report rights in an
 * app, create apps and groups, and return a small picture for avatars and covers. Each API route
 * is wrapped in signedIn, which turns the bearer token into a user before the handler runs; the
 * handler then looks up the app or team it needs. All data lives in the JSON arrays of state.data.
 * Qt's JSON containers are values, so a handler that changes something edits a copy and must
 * insert it back at every level up to state.data, or the change is lost.
 */
#include "YLStandinDesignWindowRoutes.h"

#include "YLStandinServer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QRandomGenerator>

#include <functional>

using namespace Qt::StringLiterals;

namespace YLStandinDesignWindowRoutes {

namespace {

// Brings ids to one form, so that a user id stored as the number 42 in one place and as "42" in
// another compares equal. Values that are neither number nor string, missing ones included, become
// an empty string.
QString text(const QJsonValue& value)
{
    // JSON numbers are doubles. Without the cast, QString::number would use its six-digit default
    // and turn 12345678 into "1.23457e+07".
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toString();
}

// Finds the user by comparing the request's token with each entry of "users"; the first match
// wins. An empty object means nobody is signed in, which is what signedIn tests for.
QJsonObject signedInUser(const YLStandinRequest& request, const YLStandinState& state)
{
    // An empty token has to end the search here, because a user entry without a "token" also reads
    // as an empty string and would match it.
    const QString token = request.bearerToken();
    if (token.isEmpty())
        return {};
    for (const QJsonValue& user : state.data.value(u"users"_s).toArray()) {
        if (user.toObject().value(u"token"_s).toString() == token)
            return user.toObject();
    }
    return {};
}

using Handler = std::function<YLStandinReply(const YLStandinRequest&, YLStandinState&, const QJsonObject& user)>;

// Adapts a handler that wants the user to the two-argument form the server calls. The handler is
// moved into the returned lambda, so it lives as long as the registered route.
YLStandinServer::Handler signedIn(Handler handler)
{
    return [handler = std::move(handler)](const YLStandinRequest& request, YLStandinState& state) {
        const QJsonObject user = signedInUser(request, state);
        // A matched user holds at least its token, so an empty object can only mean that no user
        // was found.
        if (user.isEmpty())
            return YLStandinReply::envelope(401, u"not signed in"_s);
        return handler(request, state, user);
    };
}

// Returns an empty object for an unknown team. For a user with an id, roleIn then finds no role,
// so callers treat an unknown team like one the user is not in.
QJsonObject teamOf(const YLStandinState& state, const QString& teamID)
{
    for (const QJsonValue& team : state.data.value(u"teams"_s).toArray()) {
        if (team.toObject().value(u"id"_s).toString() == teamID)
            return team.toObject();
    }
    return {};
}

// Returns the user's role in the team, or an empty string for someone outside it. Ids pass through
// text on both sides, so numbers and strings may be mixed in the seeded data.
QString roleIn(const QJsonObject& team, const QJsonObject& user)
{
    const QString userID = text(user.value(u"id"_s));
    if (text(team.value(u"admin"_s)) == userID)
        return u"owner"_s;
    // The order decides when an id is in several lists: user 7 in both "members" and "observers"
    // is a "member". The owner was already settled above.
    const QList<std::pair<QString, QString>> lists{
        {u"members"_s, u"member"_s}, {u"observers"_s, u"observer"_s}, {u"guests"_s, u"guest"_s}};
    for (const auto& [key, role] : lists) {
        for (const QJsonValue& id : team.value(key).toArray()) {
            if (text(id) == userID)
                return role;
        }
    }
    return {};
}

// Gives the position rather than the object, because a caller that edits the app has to write it
// back to the same slot. -1 means no app has this id.
qsizetype appIndex(const QJsonArray& apps, const QString& appID)
{
    for (qsizetype i = 0; i < apps.size(); ++i) {
        if (apps[i].toObject().value(u"_id"_s).toString() == appID)
            return i;
    }
    return -1;
}

// An app or app set as the lists show it.
QJsonObject listedApp(const QJsonObject& app)
{
    QJsonObject listed;
    // Only these keys leave the state; an app's "groups", "pages" and "visibility" stay out of the
    // lists.
    for (const char* key : {"_id", "name", "teamID", "userID", "desc", "cover", "isAppSet", "index", "appSetID"}) {
        const QString name = QString::fromLatin1(key);
        // A key the app lacks is left out of the reply instead of being sent as null.
        if (app.contains(name))
            listed.insert(name, app.value(name));
    }
    return listed;
}

// The team's entries whose set is `setID` ("" for the top level), each set with its own children.
QJsonArray appTree(const QJsonArray& apps, const QString& teamID, const QString& setID, int depth = 0)
{
    QJsonArray tree;
    // Ends the recursion when a set leads back to itself. A top-level set without an "_id", for
    // example, would ask for the children of "", which is the top level again.
    if (depth > 16)
        return tree;
    for (const QJsonValue& value : apps) {
        const QJsonObject app = value.toObject();
        // A missing "appSetID" reads as "", so such an entry belongs to the top level. An entry
        // naming a set that is not in the tree shows up nowhere.
        if (app.value(u"teamID"_s).toString() != teamID || app.value(u"appSetID"_s).toString() != setID)
            continue;
        QJsonObject listed = listedApp(app);
        // Sets get "children" even when they are empty, while plain apps never have the key.
        if (app.value(u"isAppSet"_s).toBool())
            listed.insert(u"children"_s, appTree(apps, teamID, app.value(u"_id"_s).toString(), depth + 1));
        tree.append(listed);
    }
    return tree;
}

// The design module's tree: groups (with their sub-groups and pages) and the pages of the top level,
// seeded ones and those upload runs published.
QJsonArray moduleTree(const QJsonObject& app, const QJsonArray& published, const QJsonArray& groups,
                      const QString& groupID)
{
    // Nodes come out in a fixed order: groups, then the app's own pages, then the published ones.
    // The call handles one level, with `groupID` naming the group whose pages belong here and ""
    // standing for the top level.
    QJsonArray nodes;
    for (const QJsonValue& value : groups) {
        const QJsonObject group = value.toObject();
        const QString id = group.value(u"_id"_s).toString();
        const QString name = group.value(u"name"_s).toString();
        nodes.append(
            QJsonObject{{u"isGroup"_s, true},
                        {u"_id"_s, id},
                        {u"name"_s, name},
                        {u"teamID"_s, app.value(u"teamID"_s)},
                        {u"appName"_s, app.value(u"name"_s)},
                        {u"annotationNum"_s, 0},
                        {u"type"_s, u"group"_s},
                        {u"pinyinName"_s, name.toLower()},
                        {u"isCreate"_s, false},
                        {u"hidden"_s, false},
                        {u"children"_s, moduleTree(app, published, group.value(u"children"_s).toArray(), id)}});
    }
    // Pages form one flat list per app, so each level filters the whole list by group. A page
    // without "groupID" lands at the top level.
    for (const QJsonValue& value : app.value(u"pages"_s).toArray()) {
        const QJsonObject page = value.toObject();
        if (page.value(u"groupID"_s).toString() == groupID)
            nodes.append(QJsonObject{
                {u"isGroup"_s, false}, {u"_id"_s, page.value(u"_id"_s)}, {u"name"_s, page.value(u"name"_s)}});
    }
    for (const QJsonValue& value : published) {
        const QJsonObject page = value.toObject();
        // The published list spans all apps, so the app must match as well as the group. The app
        // ids are compared as JSON values, so a number does not equal a string of the same digits.
        if (page.value(u"appID"_s) == app.value(u"_id"_s) && page.value(u"specifiedID"_s).toString() == groupID)
            nodes.append(QJsonObject{
                {u"isGroup"_s, false}, {u"_id"_s, page.value(u"_id"_s)}, {u"name"_s, page.value(u"name"_s)}});
    }
    return nodes;
}

// Adds a group under the one with `parentID`; false when no group has that id.
bool addGroup(QJsonArray& groups, const QString& parentID, const QJsonObject& group)
{
    // Searches depth first and stops at the first match. `children` is a copy, so a branch without
    // the parent leaves `groups` untouched.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        QJsonObject node = groups[i].toObject();
        QJsonArray children = node.value(u"children"_s).toArray();
        if (node.value(u"_id"_s).toString() == parentID)
            children.append(group);
        else if (!addGroup(children, parentID, group))
            continue;
        // Each level on the way back stores its changed copy in its own parent, which carries the
        // new group up to the caller's array.
        node.insert(u"children"_s, children);
        groups[i] = node;
        return true;
    }
    return false;
}

// Uniqueness rests on the 64 random bits alone. The hex part is not padded, so the length of an id
// can vary.
QString newID(const QString& prefix)
{
    return prefix + QString::number(QRandomGenerator::system()->generate64(), 16);
}

// A small picture standing in for every avatar and cover.
QByteArray placeholderImage()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(64, 128, 200));
    QByteArray png;
    // The buffer writes straight into `png`, which therefore has to be declared first and outlive
    // it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to derive it from.
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

void addAll(YLStandinServer& server)
{
    server.addApiRoute(u"GET"_s, u"app/allAppAndAppSet/:teamID"_s,
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           const QString teamID = request.pathParams.value(u"teamID"_s);
                           if (roleIn(teamOf(state, teamID), user).isEmpty())
                               return YLStandinReply::envelope(902, u"no access to this team"_s);
                           const QJsonArray apps = state.data.value(u"apps"_s).toArray();
                           // The empty set id starts the tree at the top level; appTree descends
                           // into the sets from there.
                           return YLStandinReply::ok(QJsonObject{{u"apps"_s, appTree(apps, teamID, QString())}});
                       }));

    server.addApiRoute(u"GET"_s, u"app/allAppSet/:teamID"_s,
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           const QString teamID = request.pathParams.value(u"teamID"_s);
                           if (roleIn(teamOf(state, teamID), user).isEmpty())
                               return YLStandinReply::envelope(902, u"no access to this team"_s);
                           QJsonArray sets;
                           // A flat list: sets nested in other sets appear beside the top-level
                           // ones, without "children".
                           for (const QJsonValue& value : state.data.value(u"apps"_s).toArray()) {
                               const QJsonObject app = value.toObject();
                               if (app.value(u"teamID"_s).toString() == teamID && app.value(u"isAppSet"_s).toBool())
                                   sets.append(listedApp(app));
                           }
                           return YLStandinReply::ok(sets);
                       }));

    server.addApiRoute(u"GET"_s, u"app/module/:appID/design"_s,
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           const QJsonArray apps = state.data.value(u"apps"_s).toArray();
                           const qsizetype index = appIndex(apps, request.pathParams.value(u"appID"_s));
                           // The app is looked up before the role, since its "teamID" is what
                           // tells which team to check.
                           if (index < 0)
                               return YLStandinReply::envelope(901, u"no such app"_s);
                           const QJsonObject app = apps[index].toObject();
                           if (roleIn(teamOf(state, app.value(u"teamID"_s).toString()), user).isEmpty())
                               return YLStandinReply::envelope(415, u"no access to this app"_s);
                           return YLStandinReply::ok(
                               QJsonObject{{u"pages"_s, moduleTree(app, state.data.value(u"designPages"_s).toArray(),
                                                                   app.value(u"groups"_s).toArray(), QString())}});
                       }));

    // The user's rights in an app: 901 for an app that is gone, 415 outside its team, 411 for a
    // team's observers and guests.
    server.addApiRoute(u"GET"_s, u"app/info/:appID"_s,
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           const QJsonArray apps = state.data.value(u"apps"_s).toArray();
                           const qsizetype index = appIndex(apps, request.pathParams.value(u"appID"_s));
                           if (index < 0)
                               return YLStandinReply::envelope(901, u"no such app"_s);
                           const QJsonObject app = apps[index].toObject();
                           const QString role = roleIn(teamOf(state, app.value(u"teamID"_s).toString()), user);
                           if (role.isEmpty())
                               return YLStandinReply::envelope(415, u"no access to this app"_s);
                           // An empty role has been answered above, so what passes this test is an
                           // owner or a member.
                           if (role == "observer"_L1 || role == "guest"_L1)
                               return YLStandinReply::envelope(411, u"no upload right in this app"_s);
                           return YLStandinReply::ok(listedApp(app));
                       }));

    server.addApiRoute(u"PUT"_s, u"app"_s,
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           const QJsonObject body = request.json().toObject();
                           // Trimming comes before the empty check, so a name made only of spaces
                           // is refused.
                           const QString name = body.value(u"name"_s).toString().trimmed();
                           const QString teamID = body.value(u"teamID"_s).toString();
                           const QString appSetID = body.value(u"appSetID"_s).toString();
                           const QJsonObject team = teamOf(state, teamID);
                           const QString role = roleIn(team, user);
                           // An empty role fails this test too, which covers users outside the
                           // team and unknown teams.
                           if (role != "owner"_L1 && role != "member"_L1)
                               return YLStandinReply::envelope(1, u"you cannot create apps in this team"_s);
                           if (name.isEmpty())
                               return YLStandinReply::envelope(1, u"the app needs a name"_s);
                           QJsonArray apps = state.data.value(u"apps"_s).toArray();
                           int count = 0;
                           int index = 0;
                           // An empty "appSetID" means the top level, which needs no matching set.
                           bool setFound = appSetID.isEmpty();
                           for (const QJsonValue& value : apps) {
                               const QJsonObject app = value.toObject();
                               if (app.value(u"teamID"_s).toString() != teamID)
                                   continue;
                               // The plan's limit counts apps across the whole team, in whichever
                               // set they are; sets themselves do not count.
                               if (!app.value(u"isAppSet"_s).toBool())
                                   ++count;
                               // The new app goes after its siblings, apps and sets alike: indexes
                               // 0 and 3 give 4, and an empty set gives 0.
                               if (app.value(u"appSetID"_s).toString() == appSetID)
                                   index = std::max(index, app.value(u"index"_s).toInt() + 1);
                               // Entries of other teams were skipped above, so a set of another
                               // team counts as not found.
                               if (app.value(u"isAppSet"_s).toBool() && app.value(u"_id"_s).toString() == appSetID)
                                   setFound = true;
                           }
                           if (!setFound)
                               return YLStandinReply::envelope(1, u"no such app set"_s);
                           const QJsonValue limit = team.value(u"license"_s).toObject().value(u"appNumberLimit"_s);
                           // Without a numeric limit, creation is unrestricted. With a limit of 3,
                           // a team holding 2 apps may add one, and a team holding 3 gets 402.
                           if (limit.isDouble() && count >= limit.toInt())
                               return YLStandinReply::envelope(402, u"the team's plan allows no more apps"_s);
                           // If the body has no "visibility", the value is undefined and
                           // QJsonObject leaves the key out.
                           const QJsonObject app{
                               {u"_id"_s, newID(u"app-"_s)}, {u"name"_s, name},
                               {u"teamID"_s, teamID},        {u"userID"_s, text(user.value(u"id"_s))},
                               {u"desc"_s, QString()},       {u"cover"_s, QString()},
                               {u"isAppSet"_s, false},       {u"index"_s, index},
                               {u"appSetID"_s, appSetID},    {u"visibility"_s, body.value(u"visibility"_s)},
                               {u"groups"_s, QJsonArray()},  {u"pages"_s, QJsonArray()}};
                           apps.append(app);
                           // `apps` is a copy, so the new app exists for later requests only once
                           // it is inserted here.
                           state.data.insert(u"apps"_s, apps);
                           return YLStandinReply::ok(listedApp(app));
                       }));

    // A group made in the pickers; the upload run's groups (module "design") are answered elsewhere.
    server.addApiRoute(
        u"PUT"_s, u"group"_s,
        signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
            const QJsonObject body = request.json().toObject();
            // This test comes before any lookup, so a "design" request is passed on without
            // changing the state or drawing an error from here.
            if (body.value(u"moduleID"_s).toString() == "design"_L1)
                return YLStandinReply::notAnswered();
            const QString name = body.value(u"name"_s).toString().trimmed();
            const QString appID = body.value(u"appID"_s).toString();
            QString parentID = body.value(u"parentID"_s).toString();
            QJsonArray apps = state.data.value(u"apps"_s).toArray();
            const qsizetype index = appIndex(apps, appID);
            if (index < 0)
                return YLStandinReply::envelope(901, u"no such app"_s);
            QJsonObject app = apps[index].toObject();
            const QString role = roleIn(teamOf(state, app.value(u"teamID"_s).toString()), user);
            if (role != "owner"_L1 && role != "member"_L1)
                return YLStandinReply::envelope(1, u"you cannot create groups in this app"_s);
            if (name.isEmpty())
                return YLStandinReply::envelope(1, u"the group needs a name"_s);
            const QJsonObject group{{u"_id"_s, newID(u"group-"_s)}, {u"name"_s, name}, {u"children"_s, QJsonArray()}};
            QJsonArray groups = app.value(u"groups"_s).toArray();
            // Both an empty parent and "root" mean the app's top level; any other id is searched
            // through all nested groups.
            if (parentID.isEmpty() || parentID == "root"_L1)
                groups.append(group);
            else if (!addGroup(groups, parentID, group))
                return YLStandinReply::envelope(1, u"no such parent group"_s);
            // The change travels back through three copies: groups into the app, the app into its
            // slot, the array into the state. Leaving out one of them would drop the group
            // although the reply reports success.
            app.insert(u"groups"_s, groups);
            apps[index] = app;
            state.data.insert(u"apps"_s, apps);
            return YLStandinReply::ok(QJsonObject{
                {u"_id"_s, group.value(u"_id"_s)}, {u"name"_s, name}, {u"appID"_s, appID}, {u"parentID"_s, parentID}});
        }));

    // The source-file right follows the plan: 0 on a paid plan, 1 on a free one, 2 when it ran out.
    server.addApiRoute(
        u"GET"_s, u"doc/verifySketchUpload/:appID"_s,
        signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject&) {
            const QJsonArray apps = state.data.value(u"apps"_s).toArray();
            const qsizetype index = appIndex(apps, request.pathParams.value(u"appID"_s));
            if (index < 0)
                return YLStandinReply::envelope(901, u"no such app"_s);
            const QJsonObject license =
                teamOf(state, apps[index].toObject().value(u"teamID"_s).toString()).value(u"license"_s).toObject();
            // Expiry is tested first, so an expired free plan yields 2, not 1. A team without a
            // license, or with any "payment" other than "free", yields 0.
            int verdict = 0;
            if (license.value(u"expired"_s).toBool())
                verdict = 2;
            else if (license.value(u"payment"_s).toString() == "free"_L1)
                verdict = 1;
            return YLStandinReply::ok(QJsonObject{{u"state"_s, verdict}});
        }));

    // Replies with an empty object whatever the id, once the user is signed in.
    server.addApiRoute(u"POST"_s, u"plugin/page/getLastApp/:id"_s,
                       signedIn([](const YLStandinRequest&, YLStandinState&, const QJsonObject&) {
                           return YLStandinReply::ok(QJsonObject());
                       }));

    const YLStandinServer::Handler picture = [](const YLStandinRequest&, YLStandinState&) {
        // Encoded on the first request and reused for every later one, on both picture routes.
        static const QByteArray png = placeholderImage();
        return YLStandinReply::raw(200, png, "image/png");
    };
    // Registered without signedIn, so pictures load without a bearer token. The file name in the
    // path is not looked at.
    server.addRoute(u"GET"_s, u"/avatar/:file"_s, picture);
    server.addRoute(u"GET"_s, u"/cover/:file"_s, picture);
}

} // namespace YLStandinDesignWindowRoutes
