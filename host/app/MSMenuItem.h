#pragma once

#include "app/MSMenu.h"

#include <QObject>
#include <QPointer>
#include <QString>

// One entry of a host menu: a titled item, optionally with a submenu, or a separator. The item
// with a command runs it when chosen.
class MSMenuItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSMenuItem)

public:
    explicit MSMenuItem(const QString& title, QObject* parent = nullptr);
    static MSMenuItem* separatorItem(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    bool isSeparatorItem() const { return m_separator; }

    // The submenu, owned by the item; null when it has none.
    MSMenu* submenu() const { return m_submenu; }
    void setSubmenu(MSMenu* submenu);

    // What choosing the item runs (a plug-in command's identifier); empty for none.
    QString command() const { return m_command; }
    void setCommand(const QString& command) { m_command = command; }

signals:
    void titleChanged(const QString& title);

private:
    QString m_title;
    bool m_separator = false;
    QPointer<MSMenu> m_submenu;
    QString m_command;
};
