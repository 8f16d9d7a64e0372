#pragma once

#include <optional>

class YLDesignDataWriter;

// Line height, letter spacing and paragraph spacing of a text run.
struct YLModelLayerTextStyleSpace
{
    std::optional<double> lineHeight;
    std::optional<double> letterSpacing;
    std::optional<double> paragraph;

    void writeJSON(YLDesignDataWriter& writer) const;
};
