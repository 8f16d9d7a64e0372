#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// Decoded images shared by every render in the process, so that exporting the artboards of a document
// at several scales, or its tiles, decodes each image once. Documents name their images by the SHA-1 of
// their bytes, so a key never changes meaning; the least recently used images go first once the cache
// holds more than its budget. Safe from any thread; decoding happens outside the lock.
namespace YLHostImageCache {
// The image for a key, loading and decoding the bytes when the cache lacks it (a null image when they
// do not decode). An empty key is never cached.
QImage image(const QString& key, const std::function<QByteArray()>& load);
void clear();
constexpr qint64 kBudgetBytes = qint64(256) << 20;
} // namespace YLHostImageCache
