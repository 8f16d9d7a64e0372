/*
 * Maps identifiers to plug-ins, becomes their QObject parent, and forwards their enabled changes
 * as its own list signal.
 */
#include "app/MSPluginManager.h"

#include "app/MSPluginBundle.h"

#include <QFileInfo>
#include <QUrl>

MSPluginManager::MSPluginManager(QObject* parent) : QObject(parent) {}

MSPluginBundle* MSPluginManager::addPlugin(MSPluginBundle* plugin)
{
    if (!plugin)
        return nullptr;
    plugin->setParent(this);
    // Adding the same object again must not delete it, hence the pointer comparison.
    if (MSPluginBundle* previous = m_plugins.value(plugin->identifier()); previous && previous != plugin)
        previous->deleteLater();
    m_plugins.insert(plugin->identifier(), plugin);
    connect(plugin, &MSPluginBundle::enabledChanged, this, &MSPluginManager::pluginsChanged);
    emit pluginsChanged();
    return plugin;
}

MSPluginBundle* MSPluginManager::loadPluginAtPath(const QString& folder, QString* error)
{
    // A failed load passes nullptr on to addPlugin(), which returns it and leaves the map
    // unchanged.
    return addPlugin(
        MSPluginBundle::pluginBundleWithURL(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()), error));
}

void MSPluginManager::removePlugin(const QString& identifier)
{
    MSPluginBundle* plugin = m_plugins.take(identifier);
    if (!plugin)
        return;
    // The object lives on until its deferred deletion, so its signals are cut off now.
    plugin->disconnect(this);
    plugin->deleteLater();
    emit pluginsChanged();
}
