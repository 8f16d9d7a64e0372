#include "render/YLHostImageCache.h"

#include <QHash>
#include <QMutex>

namespace YLHostImageCache {

namespace {

struct Entry
{
    QImage image;
    quint64 lastUse = 0;
};

struct Cache
{
    QMutex mutex;
    QHash<QString, Entry> entries;
    qint64 bytes = 0;
    quint64 clock = 0;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

QImage decode(const QByteArray& bytes)
{
    QImage image = QImage::fromData(bytes);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage image(const QString& key, const std::function<QByteArray()>& load)
{
    if (key.isEmpty())
        return decode(load());
    Cache& shared = cache();
    {
        QMutexLocker locker(&shared.mutex);
        if (auto found = shared.entries.find(key); found != shared.entries.end()) {
            found->lastUse = ++shared.clock;
            return found->image;
        }
    }
    const QImage decoded = decode(load());
    QMutexLocker locker(&shared.mutex);
    if (shared.entries.contains(key))
        return shared.entries[key].image;
    shared.entries.insert(key, {decoded, ++shared.clock});
    shared.bytes += decoded.sizeInBytes();
    while (shared.bytes > kBudgetBytes && shared.entries.size() > 1) {
        auto oldest = shared.entries.begin();
        for (auto it = shared.entries.begin(); it != shared.entries.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        shared.bytes -= oldest->image.sizeInBytes();
        shared.entries.erase(oldest);
    }
    return decoded;
}

void clear()
{
    Cache& shared = cache();
    QMutexLocker locker(&shared.mutex);
    shared.entries.clear();
    shared.bytes = 0;
}

} // namespace YLHostImageCache
