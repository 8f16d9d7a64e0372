#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class YLDesignDataWriter;

// The uploaded images of a layer exported at several scales: one address per scale label, and the SVG.
struct YLModelLayerHQSlice
{
    // Scale label (such as "@2x") to the address of the PNG at that scale, in the order they were added;
    // written as {"<label>": {"url": "<address>"}, ...}.
    std::optional<QList<QPair<QString, QString>>> bitmapURL;
    std::optional<float> realSliceWidth;
    std::optional<float> realSliceHeight;
    std::optional<QString> svgURL;

    void writeJSON(YLDesignDataWriter& writer) const;
};
