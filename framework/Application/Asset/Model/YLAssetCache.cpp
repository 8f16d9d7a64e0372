/*
 * Looks up, updates and clears the remembered library of a team under one settings key. Lookup and
 * update both start from storedText, and an update rewrites the whole map with one entry changed,
 * so the other teams' entries survive.
 */
#include "Application/Asset/Model/YLAssetCache.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLUserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

std::optional<QString> storedText()
{
    // A missing or invalid value gives nullopt, while a stored empty text comes back as an empty
    // string.
    const std::optional<QVariant> value = YLUserDefaults::value(CACHE_ASSET_LIB_ID);
    if (!value || !value->isValid())
        return std::nullopt;
    return value->toString();
}

} // namespace

std::unique_ptr<QSettings> YLAssetCache::getCacheStore()
{
    return YLUserDefaults::open();
}

std::optional<QString> YLAssetCache::assetLibraryID(const QString& teamID)
{
    const std::optional<QString> text = storedText();
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    // Plain text such as abc fails both this parse and the bracketed one below, so it is returned
    // as the id. Empty text becomes [], an array, and gives nullopt.
    if (error.error != QJsonParseError::NoError) {
        // A bare value such as "7" or "true" is JSON but not an object: it names no library.
        const QJsonDocument bare = QJsonDocument::fromJson('[' + text->toUtf8() + ']');
        if (bare.isArray())
            return std::nullopt;
        return *text;
    }
    // A stored array yields an empty object here, so the lookup ends in nullopt.
    const QJsonValue entry = document.object().value(teamID);
    if (!entry.isString())
        return std::nullopt;
    return entry.toString();
}

void YLAssetCache::setAssetLibraryID(const QString& libraryID, const QString& teamID)
{
    if (teamID.isEmpty()) {
        YL_LOG(QStringLiteral("team ID cache not empty!"));
        return;
    }
    if (libraryID.isEmpty()) {
        YL_LOG(QStringLiteral("library ID cache not empty!"));
        return;
    }
    // Stored text that is not an object is dropped: the new map then holds just this team.
    QJsonObject entries;
    if (const std::optional<QString> text = storedText()) {
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
        if (document.isObject())
            entries = document.object();
    }
    entries.insert(teamID, libraryID);
    if (!YLUserDefaults::setValue(CACHE_ASSET_LIB_ID,
                                  QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Indented))))
        YL_LOG(QStringLiteral("library id cache write error!"));
}

void YLAssetCache::clear()
{
    YLUserDefaults::remove(CACHE_ASSET_LIB_ID);
}
