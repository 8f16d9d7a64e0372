/*
 * Rules for walking an artboard's layers, kept free of walk state: each function works from its
 * arguments. artboardParseOptions makes the options for the root, and childOptions derives those
 * of each child from its parent's. walksChildren and childrenToParse decide how deep the walk
 * goes, fillLayerRecord reads one layer into its record, and orderChildren arranges the finished
 * records. The rest covers export settings, rounding and the texts of a failure.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseWalkRules.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadParseHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "YLCore/YLI18n.h"

#include "model/MSArtboardGroup.h"
#include "model/MSExportFormat.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A group with exactly 500 direct layers is still walked, one with 501 is not, unless it is
// exempt.
constexpr int kMaxDirectLayers = 500;
constexpr int kIconShapePaths = 51;

} // namespace

// A mask replaces the artboard's area here and is not cut to it. Without one the clip is the
// artboard's size, without its position on the page.
YLModelLayerBound YLDesignParseWalkRules::layerClip(const YLModelLayerParseOptions& options)
{
    if (options.maskBounds)
        return *options.maskBounds;
    YLModelLayerBound clip;
    clip.width = options.artboardBounds.width;
    clip.height = options.artboardBounds.height;
    return clip;
}

// Unlike layerClip, this combines the mask with the artboard's area, so both limit the children.
YLModelLayerBound YLDesignParseWalkRules::childrenClip(const YLModelLayerParseOptions& options)
{
    YLModelLayerBound clip;
    clip.width = options.artboardBounds.width;
    clip.height = options.artboardBounds.height;
    if (options.maskBounds)
        clip = YLDesignUploadHelper::getMaskedBounds(*options.maskBounds, clip);
    return clip;
}

void YLDesignParseWalkRules::fillLayerRecord(YLModelLayerData& record, const std::shared_ptr<MSLayer>& layer,
                                             const YLModelLayerParseOptions& options, MSDocument* document,
                                             const QString& documentName, bool isArm64)
{
    // Bounds come first: the flow parsing below dereferences them.
    record.bounds = YLDesignUploadHelper::getLayerBounds(layer, options.artboardBounds, layerClip(options),
                                                         options.isMarkVisibleArea, document);
    YLDesignUploadParseHelper::parseLayerFlowInfo(layer, *record.bounds, options, documentName);
    record.slice = QString();
    record.text = YLDesignUploadParseHelper::parseLayerTextData(layer, options.swatches, isArm64);
    record.fill = YLDesignUploadParseHelper::parseLayerFillData(layer, options.swatches);
    record.stroke = YLDesignUploadParseHelper::parseLayerStrokeData(layer, options.swatches);
    record.effect = YLDesignUploadParseHelper::parseLayerEffectData(layer, options.swatches);
    record.sharedStyle = YLDesignUploadParseHelper::parseLayerSharedStyle(layer, document);
}

// The export and flow lists are shared pointers, so all layers below one artboard add to the same
// two lists. Detaches, master chains, container name and the instance flag come from the walk
// instead, as they can change from level to level.
YLModelLayerParseOptions YLDesignParseWalkRules::childOptions(const YLModelLayerParseOptions& parent,
                                                              const ChildWalk& walk,
                                                              const QList<std::shared_ptr<MSLayer>>& siblings,
                                                              int index, const YLModelLayerBound& clip,
                                                              MSDocument* document)
{
    YLModelLayerParseOptions options;
    options.exports = parent.exports;
    options.flows = parent.flows;
    options.detaches = walk.detaches;
    options.masterChains = walk.masterChains;
    options.artboardID = parent.artboardID;
    options.sourceArtboardID = parent.sourceArtboardID;
    options.documentID = parent.documentID;
    options.containerSourceName = walk.containerSourceName;
    options.artboardBounds = parent.artboardBounds;
    options.swatches = parent.swatches;
    options.isMarkVisibleArea = parent.isMarkVisibleArea;
    options.identifyByName = parent.identifyByName;
    options.isSymbolInstanceAncestor = walk.isSymbolInstanceAncestor;
    // Without a mask maskBounds stays unset: the parent's mask is not handed down here, and
    // layerClip falls back to the artboard's size.
    if (const std::shared_ptr<MSLayer> maskLayer = YLDesignUploadHelper::getLayerMask(siblings, index + 1)) {
        options.maskBounds = YLDesignUploadHelper::getLayerBounds(maskLayer, parent.artboardBounds, clip,
                                                                  parent.isMarkVisibleArea, document);
    }
    return options;
}

bool YLDesignParseWalkRules::isArtboardOrMaster(const MSLayer* layer)
{
    return YLCommonUtils::isArtboard(layer) || YLCommonUtils::isSymbolMaster(layer);
}

// False means the group is kept as one layer and its children get no records. The type checks come
// first because the static_cast below relies on them. Artboards are exempt from the size limit,
// and symbol masters too when mastersExempt is set, but neither is exempt from the path rule at
// the end.
bool YLDesignParseWalkRules::walksChildren(const MSLayer* layer, bool mastersExempt)
{
    if (!YLCommonUtils::layerTypeOf(layer, QStringLiteral("MSLayerGroup")))
        return false;
    if (YLCommonUtils::layerTypeOf(layer, QStringLiteral("MSShapeGroup")))
        return false;
    const auto* group = static_cast<const MSLayerGroup*>(layer);
    const bool exempt = mastersExempt ? isArtboardOrMaster(layer) : YLCommonUtils::isArtboard(layer);
    if (!exempt && group->count() > kMaxDirectLayers)
        return false;
    int paths = 0;
    int others = 0;
    for (const std::shared_ptr<MSLayer>& child : YLCommonUtils::getLayerChildren(layer)) {
        if (YLCommonUtils::layerTypeOf(child.get(), QStringLiteral("MSShapePathLayer")))
            ++paths;
        else
            ++others;
    }
    // Many paths with hardly anything else are treated as one drawing. 51 paths and 1 other layer
    // are not walked; 51 paths and 2 others are, and so are 50 paths alone.
    return !(paths >= kIconShapePaths && others < 2);
}

// Keeps the group's own order. A null layer or one that is not a group gives an empty list, since
// the dynamic_cast yields null for both.
QList<std::shared_ptr<MSLayer>> YLDesignParseWalkRules::childrenToParse(const MSLayer* layer)
{
    QList<std::shared_ptr<MSLayer>> children;
    const auto* group = dynamic_cast<const MSLayerGroup*>(layer);
    if (!group)
        return children;
    for (const std::shared_ptr<MSLayer>& child : group->layers()) {
        if (YLDesignUploadHelper::isNeedParse(child.get()))
            children.append(child);
    }
    return children;
}

// Rounds 10.2 to 11 upwards and to 10 downwards; -0.5 goes down to -1. The clamp keeps the result
// within the range of a 32-bit integer.
double YLDesignParseWalkRules::wholePoints(double value, bool up)
{
    const double rounded = up ? std::ceil(value) : std::floor(value);
    return std::clamp(rounded, double(INT32_MIN), double(INT32_MAX));
}

YLModelLayerParseOptions YLDesignParseWalkRules::artboardParseOptions(const MSLayer& artboard,
                                                                      const QList<MSSwatch>& swatches,
                                                                      bool identifyByName, bool markVisibleArea)
{
    const MSRect frame = artboard.frame();
    YLModelLayerParseOptions options;
    // Both lists are created once per artboard here; childOptions then passes the same pointers
    // down.
    options.exports = std::make_shared<YLModelLayerExportList>();
    options.flows = std::make_shared<QList<YLModelArtboardFlow>>();
    options.swatches = swatches;
    options.artboardID = artboard.objectID();
    options.documentID = QString();
    options.identifyByName = identifyByName;
    options.isMarkVisibleArea = markVisibleArea;
    options.artboardBounds.top = float(frame.y());
    options.artboardBounds.left = float(frame.x());
    options.artboardBounds.width = float(frame.width());
    options.artboardBounds.height = float(frame.height());
    // artboardBounds keeps the position on the page, but the mask gets only a size, because clips
    // are measured from the artboard's own corner.
    YLModelLayerBound mask;
    mask.width = options.artboardBounds.width;
    mask.height = options.artboardBounds.height;
    options.maskBounds = mask;
    return options;
}

// From the named version on, the colour is the first fill of type normal that holds a plain RGBA
// value; other fills are skipped. Before it, the colour comes from the artboard's own background
// setting, if switched on. Nothing is returned when neither gives a colour.
std::optional<QString> YLDesignParseWalkRules::artboardBackgroundColor(const MSLayer& artboard)
{
    static const YLSketchVersion framesRelease =
        YLSketchVersionHelper::parseSketchVersionWithString(QStringLiteral("2025.1.1"));
    if (YLSketchVersionHelper::instance().isGreateAndEqual(framesRelease)) {
        const MSStyle style = artboard.style();
        if (!style.isValid())
            return std::nullopt;
        for (const YLModelLayerFillDataColor& fill : YLDesignUploadParseHelper::parseStyleFills(style.fills(), {})) {
            if (fill.type == QStringLiteral("normal") && std::holds_alternative<YLModelRgbaColor>(fill.value))
                return YLCommonUtils::rgbaToHex(std::get<YLModelRgbaColor>(fill.value));
        }
        return std::nullopt;
    }
    if (const auto* old = dynamic_cast<const MSArtboardGroup*>(&artboard); old && old->hasBackgroundColor())
        return YLCommonUtils::rgbaToHex(YLCommonUtils::mscolorToRgbaColor(old->backgroundColor()));
    return std::nullopt;
}

// Changes the layer passed in: its list of export formats is replaced by this single PNG format,
// not extended.
void YLDesignParseWalkRules::exportAtOneX(MSLayer& layer)
{
    MSExportFormat format = MSExportFormat::formatWithScale(1, QString(), QStringLiteral("png"));
    format.setNamingScheme(0);
    format.setName(QStringLiteral("@1x"));
    layer.exportOptions().setExportFormats({format});
}

void YLDesignParseWalkRules::roundExportedBounds(YLModelLayerBound& bounds)
{
    // The old values are kept because the edge tests need the size before rounding. With left 10.5
    // and width 20.5 the width becomes 21 and the right edge, 31, is whole, so left moves to 10.
    // With width 20 the edge is 30.5 and left stays 10.5. Narrowing the sum to float hides
    // differences too small for a float.
    const double width = bounds.width;
    const double height = bounds.height;
    const double left = bounds.left;
    const double top = bounds.top;
    bounds.width = wholePoints(width, true);
    bounds.height = wholePoints(height, true);
    // An edge moves down to a whole point only when the opposite edge already lies on one.
    const float right = float(width + left);
    if (right == std::floor(right))
        bounds.left = wholePoints(float(left), false);
    const float bottom = float(height + top);
    if (bottom == std::floor(bottom))
        bounds.top = wholePoints(float(top), false);
}

// Reverses the children, then moves slices to the front without disturbing the order within either
// part: a, slice, b becomes b, slice, a and then slice, b, a. A record without basic data counts
// as no slice, but the pointers themselves must not be null.
void YLDesignParseWalkRules::orderChildren(QList<YLModelLayerDataPtr>& children)
{
    std::reverse(children.begin(), children.end());
    std::stable_partition(children.begin(), children.end(), [](const YLModelLayerDataPtr& child) {
        return child->basic && child->basic->realType == QStringLiteral("MSSliceLayer");
    });
}

QString YLDesignParseWalkRules::exceptionText(std::exception_ptr exception)
{
    try {
        // An exception_ptr can only be examined by throwing it again. A null pointer, or an
        // exception not derived from std::exception, ends in the fixed text below.
        if (exception)
            std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("unknown exception");
}

// Only the first placeholder is replaced, and a "%@" inside the value is left as it is. Text
// without a placeholder comes back unchanged and the value is dropped.
QString YLDesignParseWalkRules::filled(QString text, const QString& value)
{
    const qsizetype at = text.indexOf(QStringLiteral("%@"));
    return at < 0 ? text : text.replace(at, 2, value);
}

QString YLDesignParseWalkRules::localized(const QString& key, const QString& value)
{
    return filled(YLI18n::localizedString(key), value);
}

QVariantMap YLDesignParseWalkRules::failureRecord(const QString& type, const QString& title, const QString& desc,
                                                  const std::optional<QString>& error)
{
    QVariantMap record{
        {DESIGN_UPLOAD_FAILURE_TYPE, type}, {DESIGN_UPLOAD_FAILURE_TITLE, title}, {DESIGN_UPLOAD_FAILURE_DESC, desc}};
    // The error key is left out when there is no error, so a reader can tell a missing error from
    // an empty one.
    if (error)
        record.insert(DESIGN_UPLOAD_FAILURE_ERROR, *error);
    return record;
}
