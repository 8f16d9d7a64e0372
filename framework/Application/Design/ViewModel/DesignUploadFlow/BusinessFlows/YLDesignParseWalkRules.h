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
