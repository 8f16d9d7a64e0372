#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardInfo.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerExport.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelSize.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerBound.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"

#include "model/MSSwatch.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class MSDocument;
class MSLayer;

// What the layer walks share: which layers are parsed, a layer's type names, swatch names, the mask that
// clips a layer, layer bounds relative to the artboard, and the id-free copy the content hash is taken of.
class YLDesignUploadHelper
{
public:
    // Whether a walk parses the layer at all (hidden and "-yalvo-" layers are not).
    static bool isNeedParse(const MSLayer* layer);
    // "Artboard", "Group", "ShapePath", ... or the class name itself; "mask" for a clipping mask.
    static QString getLayerRealType(const MSLayer* layer);
    // "group", "rect", "text", ...; "mask" for a clipping mask; nothing for classes outside the table.
    static std::optional<QString> tranToWebType(const MSLayer* layer);
    static std::optional<QString> getSwatchColorName(const QString& swatchID, const QList<MSSwatch>& swatches);
    // The mask that clips the sibling at position count - 1 (siblings bottom first), or nothing.
    static std::shared_ptr<MSLayer> getLayerMask(const QList<std::shared_ptr<MSLayer>>& siblings, int count);

    // The layer's rectangle relative to its artboard, clipped to the mask.
    static YLModelLayerBound getLayerBounds(const std::shared_ptr<MSLayer>& layer, const YLModelLayerBound& artBounds,
                                            const YLModelLayerBound& maskBounds, bool isMark, MSDocument* document);
    // The bounds clipped to the mask; a rectangle outside it collapses onto the mask's nearest edge.
    static YLModelLayerBound getMaskedBounds(const YLModelLayerBound& bounds, const YLModelLayerBound& mask);

    // Copies without ids, library references or placeholders, for the content hash.
    static QList<YLModelLayerDataPtr> cloneLayerData(const QList<YLModelLayerDataPtr>& layers);
    static YLModelArtboardData cloneArtboardData(const YLModelArtboardData& artboard);

    // --- The export plan of an artboard to upload, and the merge of its uploaded images ---
    // Sets the options of every export job of the artboard for the device and quality settings, sets the
    // artboard's exportCount to the number of images they make, and returns the jobs in their order.
    static YLModelLayerExportList getNeedExportLayers(YLModelArtboardInfo& artboard, bool isUploadHQDesign,
                                                      bool isUploadHDSlice, const QString& deviceSize,
                                                      double artboardScale, double sliceScale);
    // The one scale of the artboard's own image.
    static QList<double> getArtboardExportScales(const YLModelSize& size, bool isUploadHQDesign,
                                                 const QString& deviceSize, double artboardScale);
    // Writes one uploaded image (an empty address when it failed) into the job's result: the artboard's
    // "URL", or the layer's "slice" record (YLModelLayerSlice, or YLModelLayerHQSlice with an HD label).
    static void mergeLayerDataAndSlice(YLModelLayerExport& job, const QString& url, const QString& format,
                                       const QSizeF& realSize, const std::optional<QString>& hqSliceSacle);
};
