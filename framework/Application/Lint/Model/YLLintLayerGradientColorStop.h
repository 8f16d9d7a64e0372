#pragma once

#include <QString>

// One stop of a gradient: a position from 0 to 1 and a colour text ("#rrggbbaa").
struct YLLintLayerGradientColorStop
{
    double position = 0;
    QString color;
};
