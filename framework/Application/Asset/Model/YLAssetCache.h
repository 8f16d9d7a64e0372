#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

inline const QString CACHE_ASSET_LIB_ID = QStringLiteral("asset_lib_id");

// The remembered asset library per team: a JSON object text mapping team ids to library ids,
// kept in the settings suite and read afresh on every call.
class YLAssetCache
{
public:
    static std::unique_ptr<QSettings> getCacheStore();
    // A stored text that is not JSON is taken as the id for every team.
    static std::optional<QString> assetLibraryID(const QString& teamID);
    static void setAssetLibraryID(const QString& libraryID, const QString& teamID);
    static void clear();
};
