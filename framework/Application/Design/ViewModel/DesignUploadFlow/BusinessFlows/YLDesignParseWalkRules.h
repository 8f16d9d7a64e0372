#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerParseOptions.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerBound.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <memory>
#include <optional>

class MSDocument;
class MSLayer;

// Rules the layer walks of the parse steps share.
namespace YLDesignParseWalkRules {

inline const QString kFixMarkerName = QStringLiteral("_yalvo_fix_");

bool isArtboardOrMaster(const MSLayer* layer);
// Whether a walk descends into the layer: a group that is not a shape group, not a crowd of more than
// 500 direct layers (artboards, and masters when exempted, excepted) and not an icon of 51 or more shape
// paths with fewer than two other children.
bool walksChildren(const MSLayer* layer, bool mastersExempt);
// The direct layers of a group that the walks parse, in the host's order (bottom first).
QList<std::shared_ptr<MSLayer>> childrenToParse(const MSLayer* layer);
// The options a walk starts an artboard with: fresh export and flow lists, the artboard's frame as its
// bounds and as the mask that clips its layers.
YLModelLayerParseOptions artboardParseOptions(const MSLayer& artboard, const QList<MSSwatch>& swatches,
                                              bool identifyByName, bool markVisibleArea);
// The rectangle that clips a layer's own bounds: its mask, or the whole artboard without one.
YLModelLayerBound layerClip(const YLModelLayerParseOptions& options);
// The rectangle that clips the children of a layer: the artboard, narrowed by the layer's mask.
YLModelLayerBound childrenClip(const YLModelLayerParseOptions& options);
// Fills a layer's record from its bounds on (flow, text, fill, stroke, effect, shared style); the walks
// differ only in where its basic record comes from and in how they report a failure, which this throws.
void fillLayerRecord(YLModelLayerData& record, const std::shared_ptr<MSLayer>& layer,
                     const YLModelLayerParseOptions& options, MSDocument* document, const QString& documentName,
                     bool isArm64);

// What a walk hands a child beyond its parent's options: the master chain, the deferred detaches (the
// main walk's only), the outermost instance's master and whether an instance is above.
struct ChildWalk
{
    QStringList masterChains;
    std::shared_ptr<QList<YLModelPendingDetach>> detaches;
    std::optional<QString> containerSourceName;
    bool isSymbolInstanceAncestor = false;
};
// The options of the child at `index` of `siblings`: the parent's artboard-wide lists and settings, the
// walk's own values, and the mask above the child clipped by `clip`.
YLModelLayerParseOptions childOptions(const YLModelLayerParseOptions& parent, const ChildWalk& walk,
                                      const QList<std::shared_ptr<MSLayer>>& siblings, int index,
                                      const YLModelLayerBound& clip, MSDocument* document);

// The artboard's background colour as "#rrggbbaa": its first normal solid fill from 2025.1.1 on,
// before that the artboard's own background colour when it has one.
std::optional<QString> artboardBackgroundColor(const MSLayer& artboard);
// Gives a detached instance the one PNG export at 1x from which the upload draws its image.
void exportAtOneX(MSLayer& layer);
// The bounds of an exported layer on whole points.
void roundExportedBounds(YLModelLayerBound& bounds);
// A whole number of points that fits the 32-bit numbers the service reads.
double wholePoints(double value, bool up);
// Reverses children to top first and moves slices to the front, keeping their order.
void orderChildren(QList<YLModelLayerDataPtr>& children);

QString exceptionText(std::exception_ptr exception);
// A localised text with its one "%@" filled in.
QString localized(const QString& key, const QString& value);
// A text with its one "%@" filled in.
QString filled(QString text, const QString& value);
QVariantMap failureRecord(const QString& type, const QString& title, const QString& desc,
                          const std::optional<QString>& error = {});

} // namespace YLDesignParseWalkRules
