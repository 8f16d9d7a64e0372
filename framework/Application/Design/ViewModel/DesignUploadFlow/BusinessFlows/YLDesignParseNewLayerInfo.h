#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerParseOptions.h"

#include <QList>

#include <memory>
#include <optional>

class MSLayer;

// One node of the level-by-level walk: a layer, its record (its children's records are attached when
// their level is done), the children still to walk, and the layer's own walk options.
struct YLDesignParseNewLayerInfo
{
    std::shared_ptr<MSLayer> layer;
    YLModelLayerDataPtr layerData;
    // Nothing for a leaf.
    std::optional<QList<std::shared_ptr<MSLayer>>> subLayers;
    YLModelLayerParseOptions options;
};
