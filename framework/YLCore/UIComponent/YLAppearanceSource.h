#pragma once

#include <QColor>

// Where the kit reads the desktop's appearance. The system's source reads Qt's palette; tests
// install a scripted one, so dark mode and the accent colour can be tested both ways.
class YLAppearanceSource
{
public:
    virtual ~YLAppearanceSource() = default;
    virtual bool isDark() const = 0;
    virtual QColor accentColor() const = 0;
};
