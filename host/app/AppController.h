#pragma once

#include <QObject>
#include <QString>

class MSAssetLibraryController;
class MSPluginManager;

// The host's application controller: its library list and its plug-ins.
class AppController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppController)
public:
    static AppController* sharedInstance();

    MSAssetLibraryController* librariesController() const { return m_libraries; }
    MSPluginManager* pluginManager() const { return m_plugins; }

    // "$XDG_DATA_HOME/yalvo-host": the host's application-support folder.
    static QString applicationSupportFolder();
    // Its "Libraries" folder, where plug-ins keep the library files they fetch.
    static QString librariesFolder();

private:
    AppController();

    MSAssetLibraryController* m_libraries = nullptr; // children of this object
    MSPluginManager* m_plugins = nullptr;
};
