#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardFlow.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerBound.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerExport.h"

#include "model/MSSwatch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class MSLayer;
class MSLayerGroup;

// A symbol instance whose detached group the walk read before the main thread puts it in the instance's
// place, with what the swap must also do: mark the group for export, and the export job that names it.
struct YLModelPendingDetach
{
    std::shared_ptr<MSLayer> instance;
    std::shared_ptr<MSLayerGroup> group;
    bool exported = false;
    YLModelLayerExportPtr job;
};

// What a layer walk hands from a layer to its children. The export, flow and detach lists are one set
// per artboard, shared by every options record of that artboard.
struct YLModelLayerParseOptions
{
    std::shared_ptr<YLModelLayerExportList> exports;
    std::shared_ptr<QList<YLModelArtboardFlow>> flows;
    // Without a list, instances are detached in the copy as the walk meets them.
    std::shared_ptr<QList<YLModelPendingDetach>> detaches;
    // Object ids of the symbol masters entered on the way down from the artboard.
    QStringList masterChains;
    QString artboardID;
    std::optional<QString> sourceArtboardID;
    QString documentID;
    // Name of the master of the outermost symbol instance around the layer.
    std::optional<QString> containerSourceName;
    // The artboard's frame in the document.
    YLModelLayerBound artboardBounds;
    // The mask rectangle that clips the layer, relative to the artboard; none when no mask applies.
    std::optional<YLModelLayerBound> maskBounds;
    QList<MSSwatch> swatches;
    bool isMarkVisibleArea = false;
    bool identifyByName = false;
    bool isSymbolInstanceAncestor = false;
};
