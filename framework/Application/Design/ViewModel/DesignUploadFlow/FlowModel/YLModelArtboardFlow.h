#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardFlowData.h"

#include <QString>

#include <optional>

class YLDesignDataWriter;

// One prototype link of an artboard: the linking layer's bounds and the link.
struct YLModelArtboardFlow
{
    std::optional<double> top;
    std::optional<double> left;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<QString> interactionType;
    std::optional<YLModelArtboardFlowData> flow;

    void writeJSON(YLDesignDataWriter& writer) const;
};
