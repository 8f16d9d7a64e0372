/*
 * Wraps the list of a layer's fills, keeping an unset list distinct from an empty one.
 */
#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerFillDataColor.h"

#include <QList>

#include <optional>

class YLDesignDataWriter;

// The enabled fills of a layer.
struct YLModelLayerFillData
{
    std::optional<QList<YLModelLayerFillDataColor>> colors;

    void writeJSON(YLDesignDataWriter& writer) const;
};
