#pragma once

class YLStandinServer;

// The design-system library endpoints: a team's sketch libraries, a library's detail with its
// resource groups, creating, replacing and deleting a library, and adding parsed resources.
// Libraries live in the state's "libraries" list; each keeps its resource groups by type under
// "groups".
namespace YLStandinLibraryRoutes {
void addAll(YLStandinServer& server);
} // namespace YLStandinLibraryRoutes
