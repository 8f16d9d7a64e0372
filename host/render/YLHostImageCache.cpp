/*
 * Looks a key up under the lock, loads and decodes on a miss with the lock released, then locks
 * again to store the result. Two threads may thus decode the same key at once.
 */
#include "render/YLHostImageCache.h"

#include "render/YLHostLruEntries.h"

#include <QHash>

namespace YLHostImageCache {

namespace {

struct Entry
{
    QImage image;
    quint64 lastUse = 0;
};

using Cache = YLHostLruEntries<QHash<QString, Entry>>;

Cache& cache()
{
    static Cache instance;
    return instance;
}

qint64 costOf(const Entry& entry)
{
    return entry.image.sizeInBytes();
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
            found->lastUse = shared.use();
            return found->image;
        }
    }
    // Bytes that do not decode are stored as a null image too, so they are not loaded again while
    // the entry stays.
    const QImage decoded = decode(load());
    QMutexLocker locker(&shared.mutex);
    // Inserting a key twice would count its bytes twice, so the image stored first wins.
    if (shared.entries.contains(key))
        return shared.entries[key].image;
    shared.insert(key, Entry{decoded}, kBudgetBytes, costOf);
    return decoded;
}

void clear()
{
    Cache& shared = cache();
    QMutexLocker locker(&shared.mutex);
    shared.clear();
}

} // namespace YLHostImageCache
