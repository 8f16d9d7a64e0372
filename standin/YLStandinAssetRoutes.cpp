/*
 * Serves the asset library endpoints from JSON state: groups of assets, the resources in them, and
 * uploaded files. Routes that change a library are wrapped by changing(), which checks the caller,
 * gives the handler a working copy and writes it back only after a successful reply, so a handler
 * can return an error at any point without leaving half a change. Groups are a flat array per
 * type; the tree lies in each group's "path", the comma-separated ids from ROOT down to its
 * parent, and "sort" orders siblings. Uploads go to the file store instead and need only a
 * signed-in user.
 */
#include "YLStandinAssetRoutes.h"

#include "YLStandinServer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace YLStandinAssetRoutes {

namespace {

// These names are both the accepted :module values and the keys of a library's "groups" object.
// The move route tries them one after another, so a type missing here could not be moved.
const QStringList kTypes = {u"color"_s, u"fontStyle"_s, u"layerStyle"_s, u"component"_s, u"icon"_s, u"image"_s};

// Ids may be stored as numbers or as strings; both come out as the same text, so 7 equals "7".
// Going through qint64 keeps large ids whole, where QString::number() on a double would shorten
// 1234567 to "1.23457e+06".
QString text(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toString();
}

QString newID()
{
    // Id128 is 32 hex digits without braces or hyphens. It has no comma either, which matters
    // because group ids are joined with commas in "path".
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString isoNow()
{
    // The "Z" is literal text in the format, so the time has to be taken in UTC for it to be true.
    return QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s);
}

QJsonObject signedInUser(const YLStandinRequest& request, const YLStandinState& state)
{
    const QString token = request.bearerToken();
    // Without this test a missing token would match the first user stored without one, since both
    // read as an empty string.
    if (token.isEmpty())
        return {};
    for (const QJsonValue& user : state.data.value(u"users"_s).toArray()) {
        if (user.toObject().value(u"token"_s).toString() == token)
            return user.toObject();
    }
    // An empty object stands for "nobody"; callers test isEmpty() before using the id.
    return {};
}

// Whether the user may change the team's libraries: its admin and members may, guests and
// observers may not.
bool mayEdit(const YLStandinState& state, const QString& teamID, const QString& userID)
{
    for (const QJsonValue& value : state.data.value(u"teams"_s).toArray()) {
        const QJsonObject team = value.toObject();
        if (team.value(u"id"_s).toString() != teamID)
            continue;
        // The admin is tested apart from the members, so an admin need not be listed among them.
        // Both sides go through text(), as the stored id may be a number.
        if (text(team.value(u"admin"_s)) == userID)
            return true;
        for (const QJsonValue& member : team.value(u"members"_s).toArray()) {
            if (text(member) == userID)
                return true;
        }
    }
    return false;
}

// A library being changed: its place in the state and its groups of one type.
struct Target
{
    // -1 until the library is found; afterwards the place to which the changed library is written
    // back.
    int index = -1;
    QJsonObject library;
    // Empty on a route without :module, such as the move route.
    QString type;
    // A copy. Edits here reach the state only through the write-back in changing().
    QJsonArray groups;
};

using Handler = std::function<YLStandinReply(const YLStandinRequest&, YLStandinState&, Target&)>;

// Finds the library and checks the caller's right to change it before the handler runs; the
// handler's changes to the target are stored when it answers with code 0.
YLStandinServer::Handler changing(bool needsType, Handler handler)
{
    return [needsType, handler = std::move(handler)](const YLStandinRequest& request, YLStandinState& state) {
        // The checks run from caller to library to right to type, and the first that fails decides
        // the answer: 401, 404, 412 or 400.
        const QJsonObject user = signedInUser(request, state);
        if (user.isEmpty())
            return YLStandinReply::envelope(401, u"not signed in"_s);
        Target target;
        const QString libID = request.pathParams.value(u"libID"_s);
        const QJsonArray libraries = state.data.value(u"libraries"_s).toArray();
        for (int i = 0; i < libraries.size(); ++i) {
            const QJsonObject library = libraries.at(i).toObject();
            if (library.value(u"_id"_s).toString() == libID) {
                target.index = i;
                target.library = library;
            }
        }
        if (target.index < 0)
            return YLStandinReply::envelope(404, u"no such library"_s);
        if (!mayEdit(state, target.library.value(u"teamID"_s).toString(), text(user.value(u"id"_s))))
            return YLStandinReply::envelope(412, u"no right to change this library"_s);
        // A route without :module gets an empty type here and so an empty groups array; its
        // handler has to work on target.library itself.
        target.type = request.pathParams.value(u"module"_s);
        if (needsType && !kTypes.contains(target.type))
            return YLStandinReply::envelope(400, u"unknown asset type"_s);
        target.groups = target.library.value(u"groups"_s).toObject().value(target.type).toArray();
        const YLStandinReply reply = handler(request, state, target);
        // Success takes both an HTTP status of 200 and a code of 0 in the body. The default of -1
        // makes a body without a numeric code count as a failure, so nothing is stored for it.
        if (reply.status == 200 && QJsonDocument::fromJson(reply.body).object().value(u"code"_s).toInt(-1) == 0) {
            // Taken from the target after the handler ran, so groups that the handler put into the
            // library itself are kept.
            QJsonObject groups = target.library.value(u"groups"_s).toObject();
            // With no type there is nothing to merge, and inserting would add a group list under
            // an empty key.
            if (!target.type.isEmpty())
                groups.insert(target.type, target.groups);
            target.library.insert(u"groups"_s, groups);
            // Read again because the handler had the state too. The index dates from before the
            // call, so a handler must not add, remove or reorder libraries.
            QJsonArray all = state.data.value(u"libraries"_s).toArray();
            all[target.index] = target.library;
            state.data.insert(u"libraries"_s, all);
        }
        return reply;
    };
}

// Gives the place of the first group with that id, or -1, which callers must test before they
// index the array.
int groupIndex(const QJsonArray& groups, const QString& id)
{
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).toObject().value(u"_id"_s).toString() == id)
            return i;
    }
    return -1;
}

QString parentOf(const QJsonObject& group)
{
    // The last part of the path is the parent: "ROOT,a,b" gives "b", and a top-level group with
    // the path "ROOT" gives "ROOT".
    return group.value(u"path"_s).toString().section(u',', -1);
}

// Renumbers the siblings under `parent` 0..n-1 in their current order, with `first` (if any) placed
// at position `at`.
void renumber(QJsonArray& groups, const QString& parent, const QString& moved, int at)
{
    // Holds indexes into `groups`, not copies: only the "sort" values change, and the array keeps
    // its order.
    QList<int> siblings;
    for (int i = 0; i < groups.size(); ++i) {
        const QJsonObject group = groups.at(i).toObject();
        if (parentOf(group) == parent && group.value(u"_id"_s).toString() != moved)
            siblings.append(i);
    }
    // Stable, so siblings with equal "sort" values keep their array order instead of swapping at
    // random.
    std::stable_sort(siblings.begin(), siblings.end(), [&groups](int a, int b) {
        return groups.at(a).toObject().value(u"sort"_s).toInt() < groups.at(b).toObject().value(u"sort"_s).toInt();
    });
    const int movedIndex = groupIndex(groups, moved);
    // With A, B, C at 0, 1, 2, moving C to 1 leaves [A, B], inserts C between them and gives A 0,
    // C 1, B 2. A position beyond the end is clamped to the end and a negative one to the front.
    // The moved group's path is not checked here, so the caller must have set it to the new parent
    // first. An empty id normally finds no group, and the siblings are only renumbered.
    if (movedIndex >= 0)
        siblings.insert(qBound(0, at, int(siblings.size())), movedIndex);
    for (int sort = 0; sort < siblings.size(); ++sort) {
        // Array elements are copies once converted to objects, so the changed group has to be put
        // back.
        QJsonObject group = groups.at(siblings.at(sort)).toObject();
        group.insert(u"sort"_s, sort);
        groups[siblings.at(sort)] = group;
    }
}

// Groups come back parents first, so a reader that builds the tree in one pass keeps them all.
QJsonArray parentsFirst(const QJsonArray& groups)
{
    QJsonArray ordered;
    QStringList placed{u"ROOT"_s};
    QJsonArray rest = groups;
    // Each pass places the groups whose parent is already placed. For [c under b, b under a, a
    // under ROOT] the first pass places a, the second b and the third c.
    while (!rest.isEmpty()) {
        QJsonArray next;
        for (const QJsonValue& value : rest) {
            if (placed.contains(parentOf(value.toObject()))) {
                ordered.append(value);
                placed.append(value.toObject().value(u"_id"_s).toString());
            } else {
                next.append(value);
            }
        }
        // A pass that places nothing means the remaining parents are missing or form a loop;
        // without this exit the loop would never end.
        if (next.size() == rest.size())
            break; // orphans stay out
        rest = next;
    }
    return ordered;
}

// Base64 as the plug-in sends it, with or without a "data:…;base64," head and CRLF line breaks.
std::optional<QByteArray> decodedBase64(QString data)
{
    if (data.startsWith(u"data:"_s)) {
        const qsizetype comma = data.indexOf(u',');
        // A "data:" head without a comma has no payload to decode.
        if (comma < 0)
            return std::nullopt;
        data = data.mid(comma + 1);
    }
    QByteArray compact = data.toLatin1();
    // The strict decoding below refuses any character outside the alphabet, line breaks included,
    // so the CRLF pairs have to go first.
    compact.replace("\r\n", "");
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // Valid input that decodes to no bytes is refused as well, so no empty file is stored.
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

QByteArray contentTypeOf(const QString& type)
{
    if (type == u"png"_s)
        return "image/png";
    if (type == u"svg"_s)
        return "image/svg+xml";
    // This is also the answer for "skla", which the upload route accepts.
    return "application/octet-stream";
}

// The seeded component's files, for libraries that name them before anything was uploaded.
std::optional<YLStandinReply> seededAssetFile(const QString& name)
{
    if (name == u"button.skla"_s) {
        // One frame serves the background, the master and the instance, so all three are 120 by
        // 40, like the SVG below.
        const QJsonObject frame{
            {u"_class"_s, u"rect"_s}, {u"constrainProportions"_s, false}, {u"x"_s, 0}, {u"y"_s, 0}, {u"width"_s, 120},
            {u"height"_s, 40}};
        const QJsonObject fill{
            {u"_class"_s, u"fill"_s},
            {u"isEnabled"_s, true},
            {u"fillType"_s, 0},
            {u"color"_s,
             QJsonObject{
                 {u"_class"_s, u"color"_s}, {u"red"_s, 0.1}, {u"green"_s, 0.4}, {u"blue"_s, 0.9}, {u"alpha"_s, 1}}}};
        const QJsonObject style{
            {u"_class"_s, u"style"_s}, {u"fills"_s, QJsonArray{fill}}, {u"borders"_s, QJsonArray()}};
        const QJsonObject background{{u"_class"_s, u"rectangle"_s}, {u"do_objectID"_s, u"SEED-BUTTON-BG"_s},
                                     {u"name"_s, u"Background"_s},  {u"frame"_s, frame},
                                     {u"style"_s, style},           {u"isClosed"_s, true},
                                     {u"points"_s, QJsonArray()}};
        const QJsonObject master{{u"_class"_s, u"symbolMaster"_s},
                                 {u"do_objectID"_s, u"SEED-BUTTON-MASTER"_s},
                                 {u"symbolID"_s, u"SEED-BUTTON-SYMBOL"_s},
                                 {u"name"_s, u"Button"_s},
                                 {u"frame"_s, frame},
                                 {u"layers"_s, QJsonArray{background}}};
        // The instance finds its master through the symbol id, which is also the master's key
        // under "symbols" in the archive; the three must stay the same.
        const QJsonObject instance{{u"_class"_s, u"symbolInstance"_s},
                                   {u"do_objectID"_s, u"SEED-BUTTON-INSTANCE"_s},
                                   {u"symbolID"_s, u"SEED-BUTTON-SYMBOL"_s},
                                   {u"name"_s, u"Button"_s},
                                   {u"frame"_s, frame},
                                   {u"overrideValues"_s, QJsonArray()}};
        const QJsonObject archive{
            {u"_class"_s, u"MSArchiveHeader"_s},
            {u"version"_s, 146},
            {u"root"_s, QJsonObject{{u"layers"_s, QJsonArray{instance}},
                                    {u"symbols"_s, QJsonObject{{u"SEED-BUTTON-SYMBOL"_s, master}}}}}};
        return YLStandinReply::raw(200, QJsonDocument(archive).toJson(QJsonDocument::Compact), "application/json");
    }
    // The same button as in the archive: its fill of 0.1, 0.4, 0.9 times 255 is 26, 102, 230 after
    // rounding, which is #1a66e6.
    if (name == u"button.svg"_s)
        return YLStandinReply::raw(200,
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"40\">"
                                   "<rect width=\"120\" height=\"40\" fill=\"#1a66e6\"/></svg>",
                                   "image/svg+xml");
    if (name == u"button.png"_s) {
        // A 1 by 1 blue pixel.
        static const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNQSHv2HwAEMgJBmGiLzwAAAABJRU5ErkJggg==");
        return YLStandinReply::raw(200, png, "image/png");
    }
    // Other names have no seeded file, and the route turns this into "not answered".
    return std::nullopt;
}

} // namespace

// Offers the check that changing() makes to code that doesn't go through it. A request without a
// valid token is refused before the team is looked at.
bool callerMayEdit(const YLStandinRequest& request, const YLStandinState& state, const QString& teamID)
{
    const QJsonObject user = signedInUser(request, state);
    return !user.isEmpty() && mayEdit(state, teamID, text(user.value(u"id"_s)));
}

void addAll(YLStandinServer& server)
{
    // What the service stored wins; the seeded component's files answer otherwise.
    server.addRoute(u"GET"_s, u"/asset/:file"_s, [](const YLStandinRequest& request, YLStandinState& state) {
        // Stored keys have no leading slash: "/asset/x.png" is looked up as "asset/x.png", the
        // form the upload route writes. For a stored file this route steps aside.
        if (state.files.contains(request.path.mid(1)))
            return YLStandinReply::notAnswered();
        return seededAssetFile(request.pathParams.value(u"file"_s)).value_or(YLStandinReply::notAnswered());
    });

    // A new group goes first among its siblings.
    server.addApiRoute(u"PUT"_s, u"qv/lib/:libID/add/:module"_s,
                       changing(true, [](const YLStandinRequest& request, YLStandinState&, Target& target) {
                           const QJsonObject body = request.json().toObject();
                           const QString name = body.value(u"name"_s).toString();
                           // A name of nothing but spaces is refused, though an accepted name is
                           // stored untrimmed.
                           if (name.trimmed().isEmpty())
                               return YLStandinReply::envelope(400, u"name is required"_s);
                           const QString under = body.value(u"collectionID"_s).toString();
                           QString path = u"ROOT"_s;
                           // An empty collection id and the type's own name both mean the top
                           // level; any other value must be an existing group of this type.
                           if (!under.isEmpty() && under != target.type) {
                               const int parent = groupIndex(target.groups, under);
                               if (parent < 0)
                                   return YLStandinReply::envelope(404, u"no such group"_s);
                               const QJsonObject group = target.groups.at(parent).toObject();
                               // A child's path is its parent's path plus the parent's id: under b
                               // with the path "ROOT,a" it becomes "ROOT,a,b".
                               path = group.value(u"path"_s).toString() + u',' + under;
                           }
                           // The -1 is only a placeholder; the renumbering below gives the real
                           // position.
                           const QJsonObject group{{u"_id"_s, newID()},
                                                   {u"name"_s, name},
                                                   {u"path"_s, path},
                                                   {u"sort"_s, -1},
                                                   {u"items"_s, QJsonArray()},
                                                   {u"desc"_s, QString()},
                                                   {u"libID"_s, target.library.value(u"_id"_s)},
                                                   {u"entityType"_s, target.type}};
                           target.groups.append(group);
                           // Position 0 puts the new group first and shifts its siblings up by
                           // one. The group has to be in the array by now, because renumber()
                           // looks it up by id.
                           renumber(target.groups, path.section(u',', -1), group.value(u"_id"_s).toString(), 0);
                           // Read back from the array, since the local `group` still holds the
                           // placeholder "sort".
                           return YLStandinReply::ok(
                               target.groups.at(groupIndex(target.groups, group.value(u"_id"_s).toString())));
                       }));

    server.addApiRoute(u"POST"_s, u"qv/lib/:libID/update/:module/:collectionID"_s,
                       changing(true, [](const YLStandinRequest& request, YLStandinState&, Target& target) {
                           const int index = groupIndex(target.groups, request.pathParams.value(u"collectionID"_s));
                           if (index < 0)
                               return YLStandinReply::envelope(404, u"no such group"_s);
                           const QJsonObject body = request.json().toObject();
                           QJsonObject group = target.groups.at(index).toObject();
                           // Only the name and description can change here, and only when the body
                           // has the key, so a partial body leaves the other as it was. An empty
                           // value does overwrite.
                           if (body.contains(u"name"_s))
                               group.insert(u"name"_s, body.value(u"name"_s));
                           if (body.contains(u"desc"_s))
                               group.insert(u"desc"_s, body.value(u"desc"_s));
                           target.groups[index] = group;
                           return YLStandinReply::ok(group);
                       }));

    // Deleting a group takes its descendants with it.
    server.addApiRoute(u"DELETE"_s, u"qv/lib/:libID/remove/:module/:collectionID"_s,
                       changing(true, [](const YLStandinRequest& request, YLStandinState&, Target& target) {
                           const QString id = request.pathParams.value(u"collectionID"_s);
                           // Checked first so that an unknown id gets a 404 instead of a
                           // successful removal of nothing.
                           if (groupIndex(target.groups, id) < 0)
                               return YLStandinReply::envelope(404, u"no such group"_s);
                           QJsonArray kept;
                           for (const QJsonValue& value : target.groups) {
                               const QJsonObject group = value.toObject();
                               // The path is split so that whole ids are compared; a text search
                               // for "a1" would also hit "a12". Any group with the id among its
                               // ancestors goes, however deep. The siblings left behind keep their
                               // "sort" values, gaps included.
                               const QStringList line = group.value(u"path"_s).toString().split(u',');
                               if (group.value(u"_id"_s).toString() != id && !line.contains(id))
                                   kept.append(group);
                           }
                           target.groups = kept;
                           return YLStandinReply::ok();
                       }));

    // Moves a group of any type under a new parent path, at a position among its new siblings.
    server.addApiRoute(u"POST"_s, u"qv/lib/:libID/move/:groupID"_s,
                       changing(false, [](const YLStandinRequest& request, YLStandinState&, Target& target) {
                           const QString id = request.pathParams.value(u"groupID"_s);
                           // No type comes with this request, so the handler searches every type
                           // and edits the whole "groups" object instead of target.groups.
                           QJsonObject all = target.library.value(u"groups"_s).toObject();
                           for (const QString& type : kTypes) {
                               QJsonArray groups = all.value(type).toArray();
                               const int index = groupIndex(groups, id);
                               if (index < 0)
                                   continue;
                               const QJsonObject body = request.json().toObject();
                               const QString path = body.value(u"path"_s).toString();
                               const QString parent = path.section(u',', -1);
                               // The new path must start at ROOT and end in a group of the same
                               // type. It must not contain the moved group, which would otherwise
                               // become its own ancestor and be cut off from ROOT.
                               if (!path.startsWith(u"ROOT"_s) || path.split(u',').contains(id) ||
                                   (parent != u"ROOT"_s && groupIndex(groups, parent) < 0))
                                   return YLStandinReply::envelope(400, u"bad path"_s);
                               QJsonObject group = groups.at(index).toObject();
                               const QString oldParent = parentOf(group);
                               // Both lines end in the group's own id, as they are the path of its
                               // children before and after the move.
                               const QString oldLine = group.value(u"path"_s).toString() + u',' + id;
                               const QString newLine = path + u',' + id;
                               group.insert(u"path"_s, path);
                               groups[index] = group;
                               // Descendants follow their group.
                               for (int i = 0; i < groups.size(); ++i) {
                                   QJsonObject child = groups.at(i).toObject();
                                   const QString childPath = child.value(u"path"_s).toString();
                                   // Moving b from "ROOT,a" to "ROOT,c" turns "ROOT,a,b" into
                                   // "ROOT,c,b" for a child and "ROOT,a,b,d" into "ROOT,c,b,d"
                                   // deeper down. The added comma keeps "ROOT,a,b2" from matching.
                                   if (childPath == oldLine || childPath.startsWith(oldLine + u',')) {
                                       child.insert(u"path"_s, newLine + childPath.mid(oldLine.size()));
                                       groups[i] = child;
                                   }
                               }
                               // The old siblings close their gap first, then the new ones make
                               // room. When the parent stays the same, the second call alone
                               // settles the position. Both need the new path to be in `groups`
                               // already.
                               renumber(groups, oldParent, QString(), 0);
                               renumber(groups, parent, id, body.value(u"sort"_s).toInt());
                               // The move may leave a group ahead of its new parent in the array,
                               // so the order is restored here. Groups that ROOT does not reach
                               // are dropped by this.
                               all.insert(type, parentsFirst(groups));
                               // With an empty target.type, changing() stores the "groups" object
                               // set here as it is.
                               target.library.insert(u"groups"_s, all);
                               return YLStandinReply::ok();
                           }
                           return YLStandinReply::envelope(404, u"no such group"_s);
                       }));

    server.addApiRoute(u"PUT"_s, u"qv/lib/:libID/addResources/:module/:collectionID"_s,
                       changing(true, [](const YLStandinRequest& request, YLStandinState& state, Target& target) {
                           const int index = groupIndex(target.groups, request.pathParams.value(u"collectionID"_s));
                           if (index < 0)
                               return YLStandinReply::envelope(404, u"no such group"_s);
                           const QJsonValue data = request.json().toObject().value(u"data"_s);
                           // An empty array passes and adds nothing; the answer is then an empty
                           // list.
                           if (!data.isArray())
                               return YLStandinReply::envelope(400, u"data is required"_s);
                           QJsonObject group = target.groups.at(index).toObject();
                           QJsonArray items = group.value(u"items"_s).toArray();
                           QJsonArray added;
                           const QString user = text(signedInUser(request, state).value(u"id"_s));
                           for (const QJsonValue& value : data.toArray()) {
                               QJsonObject item = value.toObject();
                               // The server's keys are written over the item from the body, so
                               // values the caller sent for them do not survive.
                               item.insert(u"_id"_s, newID());
                               item.insert(u"collectionID"_s, group.value(u"_id"_s));
                               item.insert(u"libID"_s, target.library.value(u"_id"_s));
                               // A resource's path includes its own group: in group b with the
                               // path "ROOT,a" it is "ROOT,a,b".
                               item.insert(u"path"_s,
                                           group.value(u"path"_s).toString() + u',' + group.value(u"_id"_s).toString());
                               // `items` grows with the loop, so two resources added to a group of
                               // three get 3 and 4.
                               item.insert(u"sort"_s, items.size());
                               item.insert(u"userID"_s, user);
                               item.insert(u"createdAt"_s, isoNow());
                               item.insert(u"updatedAt"_s, isoNow());
                               // Filled in only when absent, so readers find both keys on every
                               // added resource and sent values stay.
                               for (const QString& key : {u"variableName"_s, u"desc"_s}) {
                                   if (!item.contains(key))
                                       item.insert(key, QString());
                               }
                               items.append(item);
                               added.append(item);
                           }
                           group.insert(u"items"_s, items);
                           target.groups[index] = group;
                           // Answers only the new resources, not the whole group, so the caller
                           // learns the ids they were given.
                           return YLStandinReply::ok(added);
                       }));

    // Overwrites a resource with the body; the server's own keys stay.
    server.addApiRoute(u"POST"_s, u"qv/lib/:libID/update/:module/:collectionID/:itemID"_s,
                       changing(true, [](const YLStandinRequest& request, YLStandinState&, Target& target) {
                           const int index = groupIndex(target.groups, request.pathParams.value(u"collectionID"_s));
                           if (index < 0)
                               return YLStandinReply::envelope(404, u"no such group"_s);
                           QJsonObject group = target.groups.at(index).toObject();
                           QJsonArray items = group.value(u"items"_s).toArray();
                           const QString itemID = request.pathParams.value(u"itemID"_s);
                           for (int i = 0; i < items.size(); ++i) {
                               QJsonObject item = items.at(i).toObject();
                               if (item.value(u"_id"_s).toString() != itemID)
                                   continue;
                               const QJsonObject body = request.json().toObject();
                               for (auto it = body.begin(); it != body.end(); ++it) {
                                   // The body is merged key by key: keys it does not name keep
                                   // their values, and these three are skipped so the resource
                                   // keeps its identity and its place.
                                   if (it.key() != u"_id"_s && it.key() != u"collectionID"_s && it.key() != u"libID"_s)
                                       item.insert(it.key(), it.value());
                               }
                               // Set after the merge, so a time sent in the body is replaced.
                               item.insert(u"updatedAt"_s, isoNow());
                               items[i] = item;
                               // The change climbs back level by level, item to items to group to
                               // target; leaving one step out would lose it, as each level is a
                               // copy.
                               group.insert(u"items"_s, items);
                               target.groups[index] = group;
                               return YLStandinReply::ok(item);
                           }
                           return YLStandinReply::envelope(404, u"no such resource"_s);
                       }));

    // The order must name every resource of the group once.
    server.addApiRoute(u"POST"_s, u"qv/lib/:libID/reorder-list/:module/:collectionID"_s,
                       changing(true, [](const YLStandinRequest& request, YLStandinState&, Target& target) {
                           const int index = groupIndex(target.groups, request.pathParams.value(u"collectionID"_s));
                           if (index < 0)
                               return YLStandinReply::envelope(404, u"no such group"_s);
                           QJsonObject group = target.groups.at(index).toObject();
                           const QJsonArray items = group.value(u"items"_s).toArray();
                           const QJsonArray orders = request.json().toObject().value(u"orders"_s).toArray();
                           QJsonArray sorted;
                           // Walks the wanted order and picks the matching item each time; its new
                           // "sort" is the number already placed. For x, y, z and the order z, x,
                           // y that gives z 0, x 1, y 2.
                           for (const QJsonValue& id : orders) {
                               for (const QJsonValue& item : items) {
                                   if (item.toObject().value(u"_id"_s) == id) {
                                       QJsonObject moved = item.toObject();
                                       moved.insert(u"sort"_s, sorted.size());
                                       sorted.append(moved);
                                   }
                               }
                           }
                           // An id that matches nothing adds nothing: three ids for three items
                           // with one of them unknown leave `sorted` at two, and the request is
                           // refused with the stored order untouched.
                           if (sorted.size() != items.size() || orders.size() != items.size())
                               return YLStandinReply::envelope(400, u"orders must name every resource once"_s);
                           group.insert(u"items"_s, sorted);
                           target.groups[index] = group;
                           return YLStandinReply::ok();
                       }));

    server.addApiRoute(u"DELETE"_s, u"qv/lib/:libID/remove/:module/:collectionID/:itemID"_s,
                       changing(true, [](const YLStandinRequest& request, YLStandinState&, Target& target) {
                           const int index = groupIndex(target.groups, request.pathParams.value(u"collectionID"_s));
                           if (index < 0)
                               return YLStandinReply::envelope(404, u"no such group"_s);
                           QJsonObject group = target.groups.at(index).toObject();
                           QJsonArray items = group.value(u"items"_s).toArray();
                           for (int i = 0; i < items.size(); ++i) {
                               if (items.at(i).toObject().value(u"_id"_s).toString() ==
                                   request.pathParams.value(u"itemID"_s)) {
                                   // Removing shifts the later items down, so the loop must not go
                                   // on with the old index; it returns at once. The remaining
                                   // items keep their "sort" values.
                                   items.removeAt(i);
                                   group.insert(u"items"_s, items);
                                   target.groups[index] = group;
                                   return YLStandinReply::ok();
                               }
                           }
                           return YLStandinReply::envelope(404, u"no such resource"_s);
                       }));

    // Stores decoded bytes under a content-addressed key and answers their address.
    server.addApiRoute(u"POST"_s, u"qv/uploadBase64"_s, [](const YLStandinRequest& request, YLStandinState& state) {
        // Not wrapped by changing(), as an upload names no library; being signed in is enough.
        if (signedInUser(request, state).isEmpty())
            return YLStandinReply::envelope(401, u"not signed in"_s);
        const QJsonObject body = request.json().toObject();
        const QString type = body.value(u"type"_s).toString();
        const auto data = decodedBase64(body.value(u"data"_s).toString());
        // The type is limited to these three because it becomes the file's suffix in the key and
        // decides its content type.
        if (!data || !QStringList{u"png"_s, u"svg"_s, u"skla"_s}.contains(type))
            return YLStandinReply::envelope(400, u"data and a known type are required"_s);
        // The hash is taken over the decoded bytes, so the same content sent with or without a
        // "data:" head gets the same key. A repeated upload replaces the entry with equal bytes
        // and a newer time.
        const QString key = u"asset/%1.%2"_s.arg(
            QString::fromLatin1(QCryptographicHash::hash(*data, QCryptographicHash::Sha256).toHex()), type);
        state.files.insert(key, YLStandinStoredObject{*data, QString::fromLatin1(contentTypeOf(type)),
                                                      QDateTime::currentDateTimeUtc()});
        // The address is the key with a slash in front, which the asset route takes off again for
        // its lookup.
        return YLStandinReply::ok(QJsonObject{{u"URL"_s, u'/' + key}});
    });
}

} // namespace YLStandinAssetRoutes
