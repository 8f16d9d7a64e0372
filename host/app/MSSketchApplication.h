#pragma once

#include <QObject>

class MSMenu;

// The host application object: reached by plug-ins for the host's main menu.
class MSSketchApplication final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSSketchApplication)

public:
    // The process's application object, created on first use.
    static MSSketchApplication* sketchApp();

    // The main menu; its items are the top-level menus of the menu bar.
    MSMenu* mainMenu() const { return m_mainMenu; }

private:
    MSSketchApplication();

    MSMenu* m_mainMenu = nullptr;
};
