/*
 * Loads and saves a list of named colours as one JSON file and keeps nothing in memory between
 * calls. Reading gives an empty collection when the file cannot be used, while saving rebuilds the
 * whole file from the list it is given. Both use the same path, so the next read sees what a save
 * committed.
 */
#include "app/MSPersistentAssetCollection.h"

#include "app/AppController.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// The host's own settings file; anything larger is not one it wrote.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// A channel counts only when it is a JSON number; a missing key or a string such as "0.5" gives
// the fallback.
double component(const QJsonObject& color, const QString& key, double fallback)
{
    const QJsonValue value = color.value(key);
    return value.isDouble() ? value.toDouble() : fallback;
}

} // namespace

QString MSPersistentAssetCollection::filePath()
{
    return QDir(AppController::applicationSupportFolder()).filePath(QStringLiteral("globalAssets.json"));
}

MSAssetCollection MSPersistentAssetCollection::sharedGlobalAssets()
{
    QFile file(filePath());
    // The size test comes first, so an oversized file is not loaded; a missing file has size 0,
    // passes it and fails at open.
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray list =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("colorAssets")).toArray();
    QList<MSColorAsset> colors;
    for (const QJsonValue& value : list) {
        const QJsonObject asset = value.toObject();
        const QJsonObject color = asset.value(QStringLiteral("color")).toObject();
        // An entry without a colour object is dropped, but a partial one is kept: {"red": 1} loads
        // as opaque red.
        if (color.isEmpty())
            continue;
        colors.append(MSColorAsset(
            asset.value(QStringLiteral("name")).toString(),
            MSColor(component(color, QStringLiteral("red"), 0), component(color, QStringLiteral("green"), 0),
                    component(color, QStringLiteral("blue"), 0), component(color, QStringLiteral("alpha"), 1))));
    }
    return MSAssetCollection(colors);
}

bool MSPersistentAssetCollection::setSharedGlobalColorAssets(const QList<MSColorAsset>& colors)
{
    QJsonArray list;
    for (const MSColorAsset& asset : colors) {
        const MSColor color = asset.color();
        list.append(
            QJsonObject{{QStringLiteral("_class"), QStringLiteral("MSImmutableColorAsset")},
                        {QStringLiteral("name"), asset.name()},
                        {QStringLiteral("color"), QJsonObject{{QStringLiteral("_class"), QStringLiteral("color")},
                                                              {QStringLiteral("red"), color.red()},
                                                              {QStringLiteral("green"), color.green()},
                                                              {QStringLiteral("blue"), color.blue()},
                                                              {QStringLiteral("alpha"), color.alpha()}}}});
    }
    // QSaveFile does not create folders, so the folder must exist before the file is opened.
    if (!QDir().mkpath(AppController::applicationSupportFolder()))
        return false;
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("colorAssets"), list}}).toJson());
    // The old file is replaced only here; commit() also returns false after a failed write, which
    // is why write() is not tested.
    return file.commit();
}
