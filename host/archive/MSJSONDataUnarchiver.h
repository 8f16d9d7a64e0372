#pragma once

#include "archive/YLHostUnarchivedObject.h"

#include <QSet>
#include <QString>

// Caps on an archive from outside.
struct YLHostArchiveLimits
{
    qint64 maxSize = qint64(64) << 20; // bytes of UTF-8 text
    int maxDepth = 256;                // nesting of objects and arrays
    qint64 maxObjects = 500000;        // objects and arrays
};

// Reads the host's JSON archives back into layers. Archive text comes from outside (the service, a
// pasteboard), so it is read as JSON only, every "_class" must be one this host knows, and size, nesting
// and the number of objects are capped.
class MSJSONDataUnarchiver
{
public:
    using Limits = YLHostArchiveLimits;

    // The root (a layer, or {"layers", "symbols"}) of an archive written at the given document format.
    // Nothing, with corruptionDetected set and the reason, for text that is not such an archive; nothing,
    // with the reason, for a format newer than this host reads.
    static YLHostUnarchivedObject unarchivedObjectWithString(const QString& text, int version,
                                                             bool* corruptionDetected = nullptr,
                                                             QString* error = nullptr, const Limits& limits = Limits());
    // The same under the name hosts before 64 use.
    static YLHostUnarchivedObject unarchiveObjectWithString(const QString& text, int version,
                                                            bool* corruptionDetected = nullptr,
                                                            QString* error = nullptr, const Limits& limits = Limits())
    {
        return unarchivedObjectWithString(text, version, corruptionDetected, error, limits);
    }

    // Every "_class" an archive may hold.
    static const QSet<QString>& knownClasses();
    // The "_class" values of layers.
    static bool isLayerClass(const QString& fileClass);
};
