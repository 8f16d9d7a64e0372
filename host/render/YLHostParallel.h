#pragma once

#include <functional>

class QThreadPool;

// Work of one export split into parts that free export threads may help with. The caller runs every part
// that no helper has taken, so when every thread is busy a split costs only the caller's own time, and
// nothing ever waits for a thread to become free. Safe from any thread, nested calls included.
namespace YLHostParallel {
// The process's export threads, one per core unless a user sets more. They live as long as the application:
// each keeps the fonts it has loaded, which a new thread would load again under the one lock all threads
// share for fonts. Helpers take only threads that are free at the time.
QThreadPool* threads();
// Runs part(0) .. part(count - 1), each once, some on helpers; returns when every part has ended. A part's
// exception reaches the caller once every part has ended.
void forEach(int count, const std::function<void(int)>& part);
// At most this many helpers join one call; 0 keeps every part on the caller (a benchmark's one worker).
// Defaults to the cores less one.
void setHelperLimit(int limit);
int helperLimit();
} // namespace YLHostParallel
