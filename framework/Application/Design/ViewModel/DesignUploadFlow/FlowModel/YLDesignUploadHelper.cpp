/*
 * Decides which host layers an upload walk takes in, names their types, measures them against
 * their artboard and mask, copies finished records without ids, and plans and merges image
 * exports. Type naming and parsing rest on one class-name table, and a clipping mask overrides
 * what the table says. Measuring ends in a clip to the mask rectangle on each path. For exports,
 * getNeedExportLayers must first give each job its options and the artboard its image count;
 * mergeLayerDataAndSlice then folds the uploaded images into the job one call at a time. The
 * methods keep no state between calls apart from constant tables.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadGetLayerBounds.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerHQSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSlice.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLSketchVersionHelper.h"

#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Thresholds parsed once: the walks compare with them for every layer.
const YLSketchVersion kFramesRelease = YLSketchVersionHelper::parseSketchVersionWithString(QStringLiteral("2025.1.1"));

// One row of the class-name table. An empty webType means the class is known but has no web type,
// which tranToWebType reports just as it reports a class outside the table.
struct LayerTypes
{
    QString realType;
    std::optional<QString> webType;
};

// The table is built on the first call and then shared, so callers may keep iterators into it for
// comparison with constEnd(). Several shape classes share the real type "ShapePath" and are told
// apart only by their web type.
const QHash<QString, LayerTypes>& layerTypeTable()
{
    static const QHash<QString, LayerTypes> table{
        {QStringLiteral("MSArtboardGroup"), {QStringLiteral("Artboard"), QStringLiteral("group")}},
        {QStringLiteral("MSBitmapLayer"), {QStringLiteral("Image"), QStringLiteral("image")}},
        {QStringLiteral("MSHotspotLayer"), {QStringLiteral("HotSpot"), QStringLiteral("hotspot")}},
        {QStringLiteral("MSLayerGroup"), {QStringLiteral("Group"), QStringLiteral("group")}},
        {QStringLiteral("MSOvalShape"), {QStringLiteral("ShapePath"), QStringLiteral("oval")}},
        {QStringLiteral("MSPolygonShape"), {QStringLiteral("ShapePath"), QStringLiteral("polygon")}},
        {QStringLiteral("MSRectangleShape"), {QStringLiteral("ShapePath"), QStringLiteral("rect")}},
        {QStringLiteral("MSShapePathLayer"), {QStringLiteral("path"), QStringLiteral("path")}},
        {QStringLiteral("MSStarShape"), {QStringLiteral("ShapePath"), QStringLiteral("star")}},
        {QStringLiteral("MSSymbolInstance"), {QStringLiteral("SymbolInstance"), QStringLiteral("symbol")}},
        {QStringLiteral("MSSymbolMaster"), {QStringLiteral("SymbolMaster"), std::nullopt}},
        {QStringLiteral("MSTextLayer"), {QStringLiteral("Text"), QStringLiteral("text")}},
        {QStringLiteral("MSTriangleShape"), {QStringLiteral("ShapePath"), QStringLiteral("triangle")}},
        {QStringLiteral("Mask"), {QStringLiteral("mask"), QStringLiteral("mask")}},
        {QStringLiteral("Shape"), {QStringLiteral("Shape"), QStringLiteral("shape")}},
    };
    return table;
}

// Copies what describes the layer's look and blanks what identifies it, so two records that differ
// only in ids give equal copies. Children go through cloneLayerData, which calls back here, so the
// whole subtree is treated alike. A new content field on the record has to be copied here too, or
// a change in it will not show in the copy.
YLModelLayerDataPtr cloneLayer(const YLModelLayerData& layer)
{
    auto copy = std::make_shared<YLModelLayerData>();
    YLModelLayerBasic basic;
    // The ids are assigned null strings instead of being left alone, so each copy has them in the
    // same state whatever the source held. imageID below is kept on purpose of content: a replaced
    // bitmap must still make the copy differ.
    basic.id = QString();
    basic.sourceID = QString();
    basic.symbolId = QString();
    basic.symbolMasterId = QString();
    if (layer.basic) {
        basic.name = layer.basic->name;
        basic.type = layer.basic->type;
        basic.realType = layer.basic->realType;
        basic.opacity = layer.basic->opacity;
        basic.imageID = layer.basic->imageID;
        basic.maskType = layer.basic->maskType;
    }
    copy->basic = std::move(basic);
    // For URL, parts and slice only the presence survives. A layer that has a slice still differs
    // from one that has none, but the slice's own value has no effect on the copy.
    if (layer.URL)
        copy->URL = QString();
    if (layer.parts)
        copy->parts = QString();
    if (layer.slice)
        copy->slice = QString();
    copy->bounds = layer.bounds;
    copy->text = layer.text;
    copy->fill = layer.fill;
    copy->stroke = layer.stroke;
    copy->effect = layer.effect;
    // The copy gets a shared style record even when the source has none. The name and type are
    // kept, so moving a layer to a style with another name changes the copy while a new style id
    // does not.
    YLModelLayerSharedStyle sharedStyle;
    sharedStyle.id = QString();
    if (layer.sharedStyle) {
        sharedStyle.name = layer.sharedStyle->name;
        sharedStyle.type = layer.sharedStyle->type;
    }
    copy->sharedStyle = std::move(sharedStyle);
    // An empty child list is treated like a missing one: in both cases the copy's children stay
    // unset.
    if (layer.children && !layer.children->isEmpty())
        copy->children = YLDesignUploadHelper::cloneLayerData(*layer.children);
    return copy;
}

} // namespace

// The tests run from cheap refusals to acceptance. Slices and hotspots are let in by their own
// test, so they need not be styled layers; anything else must be one.
bool YLDesignUploadHelper::isNeedParse(const MSLayer* layer)
{
    if (!layer)
        return false;
    if (layer->name().startsWith(QStringLiteral("-yalvo-")))
        return false;
    if (!layer->isVisible())
        return false;
    // The host version first: it is the cheap test, and on newer hosts it settles the question.
    if (YLSketchVersionHelper::instance().isLess(kFramesRelease) && tranToWebType(layer) == QStringLiteral("group") &&
        YLCommonUtils::getLayerChildren(layer).isEmpty())
        return false;
    if (YLCommonUtils::isSlice(layer) || YLCommonUtils::isHotSpot(layer))
        return true;
    return YLCommonUtils::isStyledLayer(layer);
}

// Falls back to the class name, so a class outside the table still gets a usable text, where
// tranToWebType gives nothing. The mask test comes before the lookup: a rectangle used as a
// clipping mask is "mask" here, not "ShapePath".
QString YLDesignUploadHelper::getLayerRealType(const MSLayer* layer)
{
    if (!layer)
        return {};
    if (layer->hasClippingMask())
        return QStringLiteral("mask");
    const QString className = layer->className();
    const auto found = layerTypeTable().constFind(className);
    return found != layerTypeTable().constEnd() ? found->realType : className;
}

std::optional<QString> YLDesignUploadHelper::tranToWebType(const MSLayer* layer)
{
    if (!layer)
        return std::nullopt;
    if (layer->hasClippingMask())
        return QStringLiteral("mask");
    const auto found = layerTypeTable().constFind(layer->className());
    return found != layerTypeTable().constEnd() ? found->webType : std::nullopt;
}

// A linear search in which the first swatch with the id wins. An id that is not in the list gives
// nothing, and the colour then goes without a name.
std::optional<QString> YLDesignUploadHelper::getSwatchColorName(const QString& swatchID,
                                                                const QList<MSSwatch>& swatches)
{
    for (const MSSwatch& swatch : swatches) {
        if (swatch.objectID() == swatchID)
            return swatch.name();
    }
    return std::nullopt;
}

// Looks only at the first count siblings, since a mask clips what lies above it. With siblings
// mask, a, b and count 3 the search passes b and a and stops at index 0, so the mask is returned
// for b.
std::shared_ptr<MSLayer> YLDesignUploadHelper::getLayerMask(const QList<std::shared_ptr<MSLayer>>& siblings, int count)
{
    // The clamp keeps the indexes valid for a count that is negative or beyond the list. A count
    // of 0 leaves both loops without a step and ends in nullptr.
    const int taken = std::clamp(count, 0, int(siblings.size()));
    // Nearest first: the sibling itself, then the ones below it.
    int maskIndex = -1;
    for (int i = taken - 1; i >= 0; --i) {
        if (siblings[i] && siblings[i]->hasClippingMask()) {
            maskIndex = i;
            break;
        }
    }
    // A mask found at the last taken position is the layer itself, and a layer is not clipped by
    // itself, even if another mask lies below.
    if (maskIndex < 0 || maskIndex == taken - 1)
        return nullptr;
    // The chain between the layer and the mask must be unbroken, both ends included. If a in the
    // siblings mask, a, b breaks the chain, b gets no mask.
    for (int i = taken - 1; i >= maskIndex; --i) {
        if (siblings[i] && siblings[i]->shouldBreakMaskChain())
            return nullptr;
    }
    return siblings[maskIndex];
}

// Picks one of three measurements, then clips the result to maskBounds. An artboard gives only its
// size and leaves left and top as the new record has them; a marked layer with borders or shadows
// gives its influence rectangle; the rest give their plain rectangle. A null layer yields the clip
// of a default record.
YLModelLayerBound YLDesignUploadHelper::getLayerBounds(const std::shared_ptr<MSLayer>& layer,
                                                       const YLModelLayerBound& artBounds,
                                                       const YLModelLayerBound& maskBounds, bool isMark,
                                                       MSDocument* document)
{
    Q_UNUSED(artBounds)
    YLModelLayerBound bounds;
    if (!layer)
        return getMaskedBounds(bounds, maskBounds);
    const MSLayerGroup* artboard = layer->parentArtboard();
    // Host rectangles are in canvas coordinates, so the artboard's corner is subtracted from them.
    // A layer at 1040, 260 in an artboard at 1000, 200 gets left 40 and top 60. Without a parent
    // artboard the origin is 0, 0 and the canvas coordinates stay.
    const QPointF origin = artboard ? artboard->rect().topLeft() : QPointF();
    // style() is asked only of styled layers. The others carry a default MSStyle, which is why
    // isValid() is tested before the lists are read.
    const MSStyle style = YLCommonUtils::isStyledLayer(layer.get()) ? layer->style() : MSStyle();

    if (YLCommonUtils::isArtboard(layer.get())) {
        bounds.width = layer->frame().width();
        bounds.height = layer->frame().height();
    } else if (style.isValid() && isMark && (!style.shadows().isEmpty() || !style.borders().isEmpty())) {
        const QRectF influence = YLDesignUploadGetLayerBounds::getAbsoluteInfluenceRect(layer.get());
        bounds.left = influence.x() - origin.x();
        bounds.top = influence.y() - origin.y();
        bounds.width = influence.width();
        bounds.height = influence.height();

        bool blurred = false;
        // Newer hosts keep a list of blurs, where one enabled entry is enough; older hosts keep a
        // single blur.
        if (YLSketchVersionHelper::instance().isGreateAndEqual(kFramesRelease)) {
            if (const std::optional<QList<MSStyleBlur>> blurs = style.blurs())
                blurred =
                    std::any_of(blurs->begin(), blurs->end(), [](const MSStyleBlur& blur) { return blur.isEnabled(); });
        } else if (const std::optional<MSStyleBlur> blur = style.blur()) {
            blurred = blur->isEnabled();
        }
        // Exporting renders the layer, which is costly, so it is done only for a blurred layer
        // that is itself exported and is neither a symbol instance nor a slice.
        if (blurred && YLCommonUtils::isLayerExported(layer.get()) && !YLCommonUtils::isSymbolInstance(layer.get()) &&
            !YLCommonUtils::isSlice(layer.get())) {
            // A blur's reach is what the host's exporter draws; measure it at scale 1.
            const QString format = QStringLiteral("png");
            const QByteArray image = YLCommonUtils::layerExporter(layer, document, format, {1.0}, false, MSRect());
            const QSize realSize = YLCommonUtils::getSliceRealSizeFromImage(image, format, 1.0);
            // Without an image there is nothing measured; the influence rectangle stands.
            if (!image.isEmpty() && !realSize.isEmpty()) {
                // The extra size is spread evenly on both sides, which keeps the centre in place:
                // an influence width of 100 and an image width of 140 move left back by 20. The
                // corner must be moved before width and height are overwritten, because the shift
                // is computed from the old size.
                bounds.left -= (realSize.width() - bounds.width) / 2;
                bounds.top -= (realSize.height() - bounds.height) / 2;
                bounds.width = realSize.width();
                bounds.height = realSize.height();
            }
        }
    } else {
        const QRectF rect = layer->absoluteRect();
        bounds.left = rect.x() - origin.x();
        bounds.top = rect.y() - origin.y();
        bounds.width = rect.width();
        bounds.height = rect.height();
    }
    return getMaskedBounds(bounds, maskBounds);
}

// Clamps each edge of the bounds into the mask's range. With a mask from 0 to 100, bounds from 80
// to 130 become 80 to 100, width 20; bounds from 150 to 200 have both edges pulled to 100, width
// 0. As long as both inputs have sizes of zero or more, the result does too.
YLModelLayerBound YLDesignUploadHelper::getMaskedBounds(const YLModelLayerBound& bounds, const YLModelLayerBound& mask)
{
    const double right = bounds.left + bounds.width;
    const double bottom = bounds.top + bounds.height;
    const double maskRight = mask.left + mask.width;
    const double maskBottom = mask.top + mask.height;
    const double newLeft = std::min(std::max(bounds.left, mask.left), maskRight);
    const double newRight = std::max(std::min(right, maskRight), mask.left);
    const double newTop = std::min(std::max(bounds.top, mask.top), maskBottom);
    const double newBottom = std::max(std::min(bottom, maskBottom), mask.top);
    YLModelLayerBound clipped;
    clipped.left = newLeft;
    clipped.top = newTop;
    clipped.width = newRight - newLeft;
    clipped.height = newBottom - newTop;
    return clipped;
}

// Keeps the order and the length of the list. A null entry becomes an empty record, so the entries
// after it do not move up.
QList<YLModelLayerDataPtr> YLDesignUploadHelper::cloneLayerData(const QList<YLModelLayerDataPtr>& layers)
{
    QList<YLModelLayerDataPtr> copies;
    copies.reserve(layers.size());
    for (const YLModelLayerDataPtr& layer : layers)
        copies.append(layer ? cloneLayer(*layer) : std::make_shared<YLModelLayerData>());
    return copies;
}

// The three ids are blanked as in cloneLayer, and the layer tree is copied without its ids.
YLModelArtboardData YLDesignUploadHelper::cloneArtboardData(const YLModelArtboardData& artboard)
{
    YLModelArtboardData copy;
    copy.artboardID = QString();
    copy.clientID = QString();
    copy.pageID = QString();
    copy.pageName = artboard.pageName;
    copy.name = artboard.name;
    copy.source = artboard.source;
    copy.pluginVersion = artboard.pluginVersion;
    copy.documentVersion = artboard.documentVersion;
    copy.sliceScale = artboard.sliceScale;
    copy.artboardScale = artboard.artboardScale;
    copy.device = artboard.device;
    copy.size = artboard.size;
    copy.positionX = artboard.positionX;
    copy.positionY = artboard.positionY;
    copy.backgroundColor = artboard.backgroundColor;
    copy.isUploadHDDesign = artboard.isUploadHDDesign;
    copy.isUploadHightQualitySlice = artboard.isUploadHightQualitySlice;
    copy.markExtraArea = artboard.markExtraArea;
    copy.flows = artboard.flows;
    // layers is an optional that holds a pointer, so both the optional and the pointer are tested
    // before the double dereference.
    if (artboard.layers && *artboard.layers)
        copy.layers = cloneLayer(**artboard.layers);
    return copy;
}

namespace {

// These names are compared whole, unlike "Web" and "HMI" in getNeedExportLayers, which may stand
// anywhere in the device name.
const QStringList kBigScreenDevices{QStringLiteral("ios3x"), QStringLiteral("xxxhdpi"), QStringLiteral("Web2x")};
const QStringList kSmallScreenDevices{QStringLiteral("ios1x"), QStringLiteral("mdpi"), QStringLiteral("hdpi")};
// Target scales of the HD slices. They are divided by the slice scale when the export options are
// made, and the length of the chosen list goes into the artboard's image count.
const QList<double> kDefaultHDScales{1, 1.5, 2, 3, 4};
const QList<double> kWebHDScales{1, 1.5, 2};
const QList<double> kHMIHDScales{1, 1.5, 2, 2.25, 2.5, 2.75, 3, 3.25, 3.5, 3.75, 4};

double divided(double value, double by)
{
    // A zero or non-finite scale would plan an image of no size; such a device scale counts as 1.
    return (by > 0 && std::isfinite(by)) ? value / by : value;
}

} // namespace

// The rules are tried in order and the first match wins, so the size limits come before the
// high-quality setting. Both sides must reach a limit: a page of 750 by 8000 matches none and gets
// artboardScale, or twice that with isUploadHQDesign. A 1000 by 900 page on "mdpi" gets 2 in
// either case.
QList<double> YLDesignUploadHelper::getArtboardExportScales(const YLModelSize& size, bool isUploadHQDesign,
                                                            const QString& deviceSize, double artboardScale)
{
    const double width = size.width;
    const double height = size.height;
    if (width >= 6000 && height >= 6000)
        return {1};
    if (width >= 3000 && height >= 3000 && kBigScreenDevices.contains(deviceSize))
        return {1};
    if (width >= 828 && height >= 828 && kSmallScreenDevices.contains(deviceSize))
        return {2};
    if (isUploadHQDesign)
        return {artboardScale * 2};
    return {artboardScale};
}

// The returned list is a copy, but its entries point to the artboard's own jobs, so the options
// set here are seen through both. Each entry must point to a job, as it is dereferenced directly.
// A missing exports list gives no jobs and a count of 0.
YLModelLayerExportList YLDesignUploadHelper::getNeedExportLayers(YLModelArtboardInfo& artboard, bool isUploadHQDesign,
                                                                 bool isUploadHDSlice, const QString& deviceSize,
                                                                 double artboardScale, double sliceScale)
{
    const QList<double> artboardScales =
        getArtboardExportScales(artboard.size.value_or(YLModelSize()), isUploadHQDesign, deviceSize, artboardScale);
    QList<double> hdScales = kDefaultHDScales;
    // A plain slice is drawn at four times the design's base size: a sliceScale of 2 gives an
    // export scale of 2. The Web and HMI cases below replace this with a fixed 2 that does not
    // depend on sliceScale.
    double pngScale = divided(4, sliceScale);
    if (deviceSize.contains(QStringLiteral("Web"))) {
        hdScales = kWebHDScales;
        pngScale = 2;
    }
    // Tested after "Web", so a device name that contains both ends up with the HMI scales,
    // provided HMI support is on.
    if (YLPluginConfigs::supportHMI() && deviceSize.contains(QStringLiteral("HMI"))) {
        hdScales = kHMIHDScales;
        pngScale = 2;
    }

    int count = 0;
    YLModelLayerExportList jobs = artboard.exports ? *artboard.exports : YLModelLayerExportList();
    for (const YLModelLayerExportPtr& job : std::as_const(jobs)) {
        QList<YLModelLayerExportOption> options;
        if (job->isArtboard) {
            options.append({QStringLiteral("png"), QString(), artboardScales});
            // One image per artboard job is right only because getArtboardExportScales returns a
            // single scale on each path. If it returned more, this count would have to follow.
            count += 1;
        } else {
            if (isUploadHDSlice) {
                // Each scale becomes an option of its own, labelled with the target scale while
                // the export uses the divided one: at a sliceScale of 2, label "3" goes with scale
                // 1.5. With the five default scales and the SVG below, a layer adds 6 to the
                // count; without HD it adds 2.
                for (const double scale : hdScales)
                    options.append({QStringLiteral("png"), QString::number(scale), {divided(scale, sliceScale)}});
                count += int(hdScales.size());
            } else {
                options.append({QStringLiteral("png"), QString(), {pngScale}});
                count += 1;
            }
            options.append({QStringLiteral("svg"), isUploadHDSlice ? QStringLiteral("svg") : QString(), {1}});
            count += 1;
        }
        // The options are replaced, not extended, so planning the same artboard again does not
        // double them.
        job->options = options;
    }
    artboard.exportCount = count;
    return jobs;
}

// Called once per image, it builds the job's result step by step. An artboard's result is written
// whole by each call, while a layer's slice record is read, amended and put back. A job must stay
// with one form: a call with an HD label drops a plain record already stored, and the reverse,
// because the stored type no longer matches.
void YLDesignUploadHelper::mergeLayerDataAndSlice(YLModelLayerExport& job, const QString& url, const QString& format,
                                                  const QSizeF& realSize, const std::optional<QString>& hqSliceSacle)
{
    if (job.isArtboard) {
        job.result = QVariantMap{{QStringLiteral("slice"), QVariantMap()}, {QStringLiteral("URL"), url}};
        return;
    }
    if (!job.result)
        job.result = QVariantMap();
    const QVariant current = job.result->value(QStringLiteral("slice"));
    const bool isPng = format == QStringLiteral("png");
    const bool isSvg = format == QStringLiteral("svg");
    if (hqSliceSacle) {
        YLModelLayerHQSlice slice = current.metaType() == QMetaType::fromType<YLModelLayerHQSlice>()
                                        ? current.value<YLModelLayerHQSlice>()
                                        : YLModelLayerHQSlice();
        if (isPng) {
            QList<QPair<QString, QString>> urls = slice.bitmapURL.value_or(QList<QPair<QString, QString>>());
            // An address for a label already in the list replaces the old one in place, so
            // uploading the same scale twice leaves one entry. New labels are added at the end, in
            // the order the images arrive.
            const auto same = std::find_if(urls.begin(), urls.end(), [&](const QPair<QString, QString>& entry) {
                return entry.first == *hqSliceSacle;
            });
            if (same != urls.end())
                same->second = url;
            else
                urls.append({*hqSliceSacle, url});
            slice.bitmapURL = urls;
        } else if (isSvg) {
            // In the HD form the real size comes from the SVG alone, so it does not depend on
            // which of the differently scaled PNGs arrives last.
            slice.svgURL = url;
            slice.realSliceWidth = float(realSize.width());
            slice.realSliceHeight = float(realSize.height());
        }
        job.result->insert(QStringLiteral("slice"), QVariant::fromValue(slice));
        return;
    }
    YLModelLayerSlice slice = current.metaType() == QMetaType::fromType<YLModelLayerSlice>()
                                  ? current.value<YLModelLayerSlice>()
                                  : YLModelLayerSlice();
    // In the plain form either image sets the real size, so the later call decides it. Another
    // format leaves the record's fields as they were.
    if (isPng || isSvg) {
        if (isPng)
            slice.bitmapURL = url;
        else
            slice.svgURL = url;
        slice.realSliceWidth = float(realSize.width());
        slice.realSliceHeight = float(realSize.height());
    }
    // The record taken from the QVariant is a copy, so the changes are lost unless it is inserted
    // again.
    job.result->insert(QStringLiteral("slice"), QVariant::fromValue(slice));
}
