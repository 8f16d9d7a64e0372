#pragma once

#include "Application/Common/YLModelRgbaColor.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelGradientColor.h"

#include <QString>

#include <optional>
#include <variant>

class YLDesignDataWriter;

// One enabled fill of a layer: a solid colour (type "normal") or a gradient.
struct YLModelLayerFillDataColor
{
    std::optional<QString> type;
    std::optional<QString> name;
    // A colour for "normal", a gradient for the gradient types; nothing when unset.
    std::variant<std::monostate, YLModelRgbaColor, YLModelGradientColor> value;

    void writeJSON(YLDesignDataWriter& writer) const;
};
