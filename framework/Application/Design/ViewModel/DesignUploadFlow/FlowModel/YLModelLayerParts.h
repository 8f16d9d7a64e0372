/*
 * Describes one image tile, whose address, position and size stay unset until filled in, while the
 * show flag starts as true rather than unset.
 */
#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelPosition.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelSize.h"

#include <QString>

#include <optional>

class YLDesignDataWriter;

// One tile of a huge artboard's image.
struct YLModelLayerParts
{
    std::optional<QString> imageURL;
    std::optional<YLModelPosition> position;
    std::optional<YLModelSize> size;
    bool show = true;

    void writeJSON(YLDesignDataWriter& writer) const;
};
