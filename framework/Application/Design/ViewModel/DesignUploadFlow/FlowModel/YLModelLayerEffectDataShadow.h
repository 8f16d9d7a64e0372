/*
 * Describes one shadow in members that may each be unset, so a missing offset, blur or spread can
 * be told apart from a zero.
 */
#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelColorVar.h"

#include <QString>

#include <optional>

class YLDesignDataWriter;

// One enabled drop or inner shadow.
struct YLModelLayerEffectDataShadow
{
    std::optional<QString> type;
    std::optional<double> offsetX;
    std::optional<double> offsetY;
    std::optional<double> blur;
    std::optional<double> spread;
    std::optional<YLModelColorVar> color;

    void writeJSON(YLDesignDataWriter& writer) const;
};
