#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerBasic.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerBound.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerEffectData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerFillData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSharedStyle.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerStrokeData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextData.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class YLDesignDataWriter;
struct YLModelLayerData;
using YLModelLayerDataPtr = std::shared_ptr<YLModelLayerData>;

// One layer of an artboard's design data, with its subtree.
struct YLModelLayerData
{
    std::optional<YLModelLayerBasic> basic;
    std::optional<YLModelLayerBound> bounds;
    // "" without an export job, else the placeholder "<id>_slice" that the upload replaces.
    std::optional<QString> slice;
    // Placeholders "<id>_URL" and "<id>_parts" of an exported artboard or symbol master.
    std::optional<QString> URL;
    std::optional<QString> parts;
    std::optional<YLModelLayerTextData> text;
    std::optional<YLModelLayerFillData> fill;
    std::optional<YLModelLayerStrokeData> stroke;
    std::optional<YLModelLayerEffectData> effect;
    std::optional<YLModelLayerSharedStyle> sharedStyle;
    // Unset on a layer the walk does not descend into.
    std::optional<QList<YLModelLayerDataPtr>> children;

    void writeJSON(YLDesignDataWriter& writer) const;
    // The hashed form (see YLDesignDataWriter::setHashedForm).
    void writeHashedJSON(YLDesignDataWriter& writer) const;
};
