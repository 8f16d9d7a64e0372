#pragma once

#include <QtGlobal>

// Limits for reading a .sketch archive, so that a hostile file cannot exhaust memory or the stack.
// Sizes are the uncompressed sizes the archive declares; an entry that inflates past its
// declaration is damaged, so inflation never holds more than these.
struct YLHostReadOptions
{
    qint64 maxEntryCount = 100000;
    // Sum of the declared uncompressed sizes of every entry.
    qint64 maxTotalUncompressedSize = qint64(8) << 30;
    // One JSON entry (document, meta, user or a page): real pages stay under 100 MB.
    qint64 maxEntrySize = qint64(192) << 20;
    // One image or other entry read for rendering (real images are a few tens of MB); a larger one
    // is left out with a warning.
    qint64 maxImageSize = qint64(64) << 20;
    // Pages inflate in parallel; together those being inflated and parsed at one time hold at most
    // this much text (a single page over it still goes, alone).
    qint64 maxInflatingPageBytes = qint64(256) << 20;
    // Nesting of arrays and objects in one JSON entry.
    int maxJsonDepth = 1000;
    // Worker threads for pages; 0 means one per core.
    int threads = 0;
};
