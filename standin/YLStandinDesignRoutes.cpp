/*
 * Answers the API calls by which a design client publishes artboards as cloud pages, arranges an
 * app's groups and attaches source files, all kept as JSON in YLStandinState. addAll registers
 * every route behind signedIn, which answers 401 before the wrapped handler runs when the bearer
 * token matches no user. Pages of all apps share one flat array and are found by app id plus
 * client id, while groups form a nested tree inside their app. JSON values are copies, so a
 * handler that changes something edits its copy and must put it back into state.data.
 */
#include "YLStandinDesignRoutes.h"

#include "YLStandinServer.h"

#include <QSet>
#include <QUuid>

namespace YLStandinDesignRoutes {

namespace {

// Key in state.data of the array holding the pages of all apps. A page is identified by appID and
// clientID together; both upload routes look the pair up before they append, which keeps one page
// per pair.
const QString kPages = QStringLiteral("designPages");
const QString kSourceFiles = QStringLiteral("designSourceFiles");

bool isSignedIn(const YLStandinRequest& request, const YLStandinState& state)
{
    const QString token = request.bearerToken();
    // A user without a token field reads as an empty string, so without this exit an empty bearer
    // token would equal it and count as signed in.
    if (token.isEmpty())
        return false;
    for (const QJsonValue& user : state.data.value(QStringLiteral("users")).toArray()) {
        if (user.toObject().value(QStringLiteral("token")).toString() == token)
            return true;
    }
    return false;
}

using Handler = std::function<YLStandinReply(const YLStandinRequest&, YLStandinState&)>;

// Wraps a handler so that it runs only for a known token. The wrapper owns the handler, because it
// is called after addAll has returned; a handler passed in must therefore capture by value, as
// those using missingPages do.
YLStandinServer::Handler signedIn(Handler handler)
{
    return [handler = std::move(handler)](const YLStandinRequest& request, YLStandinState& state) {
        if (!isSignedIn(request, state))
            return YLStandinReply::envelope(401, QStringLiteral("not signed in"));
        return handler(request, state);
    };
}

// Cuts a random UUID, written as 32 hex digits without braces or dashes, down to its first 24.
// Uniqueness rests on randomness alone; nothing checks the id against those already stored.
QString newID()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(24);
}

QStringList texts(const QJsonValue& list)
{
    QStringList result;
    for (const QJsonValue& value : list.toArray())
        result.append(value.toString());
    return result;
}

// Returns a copy, empty when nothing is stored. Changes to it reach later requests only once the
// caller assigns the array back to state.data[kPages].
QJsonArray pages(const YLStandinState& state)
{
    return state.data.value(kPages).toArray();
}

// Position of the first page with both ids, or -1. The client id alone would not do, since the
// array mixes apps and two of them may hold the same one. The index fits only the array passed in,
// and only until something is removed from it.
int pageIndex(const QJsonArray& list, const QString& appID, const QString& clientID)
{
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject page = list[i].toObject();
        if (page.value(QStringLiteral("appID")).toString() == appID &&
            page.value(QStringLiteral("clientID")).toString() == clientID)
            return i;
    }
    return -1;
}

// Returns a copy of the app, or an empty object when none matches, which callers test with
// isEmpty(). Changes go through updateApp, as edits to this copy are lost.
QJsonObject appWithID(const YLStandinState& state, const QString& appID)
{
    for (const QJsonValue& app : state.data.value(QStringLiteral("apps")).toArray()) {
        if (app.toObject().value(QStringLiteral("_id")).toString() == appID)
            return app.toObject();
    }
    return {};
}

// Teams are keyed by "id", unlike apps, pages and groups, which use "_id". An unknown team gives
// an empty object, so a field read from it is undefined.
QJsonObject teamWithID(const YLStandinState& state, const QString& teamID)
{
    for (const QJsonValue& team : state.data.value(QStringLiteral("teams")).toArray()) {
        if (team.toObject().value(QStringLiteral("id")).toString() == teamID)
            return team.toObject();
    }
    return {};
}

// Whether a group of the tree, at any depth, has this id.
bool containsGroup(const QJsonArray& tree, const QString& groupID)
{
    for (const QJsonValue& node : tree) {
        if (node[u"_id"].toString() == groupID || containsGroup(node[u"children"].toArray(), groupID))
            return true;
    }
    return false;
}

// Adds a group under its parent in a tree; false when the parent is not in it.
bool insertGroup(QJsonArray& tree, const QString& parentID, const QJsonObject& group)
{
    // The arrays hold values, so the new group has to be carried back up level by level. With A
    // holding B and parentID B, A does not match, the inner call appends to B's children and
    // stores B in the array it was given; then A takes that array and is itself stored in the
    // tree.
    for (int i = 0; i < tree.size(); ++i) {
        QJsonObject node = tree[i].toObject();
        QJsonArray children = node.value(QStringLiteral("children")).toArray();
        if (node.value(QStringLiteral("_id")).toString() == parentID) {
            children.append(group);
        } else if (!insertGroup(children, parentID, group)) {
            continue;
        }
        node[QStringLiteral("children")] = children;
        tree[i] = node;
        return true;
    }
    return false;
}

// Runs the change on a copy of the app and writes it back through the apps array. The change is
// called at most once and before updateApp returns, so it may capture locals by reference. With an
// unknown appID nothing happens and nothing is reported, hence the caller checks the app first.
void updateApp(YLStandinState& state, const QString& appID, const std::function<void(QJsonObject&)>& change)
{
    QJsonArray apps = state.data.value(QStringLiteral("apps")).toArray();
    for (int i = 0; i < apps.size(); ++i) {
        QJsonObject app = apps[i].toObject();
        if (app.value(QStringLiteral("_id")).toString() != appID)
            continue;
        change(app);
        apps[i] = app;
        state.data[QStringLiteral("apps")] = apps;
        return;
    }
}

} // namespace

// Builds a page with a fresh id but does not store it. The client id serves as the name and the
// record is empty until an upload replaces them.
QJsonObject publishedPage(const QString& appID, const QString& clientID, const QString& clientHash,
                          const QString& groupID, const QJsonArray& states)
{
    return {{QStringLiteral("_id"), newID()},         {QStringLiteral("appID"), appID},
            {QStringLiteral("clientID"), clientID},   {QStringLiteral("clientHash"), clientHash},
            {QStringLiteral("specifiedID"), groupID}, {QStringLiteral("name"), clientID},
            {QStringLiteral("states"), states},       {QStringLiteral("record"), QJsonObject()}};
}

void addAll(YLStandinServer& server)
{
    const QString GET = QStringLiteral("GET");
    const QString POST = QStringLiteral("POST");
    const QString PUT = QStringLiteral("PUT");
    const QString PATCH = QStringLiteral("PATCH");

    // Whether the app holds an artboard with this client id: the page, or null.
    server.addApiRoute(POST, QStringLiteral("plugin/page/multiple/checkInArtboard"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state) {
                           const QJsonObject body = request.json().toObject();
                           const QJsonArray list = pages(state);
                           const int index = pageIndex(list, body.value(QStringLiteral("appID")).toString(),
                                                       body.value(QStringLiteral("clientID")).toString());
                           return YLStandinReply::ok(index < 0 ? QJsonValue(QJsonValue::Null) : list[index]);
                       }));

    // The plan's page limit per app.
    server.addApiRoute(
        POST, QStringLiteral("plugin/page/:teamID/priceStrategy/auth"),
        signedIn([](const YLStandinRequest& request, YLStandinState& state) {
            const QJsonObject body = request.json().toObject();
            const QString appID = body.value(QStringLiteral("appID")).toString();
            const QJsonValue limit = teamWithID(state, request.pathParams.value(QStringLiteral("teamID")))
                                         .value(QStringLiteral("designPageLimit"));
            // A team that is unknown or has no numeric designPageLimit is treated as unlimited.
            if (!limit.isDouble())
                return YLStandinReply::ok(QJsonObject{{QStringLiteral("upsert"), true}});
            // A set, so that a page already published and now uploaded again counts once. With a
            // limit of 3, published A and B and a request for B and C give three clients and pass;
            // a request for C and D gives four and is refused.
            QSet<QString> clients;
            for (const QJsonValue& page : pages(state)) {
                if (page.toObject().value(QStringLiteral("appID")).toString() == appID)
                    clients.insert(page.toObject().value(QStringLiteral("clientID")).toString());
            }
            for (const QString& client : texts(body.value(QStringLiteral("pageClients"))))
                clients.insert(client);
            const bool upsert = clients.size() <= limit.toInt();
            // A refusal is also sent with 0, where other failures pass 401 or 404; upsert tells it
            // apart, and the text gives the limit.
            return YLStandinReply::envelope(
                0, upsert ? QString() : QStringLiteral("The plan allows %1 pages in an app.").arg(limit.toInt()),
                QJsonObject{{QStringLiteral("upsert"), upsert}});
        }));

    // The artboards whose hash differs from the published one, or that are not published.
    server.addApiRoute(POST, QStringLiteral("page/multiple/checkInDir"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state) {
                           const QJsonObject body = request.json().toObject();
                           const QString appID = body.value(QStringLiteral("appID")).toString();
                           const QJsonArray list = pages(state);
                           QJsonArray changed;
                           // The client ids go back in the order asked. With stored hashes A=1 and
                           // B=2, a request of A=1, B=3 and C=1 returns B and C.
                           for (const QJsonValue& item : body.value(QStringLiteral("pages")).toArray()) {
                               const QString clientID = item.toObject().value(QStringLiteral("clientID")).toString();
                               const QString hash = item.toObject().value(QStringLiteral("clientHash")).toString();
                               const int index = pageIndex(list, appID, clientID);
                               if (index < 0 ||
                                   list[index].toObject().value(QStringLiteral("clientHash")).toString() != hash)
                                   changed.append(QJsonObject{{QStringLiteral("clientID"), clientID}});
                           }
                           return YLStandinReply::ok(changed);
                       }));

    // The states of an artboard's page (the group segment may be empty).
    const YLStandinServer::Handler states = signedIn([](const YLStandinRequest& request, YLStandinState& state) {
        // The groupID segment is never read, so both addresses can share this handler. An unknown
        // artboard gets an empty list, not an error.
        const QJsonArray list = pages(state);
        const int index = pageIndex(list, request.pathParams.value(QStringLiteral("appID")),
                                    request.pathParams.value(QStringLiteral("clientID")));
        return YLStandinReply::ok(index < 0 ? QJsonArray()
                                            : list[index].toObject().value(QStringLiteral("states")).toArray());
    });
    server.addApiRoute(GET, QStringLiteral("page/:appID/pageCopiesInDir/design/:clientID/:groupID"), states);
    server.addApiRoute(GET, QStringLiteral("page/:appID/pageCopiesInDir/design/:clientID"), states);

    // Cloud pages of the group that the document no longer has.
    const auto missingPages = [](const YLStandinState& state, const QString& appID, const QString& groupID,
                                 const QStringList& clientIDs) {
        // Indexes come out in ascending order, which the removal in the synchronous route relies
        // on. An empty clientIDs list matches every page of the group, and pages of other groups
        // are left out even when the document lacks them.
        QList<int> missing;
        const QJsonArray list = pages(state);
        for (int i = 0; i < list.size(); ++i) {
            const QJsonObject page = list[i].toObject();
            if (page.value(QStringLiteral("appID")).toString() == appID &&
                page.value(QStringLiteral("specifiedID")).toString() == groupID &&
                !clientIDs.contains(page.value(QStringLiteral("clientID")).toString()))
                missing.append(i);
        }
        return missing;
    };
    // Counts what the synchronous route would delete for the same arguments, without changing the
    // state; both use missingPages, so the number and the deletion agree.
    server.addApiRoute(POST, QStringLiteral("page/plugin/getOtherPagesCountInApp/:appID"),
                       signedIn([missingPages](const YLStandinRequest& request, YLStandinState& state) {
                           const QJsonObject body = request.json().toObject();
                           return YLStandinReply::ok(
                               int(missingPages(state, request.pathParams.value(QStringLiteral("appID")),
                                                body.value(QStringLiteral("specifiedID")).toString(),
                                                texts(body.value(QStringLiteral("clientIDArr"))))
                                       .size()));
                       }));
    server.addApiRoute(POST, QStringLiteral("page/plugin/synchronous"),
                       signedIn([missingPages](const YLStandinRequest& request, YLStandinState& state) {
                           const QJsonObject body = request.json().toObject();
                           const QList<int> missing =
                               missingPages(state, body.value(QStringLiteral("appID")).toString(),
                                            body.value(QStringLiteral("specifiedID")).toString(),
                                            texts(body.value(QStringLiteral("clientIDArr"))));
                           QJsonArray list = pages(state);
                           // Removes from the back, because each removal shifts the later pages
                           // down by one. For indexes 1 and 3, taking 3 first leaves 1 in place;
                           // taking 1 first would move the page at 3 to 2, and the wrong one would
                           // go.
                           for (auto index = missing.crbegin(); index != missing.crend(); ++index)
                               list.removeAt(*index);
                           state.data[kPages] = list;
                           return YLStandinReply::ok(QJsonObject{{QStringLiteral("deleted"), int(missing.size())}});
                       }));

    // The app's group tree.
    server.addApiRoute(GET, QStringLiteral("doc/sketchGroup/:appID"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state) {
                           const QJsonObject app = appWithID(state, request.pathParams.value(QStringLiteral("appID")));
                           if (app.isEmpty())
                               return YLStandinReply::envelope(404, QStringLiteral("no such app"));
                           return YLStandinReply::ok(app.value(QStringLiteral("groups")).toArray());
                       }));

    server.addApiRoute(PUT, QStringLiteral("group"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state) {
                           const QJsonObject body = request.json().toObject();
                           const QString appID = body.value(QStringLiteral("appID")).toString();
                           // updateApp passes over an unknown app in silence, so without this
                           // check the caller would be handed a group that was never stored.
                           if (appWithID(state, appID).isEmpty())
                               return YLStandinReply::envelope(404, QStringLiteral("no such app"));
                           // A group made for a page of the document takes the page's id as its own: the
                           // client finds the group of a page again by that id at the next upload.
                           const QString dirID = body.value(u"dirID").toString();
                           const QJsonArray groups = appWithID(state, appID).value(u"groups").toArray();
                           // Ids have to stay unique within the app's tree, since insertGroup
                           // stops at the first match. If a group with this id exists, at whatever
                           // depth, the new one gets a random id and carries the page's id only in
                           // its dirID field.
                           const bool dirIDFree = !dirID.isEmpty() && !containsGroup(groups, dirID);
                           QJsonObject group{{QStringLiteral("_id"), dirIDFree ? dirID : newID()},
                                             {QStringLiteral("name"), body.value(QStringLiteral("name"))},
                                             {QStringLiteral("parentID"), body.value(QStringLiteral("parentID"))},
                                             {QStringLiteral("children"), QJsonArray()}};
                           if (body.contains(QStringLiteral("dirID")))
                               group[QStringLiteral("dirID")] = body.value(QStringLiteral("dirID"));
                           updateApp(state, appID, [&](QJsonObject& app) {
                               QJsonArray tree = app.value(QStringLiteral("groups")).toArray();
                               const QString parentID = body.value(QStringLiteral("parentID")).toString();
                               // A parent not found in the tree puts the group at the top level;
                               // the group still keeps the parentID it was sent with.
                               if (!insertGroup(tree, parentID, group))
                                   tree.append(group);
                               app[QStringLiteral("groups")] = tree;
                           });
                           return YLStandinReply::ok(group);
                       }));

    // Publishes pages: one page per client id, created or replaced.
    server.addApiRoute(PUT, QStringLiteral("page/multiple/uploadto"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state) {
                           const QJsonObject body = request.json().toObject();
                           const QString appID = body.value(QStringLiteral("appID")).toString();
                           const QString groupID = body.value(QStringLiteral("specifiedID")).toString();
                           // One working copy serves the whole request and is stored once at the
                           // end. Since new pages are appended to it inside the loop, a client id
                           // that occurs twice in the request finds its own first entry and
                           // updates it; artboardIDs then lists the same id twice.
                           QJsonArray list = pages(state);
                           QJsonArray ids;
                           for (const QJsonValue& value : body.value(QStringLiteral("pages")).toArray()) {
                               const QJsonObject record = value.toObject();
                               const QString clientID = record.value(QStringLiteral("clientID")).toString();
                               const int index = pageIndex(list, appID, clientID);
                               // The empty hash is a filler, replaced by the record's hash just
                               // below. An existing page keeps its _id, states and specifiedID;
                               // groupID is used for new pages only.
                               QJsonObject page = index < 0 ? publishedPage(appID, clientID, QString(), groupID)
                                                            : list[index].toObject();
                               page[QStringLiteral("clientHash")] = record.value(QStringLiteral("clientHash"));
                               page[QStringLiteral("name")] = record.value(QStringLiteral("name"));
                               page[QStringLiteral("record")] = record;
                               if (index < 0) {
                                   // The first state of a page created here shares the page's _id.
                                   // That lets coverCopyInDir, which searches by state id, accept
                                   // the id returned in artboardIDs.
                                   page[QStringLiteral("states")] = QJsonArray{
                                       QJsonObject{{QStringLiteral("_id"), page.value(QStringLiteral("_id"))},
                                                   {QStringLiteral("name"), record.value(QStringLiteral("name"))},
                                                   {QStringLiteral("imageURL"), record.value(QStringLiteral("fileRes"))
                                                                                    .toObject()
                                                                                    .value(QStringLiteral("image"))
                                                                                    .toObject()
                                                                                    .value(QStringLiteral("URL"))}}};
                                   list.append(page);
                               } else {
                                   list[index] = page;
                               }
                               ids.append(page.value(QStringLiteral("_id")));
                           }
                           state.data[kPages] = list;
                           return YLStandinReply::ok(QJsonObject{{QStringLiteral("artboardIDs"), ids}});
                       }));

    // Covers the state of a page: the page whose state has this id takes the record.
    server.addApiRoute(PATCH, QStringLiteral("page/coverCopyInDir/:pageID"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state) {
                           // The segment is called pageID but is compared with the ids of states.
                           const QString stateID = request.pathParams.value(QStringLiteral("pageID"));
                           const QJsonObject body = request.json().toObject();
                           QJsonArray list = pages(state);
                           for (int i = 0; i < list.size(); ++i) {
                               QJsonObject page = list[i].toObject();
                               QJsonArray states = page.value(QStringLiteral("states")).toArray();
                               for (int s = 0; s < states.size(); ++s) {
                                   QJsonObject entry = states[s].toObject();
                                   if (entry.value(QStringLiteral("_id")).toString() != stateID)
                                       continue;
                                   entry[QStringLiteral("name")] = body.value(QStringLiteral("name"));
                                   // Written back from the inside out: entry into states, states
                                   // into page, page into list, list into the state. Each is a
                                   // copy, and skipping a step would drop the change.
                                   states[s] = entry;
                                   page[QStringLiteral("states")] = states;
                                   // The hash belongs to the page, not to one state, so checkInDir
                                   // compares with the latest upload, whichever state it went to.
                                   page[QStringLiteral("clientHash")] = body.value(QStringLiteral("clientHash"));
                                   page[QStringLiteral("record")] = body;
                                   list[i] = page;
                                   state.data[kPages] = list;
                                   return YLStandinReply::ok();
                               }
                           }
                           return YLStandinReply::envelope(404, QStringLiteral("no such page"));
                       }));

    // A new state of a page, which is created when the app has none for the client id.
    server.addApiRoute(PUT, QStringLiteral("page/uploadPageCopyInDir"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state) {
                           const QJsonObject body = request.json().toObject();
                           const QString appID = body.value(QStringLiteral("appID")).toString();
                           const QString clientID = body.value(QStringLiteral("clientID")).toString();
                           QJsonArray list = pages(state);
                           int index = pageIndex(list, appID, clientID);
                           if (index < 0) {
                               list.append(publishedPage(appID, clientID, QString(),
                                                         body.value(QStringLiteral("specifiedID")).toString()));
                               index = int(list.size()) - 1;
                           }
                           QJsonObject page = list[index].toObject();
                           // Unlike the first state made by uploadto, this one gets an id of its
                           // own. The reply returns it, and coverCopyInDir can find the state by
                           // it later.
                           const QString stateID = newID();
                           QJsonArray states = page.value(QStringLiteral("states")).toArray();
                           states.append(QJsonObject{{QStringLiteral("_id"), stateID},
                                                     {QStringLiteral("name"), body.value(QStringLiteral("name"))},
                                                     {QStringLiteral("imageURL"), QString()}});
                           page[QStringLiteral("states")] = states;
                           // The page's name and record are left alone here, so a page created
                           // above is still named by its client id.
                           page[QStringLiteral("clientHash")] = body.value(QStringLiteral("clientHash"));
                           list[index] = page;
                           state.data[kPages] = list;
                           return YLStandinReply::ok(QJsonObject{{QStringLiteral("_id"), stateID}});
                       }));

    // Source files attached to a group; an app's top level has no group id, so its address ends in "group/".
    const auto attachSourceFile = [](const YLStandinRequest& request, YLStandinState& state) {
        QJsonArray files = state.data.value(kSourceFiles).toArray();
        QJsonObject entry = request.json().toObject();
        // Set after the body is read, so the ids in the address win over fields of the same name
        // in the body. The entry is then appended without a search for an earlier one, so
        // attaching a file twice keeps two entries.
        entry[QStringLiteral("appID")] = request.pathParams.value(QStringLiteral("appID"));
        entry[QStringLiteral("groupID")] = request.pathParams.value(QStringLiteral("groupID"));
        files.append(entry);
        state.data[kSourceFiles] = files;
        return YLStandinReply::ok();
    };
    server.addApiRoute(PUT, QStringLiteral("doc/new/:appID/group/:groupID"), signedIn(attachSourceFile));
    server.addApiRoute(PUT, QStringLiteral("doc/new/:appID/group"), signedIn(attachSourceFile));
}

} // namespace YLStandinDesignRoutes
