#pragma once

#include <QList>
#include <QObject>
#include <QString>

class MSMenuItem;

// A host menu: an ordered list of items (separators count as items). The main menu's items are
// the menu bar's top-level menus.
class MSMenu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSMenu)

public:
    explicit MSMenu(const QString& title = {}, QObject* parent = nullptr);

    QString title() const { return m_title; }
    const QList<MSMenuItem*>& itemArray() const { return m_items; }
    qsizetype numberOfItems() const { return m_items.size(); }
    // The item at an index, or null outside the list.
    MSMenuItem* itemAtIndex(qsizetype index) const;

    // Appends an item (owned by the menu) and returns it.
    MSMenuItem* addItemWithTitle(const QString& title, const QString& command = {});
    MSMenuItem* addSeparatorItem();
    void removeAllItems();

signals:
    void itemsChanged();

private:
    QString m_title;
    QList<MSMenuItem*> m_items;
};
