#include "YLStandinLibraryRoutes.h"
#include "YLBuildPaths.h"

#include "YLStandinLintRoutes.h"
#include "YLStandinServer.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace YLStandinLibraryRoutes {

namespace {

// The keys a detail carries for its groups, whether or not the library has such groups.
const QStringList kResourceTypes = {u"color"_s, u"fontStyle"_s, u"layerStyle"_s, u"component"_s, u"icon"_s, u"image"_s};
// The types an upload may fill. "icon" and "image" appear in a detail but are refused by
// sketchAddResources.
const QStringList kSketchTypes = {u"component"_s, u"color"_s, u"fontStyle"_s, u"layerStyle"_s};

// Lets ids held as numbers or as strings be compared: 42 and "42" both give "42". A fraction is
// cut off, and a missing value, null or a boolean gives an empty string.
QString text(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toString();
}

// 32 hex digits without braces or dashes. It holds no comma, which matters because group paths
// join ids with commas.
QString newID()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// The quoted T and Z are literal text; the Z holds because the time is taken in UTC.
QString isoNow()
{
    return QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s);
}

QJsonObject signedInUser(const YLStandinRequest& request, const YLStandinState& state)
{
    const QString token = request.bearerToken();
    // A user without a "token" field reads as having an empty one, so without this return a
    // request with no token would match that user.
    if (token.isEmpty())
        return {};
    for (const QJsonValue& user : state.data.value(u"users"_s).toArray()) {
        if (user.toObject().value(u"token"_s).toString() == token)
            return user.toObject();
    }
    return {};
}

// An unknown team gives an empty object, which roleIn() turns into no role; callers thus answer it
// the same way as a team the user is not in.
QJsonObject teamWithID(const YLStandinState& state, const QString& teamID)
{
    for (const QJsonValue& team : state.data.value(u"teams"_s).toArray()) {
        if (team.toObject().value(u"id"_s).toString() == teamID)
            return team.toObject();
    }
    return {};
}

// "owner", "member", "guest" or "observer"; empty when the user is not in the team.
QString roleIn(const QJsonObject& team, const QString& userID)
{
    if (team.isEmpty())
        return {};
    // Checked before the lists, so an admin who is also listed as a member or guest is still
    // "owner".
    if (text(team.value(u"admin"_s)) == userID)
        return u"owner"_s;
    // Searched in this order and the first match wins: a user in both "members" and "guests" is a
    // "member".
    const std::pair<const char*, const char*> kinds[] = {
        {"members", "member"}, {"guests", "guest"}, {"observers", "observer"}};
    for (const auto& [key, role] : kinds) {
        for (const QJsonValue& member : team.value(QLatin1String(key)).toArray()) {
            if (text(member) == userID)
                return QLatin1String(role);
        }
    }
    return {};
}

// Guests and observers may look but not change. An empty role gives false as well, so an unknown
// team needs no check of its own where this is used.
bool mayEdit(const QString& role)
{
    return role == u"owner"_s || role == u"member"_s;
}

// Accepts either id, since a stored library may carry "_id" without "libID". Returns the first
// match, or -1; the index holds only until the array changes.
int libraryIndex(const YLStandinState& state, const QString& libID)
{
    const QJsonArray libraries = state.data.value(u"libraries"_s).toArray();
    for (int i = 0; i < libraries.size(); ++i) {
        const QJsonObject library = libraries.at(i).toObject();
        if (library.value(u"libID"_s).toString() == libID || library.value(u"_id"_s).toString() == libID)
            return i;
    }
    return -1;
}

// A negative index appends; otherwise the library at `index` is replaced, so the index must come
// from the current array. The final insert is what changes the state, as `libraries` is a copy.
void storeLibrary(YLStandinState& state, int index, const QJsonObject& library)
{
    QJsonArray libraries = state.data.value(u"libraries"_s).toArray();
    if (index < 0)
        libraries.append(library);
    else
        libraries[index] = library;
    state.data.insert(u"libraries"_s, libraries);
}

// A library as the team's list shows it.
QJsonObject listEntry(const QJsonObject& library, bool editable)
{
    // Just these fields leave the server: "groups" and "sketchFixture", for example, stay inside.
    // A field the library lacks is left out, not sent as null.
    QJsonObject entry;
    for (const QString& key :
         {u"_id"_s, u"name"_s, u"libID"_s, u"fileId"_s, u"fileName"_s, u"coverUrl"_s, u"fileUrl"_s, u"version"_s,
          u"updateUser"_s, u"updateUserName"_s, u"fileUpdateTime"_s, u"fileSize"_s, u"libType"_s, u"teamID"_s}) {
        if (library.contains(key))
            entry.insert(key, library.value(key));
    }
    // A library stored with "_id" alone still gets a "libID", which clients can send back because
    // libraryIndex() matches both.
    if (!entry.contains(u"libID"_s))
        entry.insert(u"libID"_s, library.value(u"_id"_s));
    // Depends on the caller's role, so it is worked out for each reply and not taken from the
    // stored library.
    entry.insert(u"editable"_s, editable);
    return entry;
}

// The detail: the library's fields with its groups by type, parents before children.
QJsonObject detail(const QJsonObject& library, bool editable)
{
    QJsonObject payload = listEntry(library, editable);
    const QJsonObject groups = library.value(u"groups"_s).toObject();
    // Each type gets an array, empty when the library has no groups of it, so the key is present
    // in every detail.
    for (const QString& type : kResourceTypes)
        payload.insert(type, groups.value(type).toArray());
    payload.insert(u"hidden"_s, library.value(u"hidden"_s).toArray());
    return payload;
}

// Files resources into groups by their "path" (group names then the item's own name, joined by
// ","): missing groups are made, the type's items are replaced, and an item keeps the id it had
// under the same path.
QJsonArray groupResources(const QJsonArray& oldGroups, const QJsonArray& resources, const QString& libID,
                          const QString& type)
{
    // Has to be filled before the items are cleared below, since it is the only link from an
    // uploaded item to the id it had.
    QHash<QString, QString> oldItemIDs; // full path -> item id
    QJsonArray groups;
    for (const QJsonValue& value : oldGroups) {
        QJsonObject group = value.toObject();
        for (const QJsonValue& item : group.value(u"items"_s).toArray())
            oldItemIDs.insert(item.toObject().value(u"fullPath"_s).toString(),
                              item.toObject().value(u"_id"_s).toString());
        // The groups keep their ids and places even if no uploaded item lands in them; just their
        // items are dropped.
        group.insert(u"items"_s, QJsonArray());
        groups.append(group);
    }
    // The name alone is not enough: groups of the same name may stand under different parents, and
    // `path` tells them apart.
    auto findGroup = [&groups](const QString& name, const QString& path) {
        for (int i = 0; i < groups.size(); ++i) {
            const QJsonObject group = groups.at(i).toObject();
            if (group.value(u"name"_s).toString() == name && group.value(u"path"_s).toString() == path)
                return i;
        }
        return -1;
    };
    for (const QJsonValue& value : resources) {
        QJsonObject item = value.toObject();
        const QString fullPath = item.value(u"path"_s).toString();
        QStringList names = fullPath.split(u',');
        // "Buttons,Primary,Large" leaves the groups Buttons and Primary and the item Large.
        // split() gives at least one element even for an empty path, so there is something to
        // take.
        const QString itemName = names.takeLast();
        // A path without a group, such as "Large", goes into one fixed group at the top level; its
        // fullPath stays "Large".
        if (names.isEmpty())
            names.append(QString::fromUtf8("默认分组"));
        QString parentPath = u"ROOT"_s;
        int groupIndex = -1;
        // Walks down one level per name, making what is missing. If Buttons has id a1 and Primary
        // b2, Buttons is looked up under "ROOT" and Primary under "ROOT,a1", and parentPath ends
        // as "ROOT,a1,b2". New groups are appended on the way, so a new parent stands before its
        // new children.
        for (const QString& name : names) {
            groupIndex = findGroup(name, parentPath);
            if (groupIndex < 0) {
                // The size is read before the append, so "sort" is the new group's own index.
                groups.append(QJsonObject{{u"_id"_s, newID()},
                                          {u"name"_s, name},
                                          {u"path"_s, parentPath},
                                          {u"sort"_s, groups.size()},
                                          {u"items"_s, QJsonArray()},
                                          {u"desc"_s, QString()},
                                          {u"libID"_s, libID},
                                          {u"entityType"_s, type}});
                groupIndex = int(groups.size() - 1);
            }
            parentPath += u',' + groups.at(groupIndex).toObject().value(u"_id"_s).toString();
        }
        QJsonObject group = groups.at(groupIndex).toObject();
        QJsonArray items = group.value(u"items"_s).toArray();
        // The id is found by the full path of names, so an item that was renamed or moved to
        // another group gets a new one.
        item.insert(u"_id"_s, oldItemIDs.value(fullPath, newID()));
        item.insert(u"name"_s, itemName);
        // "path" changes its meaning here: it arrives as names and is stored as group ids. The
        // names are kept in "fullPath", which the next upload needs to find the item's id again.
        item.insert(u"path"_s, parentPath);
        item.insert(u"fullPath"_s, fullPath);
        item.insert(u"collectionID"_s, group.value(u"_id"_s));
        item.insert(u"libID"_s, libID);
        // The number of items already in the group, so "sort" follows the order of the upload.
        item.insert(u"sort"_s, items.size());
        item.insert(u"updatedAt"_s, isoNow());
        // Filled in only when missing, so a value that was uploaded is kept.
        if (!item.contains(u"variableName"_s))
            item.insert(u"variableName"_s, QString());
        if (!item.contains(u"desc"_s))
            item.insert(u"desc"_s, QString());
        items.append(item);
        // Items and group are copies, so the items go back into the group and the group into the
        // array; otherwise the next resource would not see this one.
        group.insert(u"items"_s, items);
        groups[groupIndex] = group;
    }
    return groups;
}

using Handler = std::function<YLStandinReply(const YLStandinRequest&, YLStandinState&, const QJsonObject& user)>;

// Turns a handler that needs a user into one the server can register. The user is looked up anew
// on each request, and the wrapped handler does not run without one.
YLStandinServer::Handler signedIn(Handler handler)
{
    return [handler = std::move(handler)](const YLStandinRequest& request, YLStandinState& state) {
        const QJsonObject user = signedInUser(request, state);
        if (user.isEmpty())
            return YLStandinReply::envelope(401, u"not signed in"_s);
        return handler(request, state, user);
    };
}

// Goes through text() like the ids in a team's lists, so that roleIn() can compare them.
QString userID(const QJsonObject& user)
{
    return text(user.value(u"id"_s));
}

// The library and the caller's role in its team; a reply when the caller may not see it.
std::optional<YLStandinReply> findLibrary(const YLStandinRequest& request, const YLStandinState& state,
                                          const QJsonObject& user, int* index, QString* role)
{
    *index = libraryIndex(state, request.pathParams.value(u"libID"_s));
    // The library comes first because it names the team the role depends on; an unknown id is
    // therefore 404 and not 902.
    if (*index < 0)
        return YLStandinReply::envelope(404, u"no such library"_s);
    const QJsonObject library = state.data.value(u"libraries"_s).toArray().at(*index).toObject();
    *role = roleIn(teamWithID(state, library.value(u"teamID"_s).toString()), userID(user));
    // Any role will do here, even "observer", so handlers that change a library must check
    // mayEdit() themselves. `index` and `role` are meant for use only when no reply comes back.
    if (role->isEmpty())
        return YLStandinReply::envelope(902, u"no access to this team"_s);
    return std::nullopt;
}

// A small square PNG whose colour follows the name, for avatars and covers.
QByteArray placeholderImage(const QString& name)
{
    // The digest just spreads names over colours: its first three bytes become red, green and
    // blue, so the same name gives the same image each time.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
    QImage image(64, 64, QImage::Format_ARGB32);
    // char may be signed, and a negative value would be out of QColor's range; the cast keeps each
    // part within 0 to 255.
    image.fill(QColor(quint8(digest.at(0)), quint8(digest.at(1)), quint8(digest.at(2))));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

// The handlers keep nothing between requests; what lasts is in the state. In their replies 401
// means not signed in, 902 no role in the team, 412 a role that may not make changes, 404 an
// unknown library and 400 unusable input.
void addAll(YLStandinServer& server)
{
    // A library's file: the document the seed names for it, read from the repository's fixtures.
    server.addRoute(u"GET"_s, u"/files/libraries/:file"_s, [](const YLStandinRequest& request, YLStandinState& state) {
        for (const QJsonValue& value : state.data.value(u"libraries"_s).toArray()) {
            const QJsonObject library = value.toObject();
            const QString fixture = library.value(u"sketchFixture"_s).toString();
            // The whole request path is compared with the stored "fileUrl". A library without a
            // fixture is passed over, so its file can still be found through the fallback after
            // the loop.
            if (library.value(u"fileUrl"_s).toString() != request.path || fixture.isEmpty())
                continue;
            QFile file(QDir(QStringLiteral(YL_STANDIN_FIXTURES_DIR)).filePath(QDir::cleanPath(fixture)));
            // The fixture has to be a bare file name: one with a '/' gets the same 404 as a file
            // that cannot be opened.
            if (fixture.contains(u'/') || !file.open(QIODevice::ReadOnly))
                return YLStandinReply::raw(404, "not found");
            return YLStandinReply::raw(200, file.readAll(), "application/octet-stream");
        }
        // Files uploaded to the service are served by their keys.
        return YLStandinReply::notAnswered();
    });
    // No file is looked up: whatever name is asked for under these folders gets an image, coloured
    // by its whole path.
    for (const QString& folder : {u"avatar"_s, u"cover"_s}) {
        server.addRoute(u"GET"_s, u"/%1/:file"_s.arg(folder), [](const YLStandinRequest& request, YLStandinState&) {
            return YLStandinReply::raw(200, placeholderImage(request.path), "image/png");
        });
    }
    server.addApiRoute(u"GET"_s, u"qv/lib/teamSketchLibs/:teamID"_s,
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           const QString teamID = request.pathParams.value(u"teamID"_s);
                           const QString role = roleIn(teamWithID(state, teamID), userID(user));
                           if (role.isEmpty())
                               return YLStandinReply::envelope(902, u"no access to this team"_s);
                           QJsonArray list;
                           for (const QJsonValue& value : state.data.value(u"libraries"_s).toArray()) {
                               const QJsonObject library = value.toObject();
                               // Only sketch libraries are listed; asset libraries of the same
                               // team are left out. Guests and observers get the list too, with
                               // "editable" false.
                               if (library.value(u"teamID"_s).toString() == teamID &&
                                   library.value(u"libType"_s).toInt() == 1)
                                   list.append(listEntry(library, mayEdit(role)));
                           }
                           return YLStandinReply::ok(list);
                       }));

    // One detail for every library: the lint's reference libraries are read from their documents.
    server.addApiRoute(
        u"GET"_s, u"qv/lib/single/new/:libID"_s, [](const YLStandinRequest& request, YLStandinState& state) {
            // Looked up before sign-in because the library decides who answers: one with a
            // "lintFixture" goes to the lint routes. An unknown id leaves `seeded` empty and goes
            // on below, where it ends as 401 or 404.
            const int found = libraryIndex(state, request.pathParams.value(u"libID"_s));
            const QJsonObject seeded =
                found < 0 ? QJsonObject() : state.data.value(u"libraries"_s).toArray().at(found).toObject();
            if (seeded.contains(u"lintFixture"_s))
                return YLStandinLintRoutes::referenceLibraryDetail(request, state, seeded);
            // The wrapper is built and called at once, so sign-in applies to this branch alone.
            return signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                int index = -1;
                QString role;
                if (auto refused = findLibrary(request, state, user, &index, &role))
                    return *refused;
                const QJsonObject library = state.data.value(u"libraries"_s).toArray().at(index).toObject();
                return YLStandinReply::ok(detail(library, mayEdit(role)));
            })(request, state);
        });

    // Creates a library: a sketch library (libType 1) from an upload, or an empty asset library.
    server.addApiRoute(u"PUT"_s, u"qv"_s,
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           const QJsonObject body = request.json().toObject();
                           const QString teamID = body.value(u"teamID"_s).toString();
                           const QString name = body.value(u"name"_s).toString();
                           // A body that is not a JSON object reads as an empty one and so ends
                           // here as well.
                           if (teamID.isEmpty() || name.isEmpty())
                               return YLStandinReply::envelope(400, u"teamID and name are required"_s);
                           const QString role = roleIn(teamWithID(state, teamID), userID(user));
                           if (!mayEdit(role))
                               return YLStandinReply::envelope(412, u"no right to create libraries"_s);
                           // Starts from the whole body, so fields this code does not know are
                           // stored too. The inserts have to follow it: they overwrite whatever
                           // the client sent as id, version, updater or groups.
                           QJsonObject library = body;
                           const QString id = newID();
                           library.insert(u"_id"_s, id);
                           library.insert(u"libID"_s, id);
                           library.insert(u"version"_s, u"1.0.0"_s);
                           library.insert(u"fileName"_s, name);
                           library.insert(u"updateUser"_s, userID(user));
                           library.insert(u"updateUserName"_s, user.value(u"name"_s));
                           library.insert(u"fileUpdateTime"_s, isoNow());
                           library.insert(u"groups"_s, QJsonObject());
                           storeLibrary(state, -1, library);
                           return YLStandinReply::ok(listEntry(library, true));
                       }));

    server.addApiRoute(
        u"PUT"_s, u"qv/lib/:libID/sketch"_s,
        signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
            int index = -1;
            QString role;
            if (auto refused = findLibrary(request, state, user, &index, &role))
                return *refused;
            if (!mayEdit(role))
                return YLStandinReply::envelope(412, u"no right to change this library"_s);
            QJsonObject library = state.data.value(u"libraries"_s).toArray().at(index).toObject();
            const QJsonObject body = request.json().toObject();
            // Just the file's fields can change here; name, team, version and groups stay as
            // stored, and so does a listed field the body leaves out.
            for (const QString& key : {u"fileId"_s, u"fileName"_s, u"fileUrl"_s, u"coverUrl"_s, u"fileSize"_s}) {
                if (body.contains(key))
                    library.insert(key, body.value(key));
            }
            library.insert(u"updateUser"_s, userID(user));
            library.insert(u"updateUserName"_s, user.value(u"name"_s));
            library.insert(u"fileUpdateTime"_s, isoNow());
            storeLibrary(state, index, library);
            return YLStandinReply::ok(listEntry(library, true));
        }));

    server.addApiRoute(u"DELETE"_s, u"qv/:libID"_s,
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           int index = -1;
                           QString role;
                           if (auto refused = findLibrary(request, state, user, &index, &role))
                               return *refused;
                           if (!mayEdit(role))
                               return YLStandinReply::envelope(412, u"no right to delete this library"_s);
                           QJsonArray libraries = state.data.value(u"libraries"_s).toArray();
                           libraries.removeAt(index);
                           // removeAt() worked on a copy; this insert is what deletes the library
                           // from the state.
                           state.data.insert(u"libraries"_s, libraries);
                           return YLStandinReply::ok();
                       }));

    server.addApiRoute(u"POST"_s, u"qv/lib/:libID/sketchAddResources/:type"_s,
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           int index = -1;
                           QString role;
                           if (auto refused = findLibrary(request, state, user, &index, &role))
                               return *refused;
                           if (!mayEdit(role))
                               return YLStandinReply::envelope(412, u"no right to change this library"_s);
                           const QString type = request.pathParams.value(u"type"_s);
                           // The type becomes a key in the library's groups, so an unknown one is
                           // stopped before it is stored.
                           if (!kSketchTypes.contains(type))
                               return YLStandinReply::envelope(400, u"unknown resource type"_s);
                           const QJsonObject body = request.json().toObject();
                           // An empty array is accepted and clears the type's items while its
                           // groups remain. A missing one is refused, so that a malformed body
                           // does not do the same.
                           if (!body.value(u"resources"_s).isArray())
                               return YLStandinReply::envelope(400, u"resources are required"_s);
                           QJsonObject library = state.data.value(u"libraries"_s).toArray().at(index).toObject();
                           const QString libID = library.value(u"libID"_s).toString();
                           QJsonObject groups = library.value(u"groups"_s).toObject();
                           // Replaces this type's groups alone; those of the other types go back
                           // unchanged.
                           groups.insert(type, groupResources(groups.value(type).toArray(),
                                                              body.value(u"resources"_s).toArray(), libID, type));
                           library.insert(u"groups"_s, groups);
                           // Without a version in the body the stored one stays. A version sent as
                           // a number reads as empty here and is passed over as well.
                           if (!body.value(u"version"_s).toString().isEmpty())
                               library.insert(u"version"_s, body.value(u"version"_s));
                           storeLibrary(state, index, library);
                           return YLStandinReply::ok();
                       }));
}

} // namespace YLStandinLibraryRoutes
