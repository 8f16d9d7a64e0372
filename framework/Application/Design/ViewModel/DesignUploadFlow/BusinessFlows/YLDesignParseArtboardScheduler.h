#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardInfo.h"

#include <QList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MSLayer;

// The order in which the parse's walkers take the chosen artboards, and what they wait for. An artboard
// listed twice, or inside another listed one, is walked after the earlier ones it shares layers with, as
// one walk after another would; when no walk waits for another, the largest artboards go first, so that
// no walker is left with a large one while the others are done. Walkers take and finish artboards on
// their threads; results are added on the main thread, in the artboards' order.
class YLDesignParseArtboardScheduler
{
public:
    explicit YLDesignParseArtboardScheduler(const QList<std::shared_ptr<MSLayer>>& artboards);
    YLDesignParseArtboardScheduler(const YLDesignParseArtboardScheduler&) = delete;
    YLDesignParseArtboardScheduler& operator=(const YLDesignParseArtboardScheduler&) = delete;

    int total() const { return m_total; }
    // The artboards by index in the order the walkers take them.
    const std::vector<int>& order() const { return m_order; }
    // The earlier artboards the artboard at `index` must wait for.
    const QList<int>& mustFollow(int index) const { return m_mustFollow[size_t(index)]; }

    // The next artboard to walk, or -1 when none is left or the parse stopped.
    int take();
    // Waits until every earlier walk of the same layers finished; false when the parse stopped or
    // `cancelled` says so meanwhile.
    bool waitForEarlier(int index, const std::function<bool()>& cancelled);
    // The walk of the artboard at `index` is over (with or without a result).
    void finish(int index);
    // A walk failed: no walker takes a new artboard, and waiting walkers give up.
    void stop();
    bool stopped() const { return m_stopped.load(); }

    // Main thread: keeps one artboard's result; true once every artboard has one.
    bool addResult(int index, YLModelArtboardInfoPtr info);
    int done() const { return m_done; }
    // The results in the artboards' order; the scheduler keeps none.
    QList<YLModelArtboardInfoPtr> takeResults();

private:
    int m_total = 0;
    std::vector<int> m_order;
    std::vector<QList<int>> m_mustFollow;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stopped{false};
    std::vector<char> m_finished; // under m_lock
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_done = 0; // main thread only, as are the results
    std::vector<YLModelArtboardInfoPtr> m_results;
};
