#include "YLStandinRoutes.h"

#include "YLStandinServer.h"

namespace YLStandinRoutes {

void addAll(YLStandinServer& server)
{
    // The network probe: any successful answer means the service is reachable.
    server.addApiRoute(QStringLiteral("GET"), QStringLiteral("utils/foo"),
                       [](const YLStandinRequest&, QJsonObject&) { return YLStandinReply::ok(); });
}

} // namespace YLStandinRoutes
