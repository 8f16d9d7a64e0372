#pragma once

#include "Application/Lint/Model/YLLintLayerGradientColorStop.h"

#include <QList>
#include <QPointF>

// A gradient of a layer style: type 0 linear, 1 radial, 2 angular; ends in unit coordinates.
struct YLLintLayerGradientColor
{
    int gradientType = 0;
    QPointF from;
    QPointF to;
    QList<YLLintLayerGradientColorStop> stops;
};
