/*
 * Holds a stop's position and colour, either of which may be unset, for writing as JSON.
 */
#pragma once

#include "Application/Common/YLModelRgbaColor.h"

#include <optional>

class YLDesignDataWriter;

// One stop of a gradient.
struct YLModelGradientColorPoint
{
    std::optional<double> position;
    std::optional<YLModelRgbaColor> color;

    void writeJSON(YLDesignDataWriter& writer) const;
};
