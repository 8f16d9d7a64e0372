#pragma once

#include <functional>

// The main queue: the GUI thread's event loop.
namespace YLMainQueue {

// Runs the function on the main thread and waits until it has run; runs it at once when called there.
// Never call it from a worker that the main thread may be waiting for.
void runSync(const std::function<void()>& function);
// Queues the function on the main thread and returns at once.
void post(std::function<void()> function);
bool isMainThread();

} // namespace YLMainQueue
