#pragma once

#include <QString>

inline const QString CACHE_ASSET_LIB_ID = QStringLiteral("asset_lib_id");

// The remembered asset library per team, in the settings suite.
class YLAssetCache
{
public:
    static void clear();
};
