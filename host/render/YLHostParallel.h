#pragma once

#include <functional>

// Work of one export split into parts that idle cores may help with. The caller runs every part that no
// helper has taken, so on a busy machine a split costs only the caller's own time, and nothing ever waits
// for a thread to become free. Helpers run on threads that live as long as the process (each keeps its
// fonts). Safe from any thread, nested calls included.
namespace YLHostParallel {
// Runs part(0) .. part(count - 1), each once, some on helpers; returns when every part has ended. A part's
// exception reaches the caller once every part has ended.
void forEach(int count, const std::function<void(int)>& part);
// At most this many helpers join one call; 0 keeps every part on the caller (a benchmark's one worker).
// Defaults to the cores less one.
void setHelperLimit(int limit);
int helperLimit();
} // namespace YLHostParallel
