/*
 * Builds a plug-in object from a folder by reading its JSON manifest, which can be read again
 * later. Both loads go through one reader that fills its output only after its checks pass, so a
 * failed reload leaves the held manifest as it was. Identifier and name are set at construction,
 * and a reload does not touch them.
 */
#include "app/MSPluginBundle.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// A manifest is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxManifestSize = 4 << 20;

bool readManifest(const QString& path, QJsonObject* manifest, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The plug-in has no readable manifest at %1.").arg(path);
        return false;
    }
    // Tested before readAll() so that no larger file is loaded; exactly 4 << 20 = 4194304 bytes
    // still passes.
    if (file.size() > kMaxManifestSize) {
        if (error)
            *error = QStringLiteral("The manifest %1 is too large.").arg(path);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    // False after a syntax error and also for valid JSON of another shape, such as [1].
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("The manifest %1 is not a JSON object (%2).").arg(path, parseError.errorString());
        return false;
    }
    *manifest = json.object();
    return true;
}

} // namespace

MSPluginBundle::MSPluginBundle(const QString& identifier, const QString& name, QObject* parent)
    : QObject(parent), m_identifier(identifier), m_name(name)
{
}

MSPluginBundle* MSPluginBundle::pluginBundleWithURL(const QUrl& url, QString* error, QObject* parent)
{
    if (!url.isLocalFile()) {
        if (error)
            *error = QStringLiteral("A plug-in must be a folder on this computer.");
        return nullptr;
    }
    const QString manifestPath = QDir(url.toLocalFile()).filePath(QStringLiteral("Contents/Sketch/manifest.json"));
    QJsonObject manifest;
    if (!readManifest(manifestPath, &manifest, error))
        return nullptr;
    // toString() gives an empty string for a missing or non-string value, so the next test refuses
    // both.
    const QString identifier = manifest.value(QLatin1String("identifier")).toString();
    if (identifier.isEmpty()) {
        if (error)
            *error = QStringLiteral("The manifest %1 has no identifier.").arg(manifestPath);
        return nullptr;
    }
    // Created after the last check, so no failure path has an object to free; without a parent the
    // caller owns it.
    auto* bundle = new MSPluginBundle(identifier, manifest.value(QLatin1String("name")).toString(), parent);
    bundle->m_url = url;
    bundle->m_manifest = manifest;
    return bundle;
}

QString MSPluginBundle::sketchFolder() const
{
    // An empty path would make QDir resolve against the current directory, hence the separate
    // case.
    return m_url.isEmpty() ? QString() : QDir(m_url.toLocalFile()).filePath(QStringLiteral("Contents/Sketch"));
}

bool MSPluginBundle::reloadManifest(QString* error)
{
    // A plug-in without files has nothing to read again, which counts as success.
    if (m_url.isEmpty())
        return true;
    QJsonObject manifest;
    if (!readManifest(QDir(sketchFolder()).filePath(QStringLiteral("manifest.json")), &manifest, error))
        return false;
    m_manifest = manifest;
    return true;
}

void MSPluginBundle::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged(enabled);
}
