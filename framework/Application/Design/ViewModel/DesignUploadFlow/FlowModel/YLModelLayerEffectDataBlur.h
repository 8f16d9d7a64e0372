/*
 * Carries one blur of a layer, whose type, centre, angle and radius may each be unset, while the
 * enabled flag is false until something sets it.
 */
#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerEffectDataBlurCenter.h"

#include <QString>

#include <optional>

class YLDesignDataWriter;

// The enabled blur of a layer.
struct YLModelLayerEffectDataBlur
{
    std::optional<QString> blurType;
    std::optional<YLModelLayerEffectDataBlurCenter> center;
    std::optional<double> motionAngle;
    std::optional<double> radius;
    bool enabled = false;

    void writeJSON(YLDesignDataWriter& writer) const;
};
