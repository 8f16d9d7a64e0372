/*
 * Describes a run's font and colour; the weight is kept twice, as a number and as a string, and
 * either form may be unset alone.
 */
#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelColorVar.h"

#include <QString>

#include <optional>

class YLDesignDataWriter;

// Font and colour of a text run.
struct YLModelLayerTextStyleFont
{
    std::optional<QString> name;
    std::optional<QString> family;
    std::optional<double> weight;
    std::optional<QString> fontWeight;
    std::optional<double> size;
    std::optional<YLModelColorVar> color;

    void writeJSON(YLDesignDataWriter& writer) const;
};
