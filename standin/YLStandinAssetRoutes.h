#pragma once

class YLStandinServer;

// The asset-library endpoints: groups of a library by type, their resources, moves and the Base64
// file store. Groups live in the library's "groups" object by type, as the library endpoints keep
// them, so a library uploaded there shows here.
namespace YLStandinAssetRoutes {
void addAll(YLStandinServer& server);
} // namespace YLStandinAssetRoutes
