#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

// One colour stop of a colour view's gradient: where along the gradient (0 to 1) and which colour.
struct YLColorViewGradientStop
{
    double location = 0;
    QColor color;
};

// A gradient for a colour view. `from` and `to` lie in the view's unit square, x from the left edge
// and y from the top edge. Types: 0 linear, 1 radial, 2 conic; any other draws nothing.
struct YLColorViewGradient
{
    enum Type : unsigned { Linear = 0, Radial = 1, Conic = 2 };

    QPointF from;
    QPointF to;
    unsigned gradientType = Linear;
    QList<YLColorViewGradientStop> stops;
};
