#pragma once

class YLStandinServer;

// The asset-library endpoints: groups of a library by type, their resources, moves and the Base64
// file store. Groups live in the library's "groups" object by type, as the library endpoints keep
// them, so a library uploaded there shows here.
#include <QString>

struct YLStandinRequest;
struct YLStandinState;

namespace YLStandinAssetRoutes {
void addAll(YLStandinServer& server);
// Whether the signed-in caller may change the team's libraries (its admin and members may; observers
// and guests may not).
bool callerMayEdit(const YLStandinRequest& request, const YLStandinState& state, const QString& teamID);
} // namespace YLStandinAssetRoutes
