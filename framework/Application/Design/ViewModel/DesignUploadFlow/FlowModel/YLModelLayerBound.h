#pragma once

#include <optional>

class YLDesignDataWriter;

// A layer's rectangle relative to the top-left corner of its artboard, in points; also the artboard and
// mask rectangles that the walk hands down.
struct YLModelLayerBound
{
    double top = 0;
    double left = 0;
    double width = 0;
    double height = 0;

    void writeJSON(YLDesignDataWriter& writer) const;
};
