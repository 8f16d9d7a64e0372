#pragma once

#include <optional>

class YLDesignDataWriter;

// A width and a height in points (single precision, as the design data stores sizes).
struct YLModelSize
{
    float width = 0;
    float height = 0;

    void writeJSON(YLDesignDataWriter& writer) const;
};
