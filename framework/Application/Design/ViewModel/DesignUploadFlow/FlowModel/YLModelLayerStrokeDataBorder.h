/*
 * Describes one border in members that may each be unset, so a border without a known width
 * differs from one of width zero.
 */
#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerStrokeDataBorderColor.h"

#include <QString>

#include <optional>

class YLDesignDataWriter;

// One enabled border: position, thickness and colour.
struct YLModelLayerStrokeDataBorder
{
    std::optional<QString> type;
    std::optional<double> strokeWidth;
    std::optional<YLModelLayerStrokeDataBorderColor> color;

    void writeJSON(YLDesignDataWriter& writer) const;
};
