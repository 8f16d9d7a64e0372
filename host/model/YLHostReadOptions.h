#pragma once

#include <QtGlobal>

// Limits for reading a .sketch archive, so that a hostile file cannot exhaust memory or the stack.
struct YLHostReadOptions
{
    qint64 maxEntryCount = 100000;
    // Sum of the declared uncompressed sizes of every entry.
    qint64 maxTotalUncompressedSize = qint64(8) << 30;
    // One JSON entry (pages of a few hundred MB exist; the JSON reader is limited to 4 GB).
    qint64 maxEntrySize = qint64(2) << 30;
    // Nesting of arrays and objects in one JSON entry.
    int maxJsonDepth = 1000;
    // Worker threads for pages; 0 means one per core.
    int threads = 0;
};
