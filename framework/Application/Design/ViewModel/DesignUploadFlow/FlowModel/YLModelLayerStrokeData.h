#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerStrokeDataBorder.h"

#include <QList>

#include <optional>

class YLDesignDataWriter;

// The borders, corner radii and dash pattern of a layer.
struct YLModelLayerStrokeData
{
    std::optional<QList<YLModelLayerStrokeDataBorder>> borders;
    std::optional<QList<double>> radius;
    std::optional<QList<double>> dash;

    void writeJSON(YLDesignDataWriter& writer) const;
};
