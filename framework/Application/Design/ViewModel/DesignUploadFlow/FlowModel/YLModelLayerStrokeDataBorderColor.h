#pragma once

#include "Application/Common/YLModelRgbaColor.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelGradientColor.h"

#include <QString>

#include <optional>
#include <variant>

class YLDesignDataWriter;

// The colour of a border: a solid colour or a gradient (a border's gradient never carries an opacity).
struct YLModelLayerStrokeDataBorderColor
{
    std::optional<QString> type;
    std::optional<QString> name;
    // A colour for "normal", a gradient for the gradient types; nothing when unset.
    std::variant<std::monostate, YLModelRgbaColor, YLModelGradientColor> value;

    void writeJSON(YLDesignDataWriter& writer) const;
};
