#pragma once

#include <optional>

class YLDesignDataWriter;

// The centre of a blur as the host gives it.
struct YLModelLayerEffectDataBlurCenter
{
    std::optional<double> x;
    std::optional<double> y;

    void writeJSON(YLDesignDataWriter& writer) const;
};
