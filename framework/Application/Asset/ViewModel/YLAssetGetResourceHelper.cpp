/*
 * Reads colours, shared styles and components from the host's current document and packs them into
 * string-keyed maps and lists. The static getters share one path: the selection is collected
 * first, each layer is turned into a colour, style or component entry, and the entries go into the
 * result's data. Host numbers become words through the library tables, and the host version
 * decides which shadow and blur lists are read. Some reads also write: a layer without a shared
 * style is given one, and a component read can turn a layer into a symbol.
 */
#include "Application/Asset/ViewModel/YLAssetGetResourceHelper.h"

#include "Application/Common/CommonHelper/YLArchiveHelper.h"
#include "Application/Common/YLAppleFontHelper.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "Application/Library/Model/YLLibraryWords.h"
#include "YLCore/YLI18n.h"

#include "app/MSLayerArray.h"
#include "app/MSPersistentAssetCollection.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSStyle.h"
#include "model/MSSymbolCreator.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using YLLibraryWords::Table;

namespace {

// From this host version on, drop and inner shadows are read from one list and blurs from a list.
// Below it, shadows come from two separate lists and a style has at most one blur.
const QString kNewShadowsVersion = u"2025.1.1"_s;

bool isNewHost()
{
    return YLSketchVersionHelper::instance().isGreateAndEqualWithString(kNewShadowsVersion);
}

// This text is also what duplicates are judged by: two colours count as the same when they give
// the same string.
QString colorText(const MSColor& color)
{
    return YLCommonUtils::rgbaToHex(YLCommonUtils::mscolorToRgbaColor(color));
}

// A host number outside its word table leaves the key out.
void putWord(QVariantMap& map, const QString& key, Table table, qint64 number)
{
    if (const std::optional<QString> word = YLLibraryWords::word(table, number))
        map.insert(key, *word);
}

QVariantMap point(const QPointF& value)
{
    return {{u"x"_s, value.x()}, {u"y"_s, value.y()}};
}

// The stops keep the order of the host's list, and each carries its own position and colour text.
// A gradient without stops still gets the key, with an empty list.
QVariantMap gradientOf(const MSGradient& gradient)
{
    QVariantMap map{{u"aspectRatio"_s, gradient.elipseLength()},
                    {u"from"_s, point(gradient.from())},
                    {u"to"_s, point(gradient.to())}};
    putWord(map, u"gradientType"_s, Table::GradientType, gradient.gradientType());
    QVariantList stops;
    for (const MSGradientStop& stop : gradient.stops())
        stops.append(QVariantMap{{u"position"_s, stop.position()}, {u"color"_s, colorText(stop.color())}});
    map.insert(u"stops"_s, stops);
    return map;
}

// Outer and inner shadows share this shape, and the map does not say which kind it holds. The
// caller has to keep them apart by the key it stores the list under.
QVariantMap shadowOf(const MSStyleShadow& shadow)
{
    return {{u"x"_s, shadow.offsetX()},
            {u"y"_s, shadow.offsetY()},
            {u"blur"_s, shadow.blurRadius()},
            {u"spread"_s, shadow.spread()},
            {u"color"_s, colorText(shadow.color())},
            {u"enabled"_s, shadow.isEnabled()}};
}

QVariantMap blurOf(const MSStyleBlur& blur)
{
    QVariantMap map{{u"radius"_s, blur.radius()},
                    {u"motionAngle"_s, blur.motionAngle()},
                    {u"enabled"_s, blur.isEnabled()},
                    {u"center"_s, point(blur.center())}};
    putWord(map, u"blurType"_s, Table::BlurType, blur.type());
    return map;
}

// The two hosts treat a blur that is switched off differently. In the list of a newer host it is
// passed over, so a style whose blurs are all off gives nothing. On an older host the single blur
// is returned even when off, with "enabled" false.
std::optional<QVariantMap> blurOfStyle(const MSStyle& style)
{
    if (isNewHost()) {
        const std::optional<QList<MSStyleBlur>> blurs = style.blurs();
        if (!blurs)
            return std::nullopt;
        std::optional<QVariantMap> taken;
        // The last blur that is on decides.
        for (const MSStyleBlur& blur : *blurs) {
            if (blur.isEnabled())
                taken = blurOf(blur);
        }
        return taken;
    }
    const std::optional<MSStyleBlur> blur = style.blur();
    return blur ? std::optional<QVariantMap>(blurOf(*blur)) : std::nullopt;
}

// The arrowheads belong to the style itself, while dashes, caps and joins come from its border
// options. The dash pattern is written even when empty, whereas a word that is not found leaves
// its key out.
QVariantMap borderOptionsOf(const MSStyle& style)
{
    QVariantMap map;
    putWord(map, u"startArrowhead"_s, Table::Arrowhead, style.startMarkerType());
    putWord(map, u"endArrowhead"_s, Table::Arrowhead, style.endMarkerType());
    const MSStyleBorderOptions options = style.borderOptions();
    QVariantList dashes;
    for (const double dash : options.dashPattern())
        dashes.append(dash);
    map.insert(u"dashPattern"_s, dashes);
    putWord(map, u"lineEnd"_s, Table::LineCap, options.lineCapStyle());
    putWord(map, u"lineJoin"_s, Table::LineJoin, options.lineJoinStyle());
    return map;
}

// Adds the text keys to a map that already holds the layer keys. The values come from the
// attributes of the style passed in, so text edited on a layer without updating its shared style
// does not show here.
void addTextKeys(QVariantMap& map, const MSStyle& style)
{
    const QVariantMap attributes = style.textStyleAttributes();
    // Without a paragraph style the platform's default holds: natural alignment, no line heights.
    const QVariantMap paragraph = attributes.contains(u"NSParagraphStyle"_s)
                                      ? attributes.value(u"NSParagraphStyle"_s).toMap().value(u"style"_s).toMap()
                                      : QVariantMap{{u"alignment"_s, 4}};
    // AppKit numbers centre and right the other way round on Arm and Intel, so the table has to
    // match the processor. A paragraph style without an alignment entry also falls back to 4,
    // natural.
    putWord(map, u"alignment"_s, YLLibraryWords::alignmentTable(YLCommonUtils::isArm64()),
            paragraph.value(u"alignment"_s, 4).toLongLong());
    const QVariantMap font = attributes.value(u"NSFont"_s).toMap();
    map.insert(u"fontFamily"_s, font.value(u"family"_s).toString());
    map.insert(u"fontSize"_s, float(font.value(u"attributes"_s).toMap().value(u"NSFontSizeAttribute"_s).toDouble()));
    // Without a font in the attributes the family is empty and the size and weight are 0; the
    // weight lookup by font name is then not made.
    map.insert(u"fontWeight"_s, font.isEmpty() ? 0 : YLAppleFontHelper::weightOfFont(font.value(u"name"_s).toString()));
    // Kerning is written only when the style sets it, so a missing key differs from a kerning of
    // 0.
    if (attributes.contains(u"NSKern"_s))
        map.insert(u"kerning"_s, attributes.value(u"NSKern"_s).toDouble());
    const double minimum = paragraph.value(u"minimumLineHeight"_s).toDouble();
    const double maximum = paragraph.value(u"maximumLineHeight"_s).toDouble();
    // Only a fixed line height is reported, which the host expresses as equal limits. Limits of 24
    // and 24 give 24; limits of 20 and 30, or 0 and 0, leave the key out.
    if (minimum > 0 && minimum == maximum)
        map.insert(u"lineHeight"_s, minimum);
    map.insert(u"paragraphSpacing"_s, paragraph.value(u"paragraphSpacing"_s).toDouble());
    if (attributes.contains(u"MSAttributedStringColorAttribute"_s)) {
        const QVariantMap color = attributes.value(u"MSAttributedStringColorAttribute"_s).toMap();
        map.insert(u"textColor"_s,
                   colorText(MSColor(color.value(u"red"_s).toDouble(), color.value(u"green"_s).toDouble(),
                                     color.value(u"blue"_s).toDouble(), color.value(u"alpha"_s).toDouble())));
    } else {
        map.insert(u"textColor"_s, YLLibraryWords::colorText(std::nullopt));
    }
    // No attribute means no transform, and that is written out as "none". An attribute whose
    // number is not in the table leaves the key out instead.
    if (!attributes.contains(u"MSAttributedStringTextTransformAttribute"_s))
        map.insert(u"textTransform"_s, u"none"_s);
    else
        putWord(map, u"textTransform"_s, Table::TextTransform,
                attributes.value(u"MSAttributedStringTextTransformAttribute"_s).toLongLong());
    putWord(map, u"verticalAlignment"_s, Table::VerticalAlignment, style.textStyleVerticalAlignment());
}

// A null document gives an empty list, so callers can pass the current document unchecked. The
// shared pointers keep the layers alive even if the selection changes while a caller works through
// them.
QList<std::shared_ptr<MSLayer>> selectedLayers(MSDocument* document)
{
    QList<std::shared_ptr<MSLayer>> layers;
    if (!document)
        return layers;
    const MSLayerArray selection = document->selectedLayers();
    const int count = YLCommonUtils::layerArrayCount(selection);
    for (int i = 0; i < count; ++i) {
        if (std::shared_ptr<MSLayer> layer = selection.layerAtIndex(i))
            layers.append(layer);
    }
    return layers;
}

bool isTextLayer(const MSLayer& layer)
{
    return layer.isMemberOfClass(u"MSTextLayer"_s);
}

// Collects colours down through nested symbols: an instance is replaced by the colours of its
// master, and other children give their own. Duplicates are kept, and the caller removes them.
QStringList symbolColors(const MSSymbolMaster* master, QSet<const MSSymbolMaster*>& visiting)
{
    QStringList colors;
    // A master that uses itself, directly or through others, is read once.
    if (!master || visiting.contains(master))
        return colors;
    visiting.insert(master);
    for (const std::shared_ptr<MSLayer>& child : master->layers()) {
        if (child->isMemberOfClass(u"MSSymbolInstance"_s)) {
            const auto* instance = static_cast<const MSSymbolInstance*>(child.get());
            colors += symbolColors(instance->symbolMaster().get(), visiting);
        } else {
            colors += YLAssetGetResourceHelper::getLayerColor(child.get());
        }
    }
    // Taking the master out again keeps only the current path in the set. Two sibling instances of
    // one master are therefore both read, while a master met again inside itself is cut off, which
    // ends the recursion.
    visiting.remove(master);
    return colors;
}

// Serves both style getters; the flag picks text layers or styled layers that are not text.
// Selected layers of the other sort are passed over without an error, so a selection without a
// match gives an empty result.
YLAssetGetResourceResult readStyles(bool text)
{
    YLAssetGetResourceResult result;
    for (const std::shared_ptr<MSLayer>& layer : selectedLayers(YLCommonUtils::getSelectedDocument())) {
        const bool considered =
            text ? isTextLayer(*layer) : YLCommonUtils::isStyledLayer(layer.get()) && !isTextLayer(*layer);
        if (!considered)
            continue;
        // One layer whose own style has drifted from its shared style ends the whole read. Entries
        // gathered so far are dropped, and the result carries code 1, a message to update the
        // style, and the style's name as its only entry.
        if (layer->isSharedStyleOutOfSync()) {
            const std::optional<MSSharedStyle> shared = layer->sharedStyle();
            YLAssetGetResourceResult outOfSync;
            outOfSync.code = 1;
            outOfSync.message =
                YLI18n::localizedString(text ? u"asset_tips_update_text_style"_s : u"asset_tips_update_layer_style"_s);
            outOfSync.data.append(QVariantMap{{u"name"_s, shared ? shared->name() : QString()}});
            return outOfSync;
        }
        if (const std::optional<QVariantMap> style = YLAssetGetResourceHelper::getSharedStyle(layer))
            result.data.append(*style);
    }
    return result;
}

} // namespace

// Keeps the first of equal colours and the order of the rest: A, B, A, C becomes A, B, C. The set
// only answers whether a colour was seen, as it has no order of its own.
QStringList YLAssetGetResourceHelper::removeDuplicateColor(const QStringList& colors)
{
    QStringList taken;
    QSet<QString> seen;
    for (const QString& color : colors) {
        if (seen.contains(color))
            continue;
        seen.insert(color);
        taken.append(color);
    }
    return taken;
}

// Gives the colours in a fixed order: fills, borders, shadows, then the text colour. Parts that
// are switched off are left out, and a layer that takes no style gives an empty list.
QStringList YLAssetGetResourceHelper::getLayerColor(const MSLayer* layer)
{
    QStringList colors;
    if (!YLCommonUtils::isStyledLayer(layer))
        return colors;
    const MSStyle style = layer->style();
    if (style.isValid()) {
        for (const MSStyleFill& fill : style.fills()) {
            // Only fill type 0 is painted with the plain colour. Other types can hold a colour
            // value too, but it is not what the layer shows.
            if (fill.isEnabled() && fill.fillType() == 0)
                colors.append(colorText(fill.color()));
        }
        for (const MSStyleBorder& border : style.borders()) {
            if (border.isEnabled() && border.fillType() == 0)
                colors.append(colorText(border.color()));
        }
        // A newer host keeps inner shadows in the same list as the drop shadows, so one read
        // covers both. An older host needs its two lists joined.
        QList<MSStyleShadow> shadows = isNewHost() ? style.dropShadows() : style.shadows() + style.innerShadows();
        for (const MSStyleShadow& shadow : shadows) {
            if (shadow.isEnabled())
                colors.append(colorText(shadow.color()));
        }
    }
    // The text colour is read from the layer and not from its style, so it is added even when the
    // style is not valid.
    if (isTextLayer(*layer))
        colors.append(colorText(static_cast<const MSTextLayer*>(layer)->textColor()));
    return colors;
}

// Each call starts with an empty set, so no state is carried from one selected instance to the
// next. A null master gives an empty list.
QStringList YLAssetGetResourceHelper::getSymbolColor(const MSSymbolMaster* master)
{
    QSet<const MSSymbolMaster*> visiting;
    return symbolColors(master, visiting);
}

// Duplicates are removed once, over the whole selection, so a colour shared by two layers appears
// at the place where it was first met.
YLAssetGetResourceResult YLAssetGetResourceHelper::getSelectedLayersColor()
{
    QStringList colors;
    for (const std::shared_ptr<MSLayer>& layer : selectedLayers(YLCommonUtils::getSelectedDocument())) {
        if (layer->isMemberOfClass(u"MSSymbolInstance"_s))
            colors += getSymbolColor(static_cast<const MSSymbolInstance*>(layer.get())->symbolMaster().get());
        else
            colors += getLayerColor(layer.get());
    }
    YLAssetGetResourceResult result;
    for (const QString& color : removeDuplicateColor(colors))
        result.data.append(color);
    return result;
}

// The global colours come first, so a colour found in both collections keeps its global place.
// Without a current document the global ones are still returned.
YLAssetGetResourceResult YLAssetGetResourceHelper::getAllColorAssets()
{
    QStringList colors;
    for (const MSColorAsset& asset : MSPersistentAssetCollection::sharedGlobalAssets().colorAssets())
        colors.append(colorText(asset.color()));
    if (MSDocument* document = YLCommonUtils::getSelectedDocument()) {
        for (const MSColorAsset& asset : document->documentData()->assets().colorAssets())
            colors.append(colorText(asset.color()));
    }
    YLAssetGetResourceResult result;
    for (const QString& color : removeDuplicateColor(colors))
        result.data.append(color);
    return result;
}

// Fills that are off are included, and each map has colour, gradient and pattern values whatever
// its type. A reader has to go by "fillType" and "enabled" to know which of them counts.
QVariantList YLAssetGetResourceHelper::getLayerFills(const MSStyle& style)
{
    QVariantList fills;
    for (const MSStyleFill& fill : style.fills()) {
        QVariantMap map{{u"color"_s, colorText(fill.color())},
                        {u"gradient"_s, gradientOf(fill.gradient())},
                        {u"enabled"_s, fill.isEnabled()}};
        putWord(map, u"fillType"_s, Table::FillType, fill.fillType());
        QVariantMap pattern{{u"tileScale"_s, fill.patternTileScale()}};
        putWord(pattern, u"patternType"_s, Table::PatternType, fill.patternFillType());
        map.insert(u"pattern"_s, pattern);
        fills.append(map);
    }
    return fills;
}

QVariantList YLAssetGetResourceHelper::getLayerBorders(const MSStyle& style)
{
    QVariantList borders;
    for (const MSStyleBorder& border : style.borders()) {
        QVariantMap map{{u"color"_s, colorText(border.color())},
                        {u"gradient"_s, gradientOf(border.gradient())},
                        {u"thickness"_s, border.thickness()},
                        {u"enabled"_s, border.isEnabled()}};
        putWord(map, u"fillType"_s, Table::FillType, border.fillType());
        putWord(map, u"position"_s, Table::BorderPosition, border.position());
        borders.append(map);
    }
    return borders;
}

// The type must be "inner" or "outside"; another word gives an empty list. A newer host's single
// list is split by the inner flag, while an older host already keeps the two kinds apart. Shadows
// that are off are included.
QVariantList YLAssetGetResourceHelper::getLayerShadows(const MSStyle& style, const QString& type)
{
    QVariantList shadows;
    const bool inner = type == u"inner"_s;
    if (!inner && type != u"outside"_s)
        return shadows;
    if (isNewHost()) {
        for (const MSStyleShadow& shadow : style.dropShadows()) {
            if (shadow.isInnerShadow() == inner)
                shadows.append(shadowOf(shadow));
        }
    } else {
        for (const MSStyleShadow& shadow : inner ? style.innerShadows() : style.shadows())
            shadows.append(shadowOf(shadow));
    }
    return shadows;
}

std::optional<QVariantMap> YLAssetGetResourceHelper::getSharedStyle(const std::shared_ptr<MSLayer>& layer)
{
    if (!layer)
        return std::nullopt;
    std::optional<MSSharedStyle> shared = layer->sharedStyle();
    // A layer without a shared style gets one made from it under the layer's name, so this read
    // can change the document. When none can be made, nothing is returned and the caller leaves
    // the layer out.
    if (!shared) {
        const MSSharedStyle created = layer->createSharedStyleWithName(layer->name());
        if (!created.isValid())
            return std::nullopt;
        shared = created;
    }
    // Every value comes from the shared style, not from the layer's own style.
    const MSStyle style = shared->style();
    QVariantMap map{{u"name"_s, shared->name()}};
    if (const std::optional<QVariantMap> blur = blurOfStyle(style))
        map.insert(u"blur"_s, *blur);
    putWord(map, u"blendingMode"_s, Table::BlendMode, style.contextSettings().blendMode());
    map.insert(u"borderOptions"_s, borderOptionsOf(style));
    map.insert(u"fills"_s, getLayerFills(style));
    map.insert(u"borders"_s, getLayerBorders(style));
    map.insert(u"shadows"_s, getLayerShadows(style, u"outside"_s));
    map.insert(u"innerShadows"_s, getLayerShadows(style, u"inner"_s));
    map.insert(u"opacity"_s, style.contextSettings().opacity());
    map.insert(u"sharedStyleID"_s, layer->sharedStyleID());
    map.insert(u"styleType"_s, u"Layer"_s);
    // The text keys are added on top of the layer keys, and the second insert replaces "Layer"
    // with "Text" under the same key.
    if (isTextLayer(*layer)) {
        addTextKeys(map, style);
        map.insert(u"styleType"_s, u"Text"_s);
    }
    return map;
}

YLAssetGetResourceResult YLAssetGetResourceHelper::getSelectedFontStyle()
{
    return readStyles(true);
}

YLAssetGetResourceResult YLAssetGetResourceHelper::getSelectedLayerStyle()
{
    return readStyles(false);
}

// Breaks the base64 text into lines of 64 characters joined by CRLF, with none after the last. 100
// bytes encode to 136 characters, giving lines of 64, 64 and 8 and a total of 140, which is what
// is reserved. Empty data gives an empty string.
QString YLAssetGetResourceHelper::base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / 64 * 2);
    for (qsizetype start = 0; start < encoded.size(); start += 64) {
        if (start > 0)
            lines.append("\r\n");
        lines.append(encoded.mid(start, 64));
    }
    return QString::fromLatin1(lines);
}

// Brings the longer side to 64 and keeps the proportions. A layer of 128 by 32 gets 0.5 and comes
// out as 64 by 16; one of 16 by 8 gets 4 and is enlarged.
float YLAssetGetResourceHelper::thumbnailScale(const QSizeF& size)
{
    const double longer = std::max(size.width(), size.height());
    // A layer without size has no side to bring to 64.
    if (!(longer > 0))
        return 1.0f;
    return float(64.0 / longer);
}

// Gives one entry for each selected layer that can be exported. The branches first settle which
// layer is drawn and which symbol ID goes with it; the exports below then treat them all alike.
// With isComponent set, an archive is added and plain layers become symbols.
YLAssetGetResourceResult YLAssetGetResourceHelper::getSelectedComponent(bool isComponent)
{
    YLAssetGetResourceResult result;
    MSDocument* document = YLCommonUtils::getSelectedDocument();
    if (!document)
        return result;
    const QString fileName = YLCommonUtils::getDocumentName(document);
    // These names are compared exactly with the layer's class name. Shape paths are tested by kind
    // instead, so that the specific shapes derived from that class count too.
    static const QStringList kPlainClasses{u"MSShapeGroup"_s, u"MSTextLayer"_s, u"MSBitmapLayer"_s, u"MSLayerGroup"_s};
    for (const std::shared_ptr<MSLayer>& layer : selectedLayers(document)) {
        std::shared_ptr<MSLayer> exportLayer;
        std::shared_ptr<MSLayer> temporary;
        QString symbolId;
        const QString className = layer->className();
        if (className == u"MSSymbolInstance"_s) {
            exportLayer = layer;
            symbolId = static_cast<const MSSymbolInstance*>(layer.get())->symbolID();
        } else if (className == u"MSSymbolMaster"_s) {
            const std::shared_ptr<MSSymbolInstance> instance =
                static_cast<const MSSymbolMaster*>(layer.get())->newSymbolInstance();
            const std::shared_ptr<MSPage> page = document->currentPage();
            if (!instance || !page)
                continue;
            // A master is exported through a new instance of it, placed on the current page for
            // the time of the export. The checks that can skip the layer come before this line, so
            // an instance that was added also reaches its removal below.
            page->addLayers({instance});
            exportLayer = temporary = instance;
            symbolId = instance->symbolID();
        } else if (kPlainClasses.contains(className) || layer->isKindOfClass(u"MSShapePathLayer"_s)) {
            if (isComponent) {
                // Making a component of a plain layer changes the document: a symbol is created
                // from the layer, and the instance that comes back is exported in its place.
                // Unlike the instance made for a master, it is not removed afterwards.
                const std::shared_ptr<MSSymbolInstance> instance =
                    MSSymbolCreator::createSymbolFromLayers({layer}, layer->name(), true);
                if (!instance)
                    continue;
                exportLayer = instance;
                symbolId = instance->symbolID();
            } else {
                // A plain layer read as an image only is exported as it is, and its symbol ID
                // stays empty.
                exportLayer = layer;
            }
        } else {
            continue;
        }

        const QSizeF size = exportLayer->rect().size();
        const QByteArray svg = YLCommonUtils::layerExporter(exportLayer, document, u"svg"_s, {1.0}, false, MSRect());
        const QByteArray png = YLCommonUtils::layerExporter(exportLayer, document, u"png"_s, {1.0}, false, MSRect());
        // The thumbnail is drawn afresh from the layer at its own scale and not shrunk from the
        // full image, so a small layer is enlarged from its vector data where it has any.
        const QByteArray thumb = YLCommonUtils::layerExporter(exportLayer, document, u"png"_s,
                                                              {double(thumbnailScale(size))}, false, MSRect());
        QString archive;
        // Only components carry an archive. For other reads the "layerBase64Data" key is still
        // present, with an empty string.
        if (isComponent) {
            YLArchiveOptions options;
            options.includeDependencies = true;
            options.document = document;
            const std::optional<QByteArray> data = YLArchiveHelper::archiveDataFromSketchObject(exportLayer, &options);
            archive = u"data:application/x-skla;base64,"_s + base64Lines(data.value_or(QByteArray()));
        }
        const QString name = layer->name();
        // The two PNG values are complete data URLs, while the SVG value is bare base64. "size"
        // counts the bytes of the full-size PNG before encoding, and "dimensions" is the size of
        // the exported layer, not of the thumbnail. The name comes from the selected layer, with
        // "component" standing in for an empty one.
        result.data.append(QVariantMap{
            {u"name"_s, name.isEmpty() ? u"component"_s : name},
            {u"svgBase64Data"_s, base64Lines(svg)},
            {u"pngBase64Data"_s, u"data:image/png;base64,"_s + base64Lines(png)},
            {u"thumbImageBase64Data"_s, u"data:image/png;base64,"_s + base64Lines(thumb)},
            {u"layerBase64Data"_s, archive},
            {u"fileName"_s, fileName},
            {u"size"_s, qint64(png.size())},
            {u"dimensions"_s, QVariantMap{{u"width"_s, float(size.width())}, {u"height"_s, float(size.height())}}},
            {u"symbolId"_s, symbolId}});
        // Must come after the exports and the archive, which all work on this instance. The
        // pointer is set only for a selected master, so layers of the user's own are not taken
        // out.
        if (temporary)
            temporary->removeFromParent();
    }
    return result;
}
