/*
 * Creates the host's single controller on first use and works out the folders its data lives in.
 * Its constructor also builds the library controller, which reads the stored list straight away.
 */
#include "app/AppController.h"

#include "app/MSAssetLibraryController.h"
#include "app/MSPluginManager.h"

#include <QCoreApplication>
#include <QDir>

AppController::AppController()
    : m_libraries(new MSAssetLibraryController(
          QDir(applicationSupportFolder()).filePath(QStringLiteral("libraries.json")), this)),
      m_plugins(new MSPluginManager(this))
{
}

AppController* AppController::sharedInstance()
{
    // Never deleted: plug-ins may hold its libraries until the process ends.
    static AppController* const controller = [] {
        // The first caller may be on any thread, so the object and its children are moved to the
        // application's thread. Without an application object they stay on the creating thread.
        auto* created = new AppController;
        if (QCoreApplication* application = QCoreApplication::instance())
            created->moveToThread(application->thread());
        return created;
    }();
    return controller;
}

QString AppController::applicationSupportFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty variable counts as unset: with home /home/u the result is
    // /home/u/.local/share/yalvo-host.
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("yalvo-host"));
}

QString AppController::librariesFolder()
{
    return QDir(applicationSupportFolder()).filePath(QStringLiteral("Libraries"));
}
