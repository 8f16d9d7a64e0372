#pragma once

#include <QColor>

// The border of a legacy button's look: width, corner radius and colour.
struct YLButtonOldBorderStyle
{
    float width = 0;
    float radius = 0;
    QColor color;
};
