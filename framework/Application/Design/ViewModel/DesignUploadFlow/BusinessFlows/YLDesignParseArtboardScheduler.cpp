/*
 * Hands out artboard indexes to several walker threads and collects their results. The constructor
 * works out which walks must follow which and fixes the order; it is not changed later, so walkers
 * read it without a lock. A walker calls take, then waitForEarlier, walks, and calls finish. The
 * finished flags are guarded by m_lock, while the next place and the stop flag are atomic.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseArtboardScheduler.h"

#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <numeric>

YLDesignParseArtboardScheduler::YLDesignParseArtboardScheduler(const QList<std::shared_ptr<MSLayer>>& artboards)
    : m_total(int(artboards.size())), m_order(size_t(m_total)), m_mustFollow(size_t(m_total)),
      m_finished(size_t(m_total), 0), m_results(size_t(m_total))
{
    QHash<const MSLayer*, QList<int>> within; // a layer -> the earlier artboards that are it or lie inside it
    QHash<const MSLayer*, QList<int>> listed; // a layer -> the earlier artboards that are it
    // Example: for the list A, B inside A, A again, index 1 follows 0 because its parent A is
    // listed, and index 2 follows 0 and 1 because both lie in A. A null entry follows nothing and
    // is followed by nothing, but keeps its index and is still handed out.
    for (int index = 0; index < m_total; ++index) {
        const MSLayer* artboard = artboards[index].get();
        if (!artboard)
            continue;
        QList<int>& follow = m_mustFollow[size_t(index)];
        follow = within.value(artboard);
        for (const MSLayer* outer = artboard->parentGroup(); outer; outer = outer->parentGroup())
            follow += listed.value(outer);
        for (const MSLayer* layer = artboard; layer; layer = layer->parentGroup())
            within[layer].append(index);
        listed[artboard].append(index);
    }
    std::iota(m_order.begin(), m_order.end(), 0);
    // Only when no walk waits for another does any order give the same results.
    const bool independent = std::all_of(m_mustFollow.begin(), m_mustFollow.end(),
                                         [](const QList<int>& follow) { return follow.isEmpty(); });
    // The list order stays when there are waits. Each wait is for a lower index, which has then
    // already been taken, so walkers cannot all wait for a walk that nobody has started.
    if (!independent)
        return;
    std::vector<qsizetype> sizes(size_t(m_total), 0);
    for (int index = 0; index < m_total; ++index) {
        if (const auto* group = dynamic_cast<const MSLayerGroup*>(artboards[index].get()))
            sizes[size_t(index)] = group->allDescendants().size();
    }
    // Descendant counts 10, 50, 10 give the order 1, 0, 2: equal sizes keep their list order, and
    // anything that is not a group counts as 0.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&sizes](int a, int b) { return sizes[size_t(a)] > sizes[size_t(b)]; });
}

int YLDesignParseArtboardScheduler::take()
{
    if (m_stopped.load())
        return -1;
    // The counter may run past the end when several walkers find nothing left; each of them just
    // gets -1.
    const int place = m_next.fetch_add(1);
    return place < m_total ? m_order[size_t(place)] : -1;
}

// The callback runs with m_lock held, so it must not call finish or wait here itself. Each earlier
// walk has to reach finish even when it fails, or its followers wait until a stop or cancel.
bool YLDesignParseArtboardScheduler::waitForEarlier(int index, const std::function<bool()>& cancelled)
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (const int earlier : m_mustFollow[size_t(index)]) {
        while (!m_finished[size_t(earlier)]) {
            if (m_stopped.load() || (cancelled && cancelled()))
                return false;
            // Cancelling does not notify: the wait looks again now and then.
            m_changed.wait_for(guard, std::chrono::milliseconds(20));
        }
    }
    return true;
}

void YLDesignParseArtboardScheduler::finish(int index)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_finished[size_t(index)] = 1;
    }
    m_changed.notify_all();
}

void YLDesignParseArtboardScheduler::stop()
{
    // The flag is set without m_lock, so a walker just about to wait can miss the notice; its 20
    // ms timeout makes it look again.
    m_stopped = true;
    m_changed.notify_all();
}

bool YLDesignParseArtboardScheduler::addResult(int index, YLModelArtboardInfoPtr info)
{
    m_results[size_t(index)] = std::move(info);
    // Calls are counted, not distinct indexes, so each artboard may be added only once.
    m_done += 1;
    return m_done == m_total;
}

QList<YLModelArtboardInfoPtr> YLDesignParseArtboardScheduler::takeResults()
{
    QList<YLModelArtboardInfoPtr> results(m_results.begin(), m_results.end());
    // No slots are left after this, so addResult must not be called again.
    m_results.clear();
    return results;
}
