/*
 * Gathers what the design data keeps for one text run: three structured parts for font, spacing
 * and decorations, with two plain strings beside them. Each part may be unset as a whole, apart
 * from its own members being unset.
 */
#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextStyleFont.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextStyleFontStyles.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextStyleSpace.h"

#include <QString>

#include <optional>

class YLDesignDataWriter;

// One attribute run of a text layer.
struct YLModelLayerTextStyle
{
    std::optional<QString> value;
    std::optional<YLModelLayerTextStyleFont> font;
    std::optional<YLModelLayerTextStyleSpace> space;
    std::optional<YLModelLayerTextStyleFontStyles> fontStyles;
    std::optional<QString> align;

    void writeJSON(YLDesignDataWriter& writer) const;
};
