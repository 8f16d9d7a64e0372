#pragma once

#include "Application/Common/YLModelRgbaColor.h"

#include <QString>

#include <optional>

class YLDesignDataWriter;

// A colour with the name of the document swatch it refers to.
struct YLModelColorVar
{
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<YLModelRgbaColor> value;

    void writeJSON(YLDesignDataWriter& writer) const;
};
