#pragma once

class YLStandinServer;

// The service's endpoints as the stand-in answers them.
namespace YLStandinRoutes {

// Registers every endpoint; the server calls it once when it is made.
void addAll(YLStandinServer& server);

} // namespace YLStandinRoutes
