/*
 * Rebuilds a window's menus from the menu model: the bar is cleared, the model is walked
 * recursively, and every menu met is watched for the next change of items. A changed title skips
 * the rebuild and updates its widget in place. Choosing a leaf hands its command to the runner.
 */
#include "shell/YLHostMenuBar.h"

#include "app/MSMenu.h"
#include "app/MSMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

QString shown(QString title)
{
    return title.replace(u'&', QStringLiteral("&&")); // titles are text, not mnemonics
}

} // namespace

YLHostMenuBar::YLHostMenuBar(QMenuBar* bar, MSMenu* mainMenu, Runner run)
    : QObject(bar), m_bar(bar), m_mainMenu(mainMenu), m_run(std::move(run))
{
    rebuild();
}

void YLHostMenuBar::watch(MSMenu* model)
{
    // A menu that gains or loses items is shown again once the change is complete.
    m_watches.append(connect(model, &MSMenu::itemsChanged, this, [this] {
        if (m_rebuildPending)
            return;
        // The flag folds a burst of changes into one rebuild, which the zero timer runs from the
        // event loop.
        m_rebuildPending = true;
        QTimer::singleShot(0, this, &YLHostMenuBar::rebuild);
    }));
}

void YLHostMenuBar::rebuild()
{
    m_rebuildPending = false;
    // The walk below watches every menu again, so without this one change would be reported once
    // per earlier rebuild.
    for (const QMetaObject::Connection& watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    if (!m_bar || !m_mainMenu)
        return;
    m_bar->clear();
    watch(m_mainMenu);
    for (MSMenuItem* item : m_mainMenu->itemArray()) {
        // A top-level item without a submenu is left out of the bar.
        if (!item->submenu())
            continue;
        QMenu* menu = m_bar->addMenu(shown(item->title()));
        menu->setObjectName(item->title());
        connect(item, &MSMenuItem::titleChanged, menu, [menu](const QString& title) { menu->setTitle(shown(title)); });
        fill(menu, item->submenu());
    }
}

void YLHostMenuBar::fill(QMenu* menu, MSMenu* model)
{
    watch(model);
    for (MSMenuItem* item : model->itemArray()) {
        if (item->isSeparatorItem()) {
            menu->addSeparator();
        } else if (item->submenu()) {
            QMenu* submenu = menu->addMenu(shown(item->title()));
            connect(item, &MSMenuItem::titleChanged, submenu,
                    [submenu](const QString& title) { submenu->setTitle(shown(title)); });
            fill(submenu, item->submenu());
        } else {
            QAction* action = menu->addAction(shown(item->title()));
            action->setObjectName(item->command());
            action->setData(item->command());
            connect(item, &MSMenuItem::titleChanged, action,
                    [action](const QString& title) { action->setText(shown(title)); });
            const QString command = item->command();
            // The command is captured by value, so the action keeps the one it was built with.
            connect(action, &QAction::triggered, this, [this, command] {
                if (m_run && !command.isEmpty())
                    m_run(command);
            });
        }
    }
}
