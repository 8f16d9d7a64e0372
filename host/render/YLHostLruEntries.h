#pragma once

#include <QMutex>
#include <QtGlobal>

#include <functional>

// The entries of a process-wide cache with their last use: once they pass a budget together, the least
// recently used go first (never the last one left). Every call is made with `mutex` held.
template <typename Table> struct YLHostLruEntries
{
    QMutex mutex;
    Table entries;
    qint64 bytes = 0;
    quint64 clock = 0;

    // The next use's stamp, for an entry's `lastUse`.
    quint64 use() { return ++clock; }

    using Value = typename Table::mapped_type;

    // Takes an entry in as just used, then drops the least recently used while over the budget.
    void insert(const typename Table::key_type& key, Value value, qint64 budget,
                const std::function<qint64(const Value&)>& cost)
    {
        value.lastUse = use();
        bytes += cost(value);
        entries.insert(key, std::move(value));
        while (bytes > budget && entries.size() > 1) {
            auto oldest = entries.begin();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->lastUse < oldest->lastUse)
                    oldest = it;
            }
            bytes -= cost(*oldest);
            entries.erase(oldest);
        }
    }

    void clear()
    {
        entries.clear();
        bytes = 0;
    }
};
