#include "render/YLHostParallel.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

std::atomic<int> s_helperLimit = std::max(QThread::idealThreadCount() - 1, 0);

// Shared with helpers that may start after the call has returned: they find it closed and leave without
// touching the parts.
struct Split
{
    std::mutex mutex;
    std::condition_variable ended;
    const std::function<void(int)>* part = nullptr;
    int count = 0;
    int next = 0;
    int running = 0;
    bool closed = false;
    std::exception_ptr failure;

    // Runs parts until none is left (none at all once the call has closed); `beforePart` runs before each.
    void runParts(const std::function<void()>& beforePart = {})
    {
        std::unique_lock lock(mutex);
        while (!closed && next < count) {
            const int index = next++;
            ++running;
            lock.unlock();
            if (beforePart)
                beforePart();
            std::exception_ptr thrown;
            try {
                (*part)(index);
            } catch (...) {
                thrown = std::current_exception();
            }
            lock.lock();
            if (thrown && !failure)
                failure = thrown;
            if (--running == 0)
                ended.notify_all();
        }
    }
};

} // namespace

namespace YLHostParallel {

QThreadPool* threads()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(u"image export"_s);
        made->setMaxThreadCount(std::max(QThread::idealThreadCount(), 1));
        made->setExpiryTimeout(-1);
        // The threads end with the application, while its font database is still there.
        qAddPostRoutine([] { threads()->waitForDone(); });
        return made;
    }();
    return pool;
}

void forEach(int count, const std::function<void(int)>& part)
{
    if (count <= 0)
        return;
    const int helpers = std::min(count - 1, s_helperLimit.load());
    if (helpers <= 0) {
        for (int index = 0; index < count; ++index)
            part(index);
        return;
    }
    const auto split = std::make_shared<Split>();
    split->part = &part;
    split->count = count;
    // Only threads free at the time: a queued helper could start after the caller has done its parts. The
    // caller asks again before each of its parts, as threads come free.
    int started = 0;
    const auto recruit = [&] {
        while (started < helpers && threads()->tryStart([split] { split->runParts(); }))
            ++started;
    };
    recruit();
    split->runParts(recruit);
    std::unique_lock lock(split->mutex);
    split->ended.wait(lock, [&] { return split->running == 0; });
    split->closed = true;
    if (split->failure)
        std::rethrow_exception(split->failure);
}

void setHelperLimit(int limit)
{
    s_helperLimit = std::max(limit, 0);
}

int helperLimit()
{
    return s_helperLimit;
}

} // namespace YLHostParallel
