/*
 * Holds a layer's effects for the design data: a list of shadows but at most one blur, where an
 * unset shadow list differs from an empty one.
 */
#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerEffectDataBlur.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerEffectDataShadow.h"

#include <QList>

#include <optional>

class YLDesignDataWriter;

// The shadows and blur of a layer.
struct YLModelLayerEffectData
{
    std::optional<QList<YLModelLayerEffectDataShadow>> shadows;
    std::optional<YLModelLayerEffectDataBlur> blur;

    void writeJSON(YLDesignDataWriter& writer) const;
};
