#pragma once

#include <optional>

class YLDesignDataWriter;

// A point: the origin of a tile of a huge artboard's image.
struct YLModelPosition
{
    double x = 0;
    double y = 0;

    void writeJSON(YLDesignDataWriter& writer) const;
};
