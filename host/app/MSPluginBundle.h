#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

// One installed plug-in: a "<name>.sketchplugin" folder whose "Contents/Sketch/manifest.json" names it.
class MSPluginBundle final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSPluginBundle)
public:
    // Reads a plug-in folder; nullptr (and the reason) when its manifest is missing, not JSON, or has no
    // identifier.
    static MSPluginBundle* pluginBundleWithURL(const QUrl& url, QString* error = nullptr, QObject* parent = nullptr);
    // A plug-in known only by its identifier and name (tests, plug-ins without files).
    MSPluginBundle(const QString& identifier, const QString& name, QObject* parent = nullptr);

    QString identifier() const { return m_identifier; }
    QString name() const { return m_name; }
    // The plug-in's folder; empty for a plug-in without files.
    QUrl url() const { return m_url; }
    // The folder that holds manifest.json (and the plug-in's framework).
    QString sketchFolder() const;
    QJsonObject manifest() const { return m_manifest; }
    // Reads the manifest again (the plug-in rewrites its titles when its language changes).
    bool reloadManifest(QString* error = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void enabledChanged(bool enabled);

private:
    QString m_identifier;
    QString m_name;
    QUrl m_url;
    QJsonObject m_manifest;
    bool m_enabled = true;
};
