#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class YLStandinServer;

// The endpoints of a design upload run: which artboards an app already holds and which changed, the
// plan's page limit, the states of a page, deletions of pages gone locally, the app's group tree,
// groups, published pages and their states, and the source files attached to a group.
//
// Published pages are kept in the state's data under "designPages", one object per page:
// {"_id", "appID", "clientID", "clientHash", "specifiedID" (its group), "name", "states": [{"_id", "name",
// "imageURL"}], "record" (the page record as received)}. A team's "designPageLimit" caps the pages of
// each of its apps; without it every upload is allowed.
namespace YLStandinDesignRoutes {

void addAll(YLStandinServer& server);

// A published page as the routes keep it, for tests to seed what an earlier run published.
QJsonObject publishedPage(const QString& appID, const QString& clientID, const QString& clientHash,
                          const QString& groupID, const QJsonArray& states = {});

} // namespace YLStandinDesignRoutes
