#pragma once

class YLStandinServer;

// The service's upload of large files in slices: the file is announced by its content hash, its slices
// are sent one after another, and a merge task then gives the address of the whole file. A file whose
// hash the service already holds is complete at once. GET "/standin/design-summary" (outside the API roots)
// shows what the design uploads published: per app its groups, pages (with whether their design data,
// image and tiles are stored) and source files.
namespace YLStandinUploadRoutes {

void addAll(YLStandinServer& server);

} // namespace YLStandinUploadRoutes
