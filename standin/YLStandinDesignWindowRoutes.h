#pragma once

class YLStandinServer;

// The design window's endpoints: a team's apps and app sets, an app's groups and pages, the user's
// rights in an app, app and group creation from the pickers, the source-file right by the team's
// plan, and the user avatars and cover images that records name.
namespace YLStandinDesignWindowRoutes {

void addAll(YLStandinServer& server);

} // namespace YLStandinDesignWindowRoutes
