/*
 * Keeps an ordered list of items, created as children of the menu, and signals changes to that
 * list.
 */
#include "app/MSMenu.h"

#include "app/MSMenuItem.h"

MSMenu::MSMenu(const QString& title, QObject* parent) : QObject(parent), m_title(title) {}

MSMenuItem* MSMenu::itemAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

MSMenuItem* MSMenu::addItemWithTitle(const QString& title, const QString& command)
{
    auto* item = new MSMenuItem(title, this);
    item->setCommand(command);
    m_items.append(item);
    emit itemsChanged();
    return item;
}

MSMenuItem* MSMenu::addSeparatorItem()
{
    MSMenuItem* item = MSMenuItem::separatorItem(this);
    m_items.append(item);
    emit itemsChanged();
    return item;
}

void MSMenu::removeAllItems()
{
    // Deleting an item also deletes the submenu parented to it. The list is cleared before the
    // signal, so listeners meet no dangling pointers.
    qDeleteAll(m_items);
    m_items.clear();
    emit itemsChanged();
}
