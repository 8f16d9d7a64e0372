#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class MSMenu;
class QMenu;
class QMenuBar;

// Shows the host's main menu (the menu model plug-ins change) in a window's menu bar, following
// every change of titles or items. Choosing an item runs its command.
class YLHostMenuBar final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLHostMenuBar)

public:
    using Runner = std::function<void(const QString& command)>;

    YLHostMenuBar(QMenuBar* bar, MSMenu* mainMenu, Runner run);
    void rebuild();

private:
    void fill(QMenu* menu, MSMenu* model);
    void watch(MSMenu* model);

    QPointer<QMenuBar> m_bar;
    QPointer<MSMenu> m_mainMenu;
    Runner m_run;
    QList<QMetaObject::Connection> m_watches;
    bool m_rebuildPending = false;
};
