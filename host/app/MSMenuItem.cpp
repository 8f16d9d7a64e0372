/*
 * Holds one menu entry and owns its submenu through Qt parenting.
 */
#include "app/MSMenuItem.h"

#include "app/MSMenu.h"

MSMenuItem::MSMenuItem(const QString& title, QObject* parent) : QObject(parent), m_title(title) {}

MSMenuItem* MSMenuItem::separatorItem(QObject* parent)
{
    auto* item = new MSMenuItem(QString(), parent);
    item->m_separator = true;
    return item;
}

void MSMenuItem::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

void MSMenuItem::setSubmenu(MSMenu* submenu)
{
    // A replaced submenu is deleted, but setting the same one again must not destroy it. The
    // guarded pointer reads null if it was deleted elsewhere.
    if (m_submenu && m_submenu != submenu)
        delete m_submenu.data();
    m_submenu = submenu;
    if (submenu)
        submenu->setParent(this);
}
