#pragma once

#include <QJsonObject>
#include <QLibrary>
#include <QString>

#include <memory>

class MSMenu;
class QNetworkAccessManager;

// A plug-in as the host runs it: its manifest (menu, commands, the script's version and the
// host actions it listens to) and its framework library, loaded once, whose entry operations
// the host calls as the plug-in's script would.
class YLHostPlugin
{
public:
    // Reads "<folder>/Contents/Sketch/manifest.json" and loads the framework named there
    // ("Yalvo.framework" by default). Null with a reason on failure.
    static std::unique_ptr<YLHostPlugin> load(const QString& pluginFolder, QString* error);
    // The plug-in's start-up, once after loading.
    void loadInit();
    // Lends the plug-in a network for its requests, when the plug-in takes one.
    void useNetworkAccessManager(QNetworkAccessManager* network);
    ~YLHostPlugin();

    const QJsonObject& manifest() const { return m_manifest; }
    // The script's version: the manifest's "version".
    QString version() const;
    QString name() const;

    // Runs a command of the plug-in's menu: the command's identifier goes to menuAction.
    void runCommand(const QString& identifier);
    // Forwards a host action the plug-in listens to ("SelectionChanged.finish", "OpenDocument", ...);
    // actions it does not list are not sent.
    bool sendAction(const QString& hostAction, const QJsonObject& data);
    // The document-event key the plug-in listens with for a host action, empty when none.
    QString keyForAction(const QString& hostAction) const;

    // Appends the plug-in's item, with the manifest's menu, to the host's Plugins menu.
    void addMenu(MSMenu* pluginsMenu) const;

    // The manifest of a plug-in folder, or an error text.
    static QJsonObject readManifest(const QString& pluginFolder, QString* error);

private:
    YLHostPlugin() = default;

    QJsonObject m_manifest;
    QLibrary m_library;
    void (*m_loadInit)() = nullptr;
    void (*m_useNetworkAccessManager)(void*) = nullptr;
    void (*m_menuAction)(const char*, const char*) = nullptr;
    void (*m_documentAction)(const char*, const char*, const char*) = nullptr;
};
