#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextStyle.h"

#include <QList>

#include <optional>

class YLDesignDataWriter;

// The text runs of a text layer.
struct YLModelLayerTextData
{
    std::optional<QList<YLModelLayerTextStyle>> styles;

    void writeJSON(YLDesignDataWriter& writer) const;
};
