/*
 * Reads one host layer at a time and turns it into the upload's records for basics, prototype
 * links, shared style, text, fills, strokes and effects. The parse methods do not depend on each
 * other and may run in any order; a layer that is null or unsuited gives a default record. Most
 * return their result by value, while parseLayerFlowInfo appends to the list in the options.
 * Colours and gradients pass through common helpers, and the host version decides which of two
 * style layouts is read. Host numbers become names through ordered tables.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadParseHelper.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelTextStyles.h"

#include "Application/Common/YLAppleFontHelper.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLSketchVersionHelper.h"

#include "model/MSArtboardGroup.h"
#include "model/MSBitmapLayer.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSShapePathLayer.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"

#include <QVariantMap>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Thresholds parsed once: the walks compare with them for every layer.
const YLSketchVersion kFramesRelease = YLSketchVersionHelper::parseSketchVersionWithString(QStringLiteral("2025.1.1"));
// The type given to a plain colour, where a gradient carries a name from kGradientTypes.
const QString kNormal = QStringLiteral("normal");
const QString kDefaultFont = QStringLiteral("PingFang SC");

bool isFramesHost()
{
    return YLSketchVersionHelper::instance().isGreateAndEqual(kFramesRelease);
}

// Host enumeration values outside a table are not mapped.
std::optional<QString> tableEntry(const QStringList& table, qint64 index)
{
    // The range is checked on the 64-bit value before it is narrowed to int, so a very large host
    // value cannot wrap round to a valid index. Index 3 in the three gradient types gives nothing.
    if (index < 0 || index >= table.size())
        return std::nullopt;
    return table[int(index)];
}

// In this and the following tables the position is the host's number, so entries must not be
// sorted or inserted in the middle. Index 1 here is "radialGradient".
const QStringList kGradientTypes{QStringLiteral("linearGradient"), QStringLiteral("radialGradient"),
                                 QStringLiteral("angularGradient")};
const QStringList kBorderPositions{QStringLiteral("center"), QStringLiteral("inside"), QStringLiteral("outside"),
                                   QStringLiteral("both")};
const QStringList kBlurTypes{QStringLiteral("Gaussian"), QStringLiteral("Motion"), QStringLiteral("Zoom"),
                             QStringLiteral("Background")};
// Holds the numbers from 0 up; the host's -1 is turned into "none" by parseLayerFlowInfo before
// the table is asked.
const QStringList kAnimationTypes{QStringLiteral("slideRight"), QStringLiteral("slideLeft"),
                                  QStringLiteral("slideDown"), QStringLiteral("slideUp")};
// The host's text alignment numbering follows the processor it runs on.
const QStringList kAlignments{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"),
                              QStringLiteral("justify"), QString()};
// Differs from kAlignments in positions 1 and 2: the value 1 is "center" here and "right" there.
// The last entry makes the value 4 a null string, while 5 is outside the table and gives nothing.
const QStringList kArm64Alignments{QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"),
                                   QStringLiteral("justify"), QString()};

// The name stays unset when the colour has no swatch or the swatch is not in the list. The fill
// and border code dereferences the value without a test, so this function must go on assigning it
// on every path.
YLModelColorVar colorVar(const MSColor& color, const QList<MSSwatch>& swatches)
{
    YLModelColorVar result;
    if (!color.swatchID().isEmpty())
        result.name = YLDesignUploadHelper::getSwatchColorName(color.swatchID(), swatches);
    result.type = kNormal;
    result.value = YLCommonUtils::mscolorToRgbaColor(color);
    return result;
}

// Keeps the stops in host order and records their colours without swatch names. The opacity is not
// set here; parseStyleFills adds it for fills that have context settings.
YLModelGradientColor gradientColor(const MSGradient& gradient)
{
    YLModelGradientColor result;
    result.fromX = gradient.from().x();
    result.fromY = gradient.from().y();
    result.toX = gradient.to().x();
    result.toY = gradient.to().y();
    QList<YLModelGradientColorPoint> stops;
    for (const MSGradientStop& stop : gradient.stops()) {
        YLModelGradientColorPoint point;
        point.position = stop.position();
        point.color = YLCommonUtils::mscolorToRgbaColor(stop.color());
        stops.append(point);
    }
    result.colorStops = stops;
    return result;
}

// The fill, stroke, effect and text methods leave with an unfilled record for these two kinds,
// before they touch the layer's style or text.
bool hasNoStyleRecords(const MSLayer* layer)
{
    return YLCommonUtils::isSlice(layer) || YLCommonUtils::isHotSpot(layer);
}

// Keys are views of static text: a key made from one allocates nothing, and a walk reads several
// for every text run.
QString treeKey(QStringView key)
{
    // The string borrows the view's characters without a copy, so the text must outlive it. That
    // holds for the static key constants; a view into a temporary string would leave the key
    // dangling. The key is used for lookups only and is not stored in a map.
    return QString::fromRawData(key.data(), key.size());
}

// A missing key gives an invalid QVariant, which converts to an empty map, an empty string or 0.
// Nested lookups can therefore be chained without a test at each level.
QVariant treeValue(const QVariantMap& map, QStringView key)
{
    return map.value(treeKey(key));
}

// Needed where a missing key must be told apart from a stored 0 or empty text, which treeValue
// cannot show.
bool hasTreeKey(const QVariantMap& map, QStringView key)
{
    return map.contains(treeKey(key));
}

// What every run of a text layer shares.
struct TextLayerValues
{
    // From the layer's own style, not from the run.
    std::optional<QString> colorName;
    double lineHeight = 0;
    // Points to one of the two constant tables, so nothing is owned or copied. It must be set
    // before textRunStyle runs, since that dereferences it.
    const QStringList* alignments = nullptr;
};

// Gathered once per layer, because the swatch search and the default line height would otherwise
// be repeated for every run with the same outcome.
TextLayerValues textLayerValues(const MSTextLayer& text, const QList<MSSwatch>& watches, bool isArm64)
{
    TextLayerValues values;
    const YLHostJsonView layerColor = text.textStyleColorAttribute();
    const QString layerSwatch = layerColor["swatchID"].toString();
    if (layerColor.isObject() && !layerSwatch.isEmpty())
        values.colorName = YLDesignUploadHelper::getSwatchColorName(layerSwatch, watches);
    const double fixedLineHeight = text.lineHeight();
    // A line height above 0 is taken as fixed, so 24 stays 24. With 0 or less the default height
    // for this text layer is worked out instead.
    values.lineHeight = fixedLineHeight > 0 ? fixedLineHeight : YLCommonUtils::getDefaultLineHeight(&text);
    values.alignments = isArm64 ? &kArm64Alignments : &kAlignments;
    return values;
}

// Weight by the font's name attribute; a name the table lacks is logged and reads as regular.
void setFontWeight(YLModelLayerTextStyleFont& font, const QString& fontNameAttribute)
{
    // The number and the name are always set as a pair, in both branches, so a font record never
    // holds a weight without its name.
    if (const std::optional<YLAppleFontWeight> weight =
            YLAppleFontHelper::fontNameAttributeToCSSFont(fontNameAttribute)) {
        font.weight = weight->value;
        font.fontWeight = weight->name;
    } else {
        YL_LOG(u"apple font map not found, NSFontNameAttribute: %1"_s.arg(fontNameAttribute));
        font.weight = 400;
        font.fontWeight = u"Regular"_s;
    }
}

// The value comes from the run's own colour attribute, while the name is the one found for the
// layer. A colour text that cannot be read leaves the value as the new record has it.
YLModelColorVar textRunColor(const QVariantMap& run, const std::optional<QString>& colorName)
{
    YLModelColorVar color;
    color.name = colorName;
    color.type = kNormal;
    const QVariantMap colorAttribute = treeValue(run, YLModelTextStyle::MSAttributedStringColorAttribute).toMap();
    const QString colorText = treeValue(colorAttribute, YLModelTextColorAttribute::value).toString();
    if (const std::optional<YLModelRgbaColor> value = YLCommonUtils::stringToRgbaColor(colorText))
        color.value = *value;
    return color;
}

// Each field has its own fallback, so a run with an incomplete font entry still yields a record
// with a name, a family and a weight.
YLModelLayerTextStyleFont textRunFont(const QVariantMap& run, const std::optional<QString>& colorName)
{
    const QVariantMap font = treeValue(run, YLModelTextStyle::NSFont).toMap();
    const QVariantMap fontAttributes = treeValue(font, YLModelTextStyleFont::attributes).toMap();
    const QString fontNameAttribute =
        treeValue(fontAttributes, YLModelTextStyleFontAttr::NSFontNameAttribute).toString();
    YLModelLayerTextStyleFont fontRecord;
    const QString fontName = treeValue(font, YLModelTextStyleFont::name).toString();
    // The key may be present with a value that is no text; toString() then gives a null string and
    // the default font is used. A name that is empty but not null is kept.
    fontRecord.name = hasTreeKey(font, YLModelTextStyleFont::name) && !fontName.isNull() ? fontName : kDefaultFont;
    // The family is taken from the first source that exists: the font's own family, then the name
    // in its attributes, then the default. The choice goes by the key's presence, so a family
    // stored as empty text is still used.
    if (hasTreeKey(font, YLModelTextStyleFont::family))
        fontRecord.family = treeValue(font, YLModelTextStyleFont::family).toString();
    else if (hasTreeKey(font, YLModelTextStyleFont::attributes))
        fontRecord.family = fontNameAttribute;
    else
        fontRecord.family = kDefaultFont;
    setFontWeight(fontRecord, fontNameAttribute);
    // Without a stored size the record keeps its own initial value, where an unguarded read would
    // have written 0.
    if (hasTreeKey(fontAttributes, YLModelTextStyleFontAttr::NSFontSizeAttribute))
        fontRecord.size = treeValue(fontAttributes, YLModelTextStyleFontAttr::NSFontSizeAttribute).toDouble();
    fontRecord.color = textRunColor(run, colorName);
    return fontRecord;
}

// The line height is the layer's and so the same for each run, while letter spacing comes from the
// run and paragraph spacing from its paragraph style. The latter two are written only if the host
// stored them, so a stored 0 is recorded and a missing key leaves the field untouched.
YLModelLayerTextStyleSpace textRunSpace(const QVariantMap& run, const QVariantMap& paragraph, double lineHeight)
{
    YLModelLayerTextStyleSpace space;
    space.lineHeight = lineHeight;
    if (hasTreeKey(run, YLModelTextStyle::NSKern))
        space.letterSpacing = treeValue(run, YLModelTextStyle::NSKern).toDouble();
    if (hasTreeKey(paragraph, YLModelTextParagraphStyle::paragraphSpacing))
        space.paragraph = treeValue(paragraph, YLModelTextParagraphStyle::paragraphSpacing).toDouble();
    return space;
}

// Only the plain single line counts: thick and double styles are left out.
bool isSingleLine(const QVariantMap& run, QStringView key)
{
    return hasTreeKey(run, key) && treeValue(run, key).toLongLong() == 1;
}

// Assembles one run from the run's map and the layer's common values. The paragraph settings lie
// two maps deep, and if either map is missing the inner one is simply empty.
YLModelLayerTextStyle textRunStyle(const QVariantMap& run, const TextLayerValues& layer)
{
    YLModelLayerTextStyle style;
    style.value = treeValue(run, YLModelTextStyle::text).toString();
    const QVariantMap paragraph =
        treeValue(treeValue(run, YLModelTextStyle::NSParagraphStyle).toMap(), YLModelTextParagraph::style).toMap();
    // A run without an alignment reads as 0, which is "left" in both tables, so the processor
    // makes no difference to that default.
    style.align =
        tableEntry(*layer.alignments, treeValue(paragraph, YLModelTextParagraphStyle::alignment).toLongLong());
    style.font = textRunFont(run, layer.colorName);
    style.space = textRunSpace(run, paragraph, layer.lineHeight);
    YLModelLayerTextStyleFontStyles decorations;
    decorations.underLine = isSingleLine(run, YLModelTextStyle::NSUnderline);
    decorations.lineThrough = isSingleLine(run, YLModelTextStyle::NSStrikethrough);
    style.fontStyles = decorations;
    return style;
}

// Does not look at whether the shadow is enabled; styleShadows filters before it calls. The caller
// also says which side the shadow is on, because on older hosts only the list it came from tells
// that.
YLModelLayerEffectDataShadow shadowRecord(const MSStyleShadow& shadow, bool inner, const QList<MSSwatch>& watches)
{
    YLModelLayerEffectDataShadow entry;
    entry.type = inner ? u"inside"_s : u"outside"_s;
    entry.offsetX = shadow.offsetX();
    entry.offsetY = shadow.offsetY();
    entry.blur = shadow.blurRadius();
    entry.spread = shadow.spread();
    entry.color = colorVar(shadow.color(), watches);
    return entry;
}

// Hosts with canvas frames keep drop and inner shadows in one list; older ones in two.
QList<YLModelLayerEffectDataShadow> styleShadows(const MSStyle& style, const QList<MSSwatch>& watches, bool framesHost)
{
    QList<YLModelLayerEffectDataShadow> shadows;
    if (framesHost) {
        // The single list keeps its order, so drop and inner shadows may alternate in the result.
        // On older hosts all drop shadows come before the inner ones.
        for (const MSStyleShadow& shadow : style.dropShadows()) {
            if (shadow.isEnabled())
                shadows.append(shadowRecord(shadow, shadow.isInnerShadow(), watches));
        }
        return shadows;
    }
    for (const MSStyleShadow& shadow : style.shadows()) {
        if (shadow.isEnabled())
            shadows.append(shadowRecord(shadow, false, watches));
    }
    for (const MSStyleShadow& shadow : style.innerShadows()) {
        if (shadow.isEnabled())
            shadows.append(shadowRecord(shadow, true, watches));
    }
    return shadows;
}

// Meant for enabled blurs only: both calls in styleBlur test that first, which is why enabled is
// written as a fixed true. Angle and centre are copied for every blur type, whether or not the
// type makes use of them.
YLModelLayerEffectDataBlur blurRecord(const MSStyleBlur& blur)
{
    YLModelLayerEffectDataBlur entry;
    entry.radius = blur.radius();
    entry.blurType = tableEntry(kBlurTypes, blur.type());
    entry.motionAngle = blur.motionAngle();
    entry.enabled = true;
    YLModelLayerEffectDataBlurCenter center;
    center.x = blur.center().x();
    center.y = blur.center().y();
    entry.center = center;
    return entry;
}

// Hosts with canvas frames keep a list of blurs, of which the last enabled one counts; older ones one blur.
std::optional<YLModelLayerEffectDataBlur> styleBlur(const MSStyle& style, bool framesHost)
{
    std::optional<YLModelLayerEffectDataBlur> result;
    if (framesHost) {
        const std::optional<QList<MSStyleBlur>> blurs = style.blurs();
        if (!blurs)
            return result;
        // The loop does not stop at a match, so a later enabled blur overwrites an earlier one.
        // Enabled blurs of radius 4 and 10 followed by a disabled one of 20 give 10.
        for (const MSStyleBlur& blur : *blurs) {
            if (blur.isEnabled())
                result = blurRecord(blur);
        }
    } else if (const std::optional<MSStyleBlur> blur = style.blur(); blur && blur->isEnabled()) {
        result = blurRecord(*blur);
    }
    return result;
}

} // namespace

// Works on UTF-16 units, not on whole characters, so the length never changes. An emoji such as
// U+1F600 is stored as the units D83D and DE00 and becomes two question marks. Units above the
// surrogate range, for instance full-width punctuation, are replaced as well, while Chinese
// characters of the basic plane pass.
QString YLDesignUploadParseHelper::replaceUnsupportedCharacters(const QString& name)
{
    QString result = name;
    for (QChar& unit : result) {
        if (unit.unicode() >= 0xD801)
            unit = u'?';
    }
    return result;
}

// Builds the record that identifies a layer. The id is made from the document name and the host's
// object id, while sourceID keeps the object id as it is.
YLModelLayerBasic YLDesignUploadParseHelper::parseLayerBasicInfo(const std::shared_ptr<MSLayer>& layer,
                                                                 MSDocument* document,
                                                                 const YLModelLayerParseOptions& options,
                                                                 const QString& documentName)
{
    YLModelLayerBasic basic;
    if (!layer)
        return basic;
    const MSLayer* host = layer.get();
    const QString objectID = host->objectID();
    basic.id = YLCommonUtils::formartIdWithIdentify(documentName, objectID, options.identifyByName);
    // The class is tested before each static_cast, which would otherwise be undefined behaviour.
    // An instance needs a lookup to find its master, and symbolMasterId is left alone when none is
    // found; a master is its own master, so its object id serves directly.
    if (YLCommonUtils::isSymbolInstance(host)) {
        basic.symbolId = static_cast<const MSSymbolInstance*>(host)->symbolID();
        if (const std::shared_ptr<MSSymbolMaster> master = YLCommonUtils::getSymbolMaster(document, host))
            basic.symbolMasterId = master->objectID();
    } else if (YLCommonUtils::isSymbolMaster(host)) {
        basic.symbolId = static_cast<const MSSymbolMaster*>(host)->symbolID();
        basic.symbolMasterId = objectID;
    }
    basic.sourceID = objectID;
    basic.name = replaceUnsupportedCharacters(host->name());
    basic.type = YLDesignUploadHelper::tranToWebType(host);
    basic.realType = YLDesignUploadHelper::getLayerRealType(host);
    // Such a group counts as an artboard on newer hosts. This has to follow getLayerRealType,
    // whose answer it replaces, and it changes only realType: the web type set above stays.
    if (isFramesHost() && YLCommonUtils::isGroupLayer(host) &&
        static_cast<const MSLayerGroup*>(host)->shouldGrowSizeOfGroupForInferredLayout())
        basic.realType = QStringLiteral("Artboard");
    // Full opacity is the starting value and stands for layers that have no style or an invalid
    // one.
    basic.opacity = 1.0;
    if (YLCommonUtils::isStyledLayer(host)) {
        const MSStyle style = host->style();
        if (style.isValid())
            basic.opacity = style.contextSettings().opacity();
    }
    basic.imageID = QString();
    // Compares the web type, not the class: a bitmap that serves as a clipping mask has type
    // "mask" and therefore keeps a null image id.
    if (basic.type == QStringLiteral("image")) {
        if (const auto* bitmap = dynamic_cast<const MSBitmapLayer*>(host))
            basic.imageID = QString::number(bitmap->imageHash());
    }
    // The artboard being parsed is left out, so mask bounds passed in the options mark only the
    // layers within it.
    if (options.artboardID != objectID && options.maskBounds)
        basic.maskType = QStringLiteral("down");
    return basic;
}

// Adds at most one link to the list that options.flows points to, so the caller sees it there
// although the options are const. Without a list, a connection or an older host nothing is
// appended.
void YLDesignUploadParseHelper::parseLayerFlowInfo(const std::shared_ptr<MSLayer>& layer,
                                                   const YLModelLayerBound& bounds,
                                                   const YLModelLayerParseOptions& options, const QString& documentName)
{
    if (!layer || !options.flows)
        return;
    const std::optional<MSFlowConnection> connection = layer->flow();
    // Hosts with canvas frames keep prototypes in another form; no link is recorded there.
    if (!connection || isFramesHost())
        return;
    YLModelArtboardFlowData flow;
    // The target goes through the same function, with the same document name and setting, as
    // basic.id in parseLayerBasicInfo. The two must stay in step, or a link would no longer match
    // the id of its artboard.
    flow.targetId =
        YLCommonUtils::formartIdWithIdentify(documentName, connection->destinationArtboardID(), options.identifyByName);
    // -1 is handled apart because tableEntry gives nothing for a negative number, and "no
    // animation" must differ from an unknown one.
    if (connection->animationType() == -1)
        flow.animationType = QStringLiteral("none");
    else
        flow.animationType = tableEntry(kAnimationTypes, connection->animationType());
    if (connection->isBackAction())
        flow.action = QStringLiteral("back-link");

    YLModelArtboardFlow link;
    link.top = bounds.top;
    link.left = bounds.left;
    link.width = bounds.width;
    link.height = bounds.height;
    // A link that belongs to the artboard itself is marked "page"; a link on a layer inside it
    // gets a null string.
    link.interactionType = options.artboardID == layer->objectID() ? QStringLiteral("page") : QString();
    link.flow = flow;
    options.flows->append(link);
}

// Resolves the layer's style id to the name and id of the shared style. Each step that fails, from
// the layer kind to an id the document does not know, returns the empty record, so callers need
// not tell the causes apart.
YLModelLayerSharedStyle YLDesignUploadParseHelper::parseLayerSharedStyle(const std::shared_ptr<MSLayer>& layer,
                                                                         MSDocument* document)
{
    YLModelLayerSharedStyle result;
    const MSLayer* host = layer.get();
    if (!host || hasNoStyleRecords(host) || YLCommonUtils::isExportFormats(host) || !YLCommonUtils::isStyledLayer(host))
        return result;
    // The given document takes precedence, and the layer's own document data serves only when none
    // is passed.
    MSDocumentData* data = document ? document->documentData() : host->documentData();
    if (!data)
        return result;
    const QString styleID = host->sharedStyleID();
    if (styleID.isEmpty())
        return result;
    const bool isText = YLCommonUtils::isText(host);
    // Text styles and layer styles are looked up separately, so a text layer's id is searched
    // among text styles alone. The same flag picks the type name below, which keeps the two
    // consistent.
    const std::optional<MSSharedStyle> style =
        isText ? data->textStyleWithID(styleID) : data->layerStyleWithID(styleID);
    if (!style)
        return result;
    result.id = style->objectID();
    result.name = style->name();
    result.type = isText ? QStringLiteral("TextStyle") : QStringLiteral("LayerStyle");
    return result;
}

// Returns the layers in the order of the ids. An id that is not found is logged and skipped, so
// the result can be shorter than the input and positions must not be matched by index. With a null
// document every id is logged and the list is empty. Whether a found layer is an artboard is not
// checked.
QList<std::shared_ptr<MSLayer>> YLDesignUploadParseHelper::queryAllArtboardsByID(MSDocument* document,
                                                                                 const QStringList& artboardIDs)
{
    QList<std::shared_ptr<MSLayer>> artboards;
    MSDocumentData* data = document ? document->documentData() : nullptr;
    for (const QString& id : artboardIDs) {
        std::shared_ptr<MSLayer> layer = data ? data->layerWithID(id) : nullptr;
        if (layer)
            artboards.append(layer);
        else
            YL_LOG(QStringLiteral("not found artboard with ID: %1").arg(id));
    }
    return artboards;
}

YLModelLayerTextData YLDesignUploadParseHelper::parseLayerTextData(const std::shared_ptr<MSLayer>& layer,
                                                                   const QList<MSSwatch>& watches, bool isArm64)
{
    YLModelLayerTextData result;
    const MSLayer* host = layer.get();
    // The class first: it is the cheap test, and most layers are not text.
    if (!host || host->className() != QStringLiteral("MSTextLayer") || hasNoStyleRecords(host) ||
        YLCommonUtils::isExportFormats(host))
        return result;
    const auto* text = static_cast<const MSTextLayer*>(host);
    // Each entry of this list is one run, a stretch of text with uniform attributes. A tree
    // without the key gives an empty list, and the record then has an empty styles list, unlike a
    // layer refused above, for which styles is not assigned.
    const QVariantList runs = treeValue(text->attributedStringTree(), YLModelTextStyles::attributes).toList();
    const TextLayerValues layerValues = textLayerValues(*text, watches, isArm64);

    QList<YLModelLayerTextStyle> styles;
    styles.reserve(runs.size());
    for (const QVariant& run : runs)
        styles.append(textRunStyle(run.toMap(), layerValues));
    result.styles = styles;
    return result;
}

// Keeps the enabled fills in their order. Fill type 0 is recorded as a colour and 1 as a gradient;
// an enabled fill of another type leaves no entry, so the result can be shorter than the list of
// enabled fills.
QList<YLModelLayerFillDataColor> YLDesignUploadParseHelper::parseStyleFills(const QList<MSStyleFill>& fills,
                                                                            const QList<MSSwatch>& watches)
{
    QList<YLModelLayerFillDataColor> colors;
    for (const MSStyleFill& fill : fills) {
        if (!fill.isEnabled())
            continue;
        if (fill.fillType() == 0) {
            const YLModelColorVar color = colorVar(fill.color(), watches);
            YLModelLayerFillDataColor entry;
            entry.type = color.type;
            entry.name = color.name;
            entry.value = *color.value;
            colors.append(entry);
        } else if (fill.fillType() == 1) {
            const MSGradient gradient = fill.gradient();
            YLModelLayerFillDataColor entry;
            entry.type = tableEntry(kGradientTypes, gradient.gradientType());
            YLModelGradientColor value = gradientColor(gradient);
            // Opacity is recorded only if the fill has settings of its own, so an absent opacity
            // differs from one stored as 1.
            if (fill.hasContextSettings())
                value.opacity = fill.contextSettings().opacity();
            entry.value = value;
            colors.append(entry);
        }
    }
    return colors;
}

// Combines the style's fills with an artboard's background colour.
YLModelLayerFillData YLDesignUploadParseHelper::parseLayerFillData(const std::shared_ptr<MSLayer>& layer,
                                                                   const QList<MSSwatch>& watches)
{
    YLModelLayerFillData result;
    const MSLayer* host = layer.get();
    if (!host || hasNoStyleRecords(host))
        return result;
    const MSStyle style = host->style();
    QList<YLModelLayerFillDataColor> colors =
        style.isValid() ? parseStyleFills(style.fills(), watches) : QList<YLModelLayerFillDataColor>();
    // On older hosts an artboard's background is a property of its own and not a fill, so it is
    // added here, after the style's fills. Newer hosts skip this step.
    if (YLCommonUtils::isArtboard(host) && !isFramesHost()) {
        if (const auto* artboard = dynamic_cast<const MSArtboardGroup*>(host);
            artboard && artboard->hasBackgroundColor()) {
            const YLModelColorVar color = colorVar(artboard->backgroundColor(), watches);
            YLModelLayerFillDataColor entry;
            entry.type = kNormal;
            entry.name = color.name;
            entry.value = *color.value;
            colors.append(entry);
        }
    }
    // The list is assigned only if it has entries, so a layer without visible fills leaves colors
    // untouched instead of giving an empty list.
    if (!colors.isEmpty())
        result.colors = colors;
    return result;
}

// Gathers the dash pattern, the enabled borders and, for shape paths, the corner radii. The three
// are independent: a path with no border can still report its radii.
YLModelLayerStrokeData YLDesignUploadParseHelper::parseLayerStrokeData(const std::shared_ptr<MSLayer>& layer,
                                                                       const QList<MSSwatch>& watches)
{
    YLModelLayerStrokeData result;
    const MSLayer* host = layer.get();
    if (!host || hasNoStyleRecords(host))
        return result;
    const MSStyle style = host->style();
    // Unlike borders, dash is assigned even when there is nothing to report; an invalid style
    // gives an empty pattern.
    result.dash = style.isValid() ? style.borderOptions().dashPattern() : QList<double>();

    QList<YLModelLayerStrokeDataBorder> borders;
    if (style.isValid()) {
        for (const MSStyleBorder& border : style.borders()) {
            if (!border.isEnabled())
                continue;
            YLModelLayerStrokeDataBorder entry;
            // A border whose fill type is neither 0 nor 1 is still recorded with its position and
            // width, only without a colour. Fills of such a type are dropped altogether.
            if (border.fillType() == 0) {
                const YLModelColorVar color = colorVar(border.color(), watches);
                YLModelLayerStrokeDataBorderColor borderColor;
                borderColor.type = color.type;
                borderColor.name = color.name;
                borderColor.value = *color.value;
                entry.color = borderColor;
            } else if (border.fillType() == 1) {
                const MSGradient gradient = border.gradient();
                YLModelLayerStrokeDataBorderColor borderColor;
                borderColor.type = tableEntry(kGradientTypes, gradient.gradientType());
                borderColor.value = gradientColor(gradient);
                entry.color = borderColor;
            }
            entry.type = tableEntry(kBorderPositions, border.position());
            entry.strokeWidth = border.thickness();
            borders.append(entry);
        }
    }
    if (!borders.isEmpty())
        result.borders = borders;

    // Corner radii are read from the points of the path, and the class test makes the cast valid.
    if (YLCommonUtils::isShapePathLayer(host)) {
        const QList<MSCurvePoint> points = static_cast<const MSShapePathLayer*>(host)->points();
        QList<double> radii;
        // Room for at least four entries, because a single radius is padded to four below.
        radii.reserve(std::max<qsizetype>(points.size(), 4));
        bool rounded = false;
        for (const MSCurvePoint& point : points) {
            const double radius = point.cornerRadius();
            radii.append(radius);
            if (radius != 0 || std::isnan(radius))
                rounded = true;
        }
        // A radius is reported only for paths of four points or one, and only if some corner is
        // rounded. A triangle or a five-point path has no four-corner form, and four zeros are
        // treated as no radius at all.
        if (rounded && (radii.size() == 4 || radii.size() == 1)) {
            while (radii.size() < 4)
                radii.append(radii.first());
            // Exchanges the second and fourth radius, which keeps the first corner and reverses
            // the direction round the shape: radii 1, 2, 3, 4 become 1, 4, 3, 2. A single radius
            // of 8 has become 8, 8, 8, 8 by now and is unaffected.
            radii.swapItemsAt(1, 3);
            result.radius = radii;
        }
    }
    return result;
}

// Refuses layers that isExportFormats accepts, as the text and shared style methods do, while
// fills and strokes are still read for them.
YLModelLayerEffectData YLDesignUploadParseHelper::parseLayerEffectData(const std::shared_ptr<MSLayer>& layer,
                                                                       const QList<MSSwatch>& watches)
{
    YLModelLayerEffectData result;
    const MSLayer* host = layer.get();
    if (!host || hasNoStyleRecords(host) || YLCommonUtils::isExportFormats(host))
        return result;
    const MSStyle style = host->style();
    // Asked once and handed to both helpers, so shadows and blur are read in the same host layout.
    const bool framesHost = isFramesHost();
    // The shadow list is assigned even when empty, whereas blur holds a value only if an enabled
    // one was found.
    result.shadows = style.isValid() ? styleShadows(style, watches, framesHost) : QList<YLModelLayerEffectDataShadow>();
    if (style.isValid())
        result.blur = styleBlur(style, framesHost);
    return result;
}
