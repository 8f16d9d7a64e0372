#pragma once

#include <QString>

#include <optional>

class YLDesignDataWriter;

// The uploaded image of one exported layer, which the upload puts in place of the layer's slice placeholder.
struct YLModelLayerSlice
{
    std::optional<QString> bitmapURL;
    std::optional<float> realSliceWidth;
    std::optional<float> realSliceHeight;
    std::optional<QString> svgURL;

    void writeJSON(YLDesignDataWriter& writer) const;
};
