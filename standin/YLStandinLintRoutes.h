#pragma once

#include <QJsonObject>
#include <QString>

#include "YLStandinReply.h"
#include "YLStandinRequest.h"
#include "YLStandinState.h"

class YLStandinServer;

// The lint's endpoints: a team's libraries, and the detail of a library seeded as a lint reference
// library, whose resources are read from the document its seed entry names ("lintFixture").
namespace YLStandinLintRoutes {

void addAll(YLStandinServer& server);

// Where a seed's document name points: a relative name is a document of the repository's fixtures.
QString fixturePath(const QString& name);
// The library detail payload built from a document: "color" (its swatches), "fontStyle" (its text
// styles), "layerStyle" (its layer styles) and "component" (its symbol masters), one group each.
// Empty lists when the document cannot be read.
QJsonObject libraryPayload(const QString& libID, const QString& documentPath);
// The detail of a seeded reference library (one whose entry names a "lintFixture"), served by the one
// library detail route. A seed entry's "detailCode" makes the service refuse it with that code.
YLStandinReply referenceLibraryDetail(const YLStandinRequest& request, const YLStandinState& state,
                                      const QJsonObject& library);

} // namespace YLStandinLintRoutes
