#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerExportOption.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class MSLayer;

// One image the upload has to export: the layer of the hidden copy, the artboard it belongs to, the
// placeholder it fills in the design data, and, once planned and exported, its options and result.
struct YLModelLayerExport
{
    // An artboard's or symbol master's own image.
    bool isArtboard = false;
    // The group of a symbol instance that is exported only because its master is.
    bool isCut = false;
    QString artboardID;
    std::optional<QList<YLModelLayerExportOption>> options;
    std::shared_ptr<MSLayer> exportLayer;
    QString placeholder;
    // "URL" (text), "slice" (YLModelLayerSlice or YLModelLayerHQSlice), "parts" (list of YLModelLayerParts).
    std::optional<QVariantMap> result;
};

using YLModelLayerExportPtr = std::shared_ptr<YLModelLayerExport>;
using YLModelLayerExportList = QList<YLModelLayerExportPtr>;
