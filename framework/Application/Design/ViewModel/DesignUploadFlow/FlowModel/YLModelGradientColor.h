#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelGradientColorPoint.h"

#include <QList>

#include <optional>

class YLDesignDataWriter;

// A gradient: its ends as the host gives them, its own opacity and its stops.
struct YLModelGradientColor
{
    std::optional<double> fromX;
    std::optional<double> fromY;
    std::optional<double> toX;
    std::optional<double> toY;
    std::optional<double> opacity;
    std::optional<QList<YLModelGradientColorPoint>> colorStops;

    void writeJSON(YLDesignDataWriter& writer) const;
};
