#include "app/MSSketchApplication.h"

#include "app/MSMenu.h"

MSSketchApplication::MSSketchApplication() : m_mainMenu(new MSMenu(QString(), this)) {}

MSSketchApplication* MSSketchApplication::sketchApp()
{
    static MSSketchApplication* application = new MSSketchApplication; // lives as long as the process
    return application;
}
