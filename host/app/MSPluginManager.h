#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class MSPluginBundle;

// The host's installed plug-ins, by identifier. Any of them can be switched off and on again.
class MSPluginManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSPluginManager)
public:
    explicit MSPluginManager(QObject* parent = nullptr);

    // identifier → plug-in (owned by the manager).
    QMap<QString, MSPluginBundle*> plugins() const { return m_plugins; }
    MSPluginBundle* pluginWithIdentifier(const QString& identifier) const { return m_plugins.value(identifier); }
    // Installs a plug-in (taking it); one with the same identifier is replaced. Returns it.
    MSPluginBundle* addPlugin(MSPluginBundle* plugin);
    // Reads a plug-in folder and installs it; nullptr (and the reason) when it is not a plug-in.
    MSPluginBundle* loadPluginAtPath(const QString& folder, QString* error = nullptr);
    void removePlugin(const QString& identifier);

signals:
    // A plug-in came, went, or was switched on or off.
    void pluginsChanged();

private:
    QMap<QString, MSPluginBundle*> m_plugins;
};
