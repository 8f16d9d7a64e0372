#pragma once

#include "model/MSAssetCollection.h"

// The host's global assets, kept across documents in "globalAssets.json" of its application-support
// folder: {"colorAssets": [{"name", "color": {"red", "green", "blue", "alpha"}}, ...]}.
class MSPersistentAssetCollection
{
public:
    // Read afresh on every call; empty when the file is missing or unreadable.
    static MSAssetCollection sharedGlobalAssets();
    // Replaces the stored colours (the host's own colour panel writes them).
    static bool setSharedGlobalColorAssets(const QList<MSColorAsset>& colors);
    static QString filePath();
};
