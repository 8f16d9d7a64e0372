/*
 * Applies asset-library resources to the layers selected in the host's document, and swaps a
 * placeholder layer for an archived component. Colours and gradients are written into existing
 * fills or borders; text and layer styles are built from variant records and go through a document
 * shared style when the record carries an id. A drop reads and checks the archive first, then adds
 * its symbol masters through a DropTarget, then places the layer, and a failure before the layer
 * is added takes those masters out again. The host's version decides which style and pasteboard
 * setters are used.
 */
#include "Application/Asset/ViewModel/YLAssetApplyResourceHelper.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetFileReader.h"
#include "Application/Common/CommonHelper/YLArchiveHelper.h"
#include "Application/Common/YLColorHelper.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "Application/Library/Model/YLLibraryWords.h"

#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "model/MSColor.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSGradient.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"
#include "model/YLHostFontTable.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>

using namespace Qt::StringLiterals;
using Table = YLLibraryWords::Table;

namespace {

// From this host version a style is given a list of blurs and one list holding both shadow kinds;
// below it, a single blur and separate outer and inner shadows.
const QString kNewStyleListsVersion = u"2025.1.1"_s;

bool isNewHost()
{
    return YLSketchVersionHelper::instance().isGreateAndEqualWithString(kNewStyleListsVersion);
}

// Tests the exact class, which is what allows applyColorToFill to cast the layer to MSTextLayer
// without a further check.
bool isTextLayer(const MSLayer& layer)
{
    return layer.isMemberOfClass(u"MSTextLayer"_s);
}

// Subclasses pass as well, so a text layer can get through; applyLayerStyle therefore rules text
// layers out by a second test.
bool isStyledLayer(const MSLayer& layer)
{
    return layer.isKindOfClass(u"MSStyledLayer"_s);
}

// A missing key or text that is no number gives 0. Where 0 would be a wrong default, as for
// opacity, the caller has to look for the key first.
double number(const QVariantMap& record, const QString& key)
{
    return record.value(key).toDouble();
}

// A missing key reads as false, so a fill, border, blur or shadow recorded without "enabled" ends
// up switched off.
bool flag(const QVariantMap& record, const QString& key)
{
    return record.value(key).toBool();
}

// The host number of a word, or nothing for a missing word or one the table does not hold.
std::optional<int> wordNumber(Table table, const QVariantMap& record, const QString& key)
{
    const QVariant word = record.value(key);
    if (word.isNull() || !word.isValid())
        return std::nullopt;
    return YLLibraryWords::number(table, word.toString());
}

QPointF point(const QVariant& value)
{
    // A missing point, or one lacking a coordinate, falls back to 0 for what is absent.
    const QVariantMap map = value.toMap();
    return QPointF(number(map, u"x"_s), number(map, u"y"_s));
}

// Any colour text the colour record reads; an unreadable one is black with alpha 0.
MSColor hostColor(const QVariant& text)
{
    const YLModelRgbaColor rgba = YLCommonUtils::stringToRgbaColor(text.toString()).value_or(YLModelRgbaColor{});
    return YLColorHelper::fromHex(YLCommonUtils::rgbaToHex(rgba)).getMSColor();
}

MSGradient gradientOf(const QVariantMap& record)
{
    // Also runs for plain colour fills, whose record may hold no gradient. An empty record gives
    // length 0 and both points at (0, 0), while the type and the stops stay as create() made them.
    MSGradient gradient = MSGradient::create();
    gradient.setElipseLength(number(record, u"aspectRatio"_s));
    if (const std::optional<int> type = wordNumber(Table::GradientType, record, u"gradientType"_s))
        gradient.setGradientType(*type);
    gradient.setFrom(point(record.value(u"from"_s)));
    gradient.setTo(point(record.value(u"to"_s)));
    const QVariantList stopRecords = record.value(u"stops"_s).toList();
    // Stops are replaced just when the record has some; setting an empty list would wipe those the
    // new gradient started with.
    if (!stopRecords.isEmpty()) {
        QList<MSGradientStop> stops;
        for (const QVariant& value : stopRecords) {
            const QVariantMap stop = value.toMap();
            stops.append(MSGradientStop::create(hostColor(stop.value(u"color"_s)), number(stop, u"position"_s)));
        }
        gradient.setStops(stops);
    }
    return gradient;
}

// Fills and borders share the fill type, colour, gradient and switch. False for a "Pattern" record.
template <typename Part> bool fillOf(const QVariantMap& record, Part& part)
{
    const std::optional<int> type = wordNumber(Table::FillType, record, u"fillType"_s);
    // Both sides are optionals, and two empty optionals are equal. The table must therefore hold
    // "Pattern", or records without a fill type would be turned away here too.
    if (type == YLLibraryWords::number(Table::FillType, u"Pattern"_s))
        return false;
    if (type)
        part.setFillType(*type);
    // Colour and gradient are both set whatever the type is, so the part also carries the one its
    // fill type does not use.
    part.setColor(hostColor(record.value(u"color"_s)));
    part.setGradient(gradientOf(record.value(u"gradient"_s).toMap()));
    part.setIsEnabled(flag(record, u"enabled"_s));
    return true;
}

QList<MSStyleShadow> shadowsOf(const QVariantList& records, bool inner)
{
    QList<MSStyleShadow> shadows;
    for (const QVariant& value : records) {
        const QVariantMap record = value.toMap();
        // The kind is fixed at creation by `inner`; shadowDataToStyleDropShadow needs another
        // route and marks its inner shadows afterwards.
        MSStyleShadow shadow = MSStyleShadow::create(inner);
        shadow.setOffsetX(number(record, u"x"_s));
        shadow.setOffsetY(number(record, u"y"_s));
        shadow.setBlurRadius(number(record, u"blur"_s));
        shadow.setSpread(number(record, u"spread"_s));
        shadow.setColor(hostColor(record.value(u"color"_s)));
        shadow.setIsEnabled(flag(record, u"enabled"_s));
        shadows.append(shadow);
    }
    return shadows;
}

// The platform font of a family: its PostScript name, when the system knows the family (a document
// font the host draws, or an installed family).
std::optional<QString> platformFontName(const QString& family)
{
    const QString trimmed = family.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The name is the family without its spaces, so "Source Sans Pro" becomes "SourceSansPro". The
    // host's font table is asked for this form, the system's font database for the trimmed family
    // name.
    QString postScriptName = trimmed;
    postScriptName.remove(u' ');
    if (YLHostFontTable::find(postScriptName))
        return postScriptName;
    // Qt's font database needs a QGuiApplication and aborts without one, so the application's type
    // is tested first. In a process without a GUI just the host's own table can confirm a font.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QFontDatabase::hasFamily(trimmed))
        return postScriptName;
    return std::nullopt;
}

// Text alignment as the platform numbers it: centre and right swap places on arm64 machines.
int alignmentNumber(const QString& word)
{
    if (word == u"left"_s)
        return 0;
    // Both spellings mean justified: the library writes "justified", older records "justify".
    if (word == u"justify"_s || word == u"justified"_s)
        return 3;
    // These two words alone depend on the machine, so they alone go through the table. An unknown
    // or missing word ends at 4.
    if (word == u"center"_s || word == u"right"_s)
        return YLLibraryWords::number(YLLibraryWords::alignmentTable(YLCommonUtils::isArm64()), word).value_or(4);
    return 4;
}

// Colours the last part that is on, or appends a new one switched on.
template <typename Part>
QList<Part> coloured(QList<Part> parts, int fillType, const MSColor& color, const MSGradient* gradient)
{
    // Searches from the back, so the last enabled part takes the colour. With three parts on, on,
    // off, the second one changes and the other two are left alone.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (it->isEnabled()) {
            it->setFillType(fillType);
            it->setColor(color);
            if (gradient)
                it->setGradient(*gradient);
            // An empty list tells the caller that an existing part was changed and nothing has to
            // be set back. This counts on a part in the list being a handle to the one inside the
            // style.
            return {};
        }
    }
    // Reached when the list is empty or every part is off. Parts that are off stay off, and the
    // new one goes behind them.
    Part added = Part::create();
    added.setFillType(fillType);
    added.setColor(color);
    if (gradient)
        added.setGradient(*gradient);
    added.setIsEnabled(true);
    parts.append(added);
    return parts;
}

// The style comes by value, yet the layer is meant to change: the code counts on MSStyle being a
// handle, as applyFontStyle's explicit copy() also shows. The colour methods pass fill type 0, the
// gradient methods 1.
void colourFills(MSStyle style, int fillType, const MSColor& color, const MSGradient* gradient)
{
    const QList<MSStyleFill> extended = coloured(style.fills(), fillType, color, gradient);
    if (!extended.isEmpty())
        style.setFills(extended);
}

void colourBorders(MSStyle style, int fillType, const MSColor& color, const MSGradient* gradient)
{
    const QList<MSStyleBorder> extended = coloured(style.borders(), fillType, color, gradient);
    if (!extended.isEmpty())
        style.setBorders(extended);
}

MSColor firstStopColor(const MSGradient& gradient)
{
    // Gives the plain colour stored beside a gradient. A gradient without stops yields a default
    // MSColor, since first() must not be called on an empty list.
    const QList<MSGradientStop> stops = gradient.stops();
    return stops.isEmpty() ? MSColor() : stops.first().color();
}

// The document's shared style of the record's id, made from the record when the document lacks it.
std::optional<MSSharedStyle> sharedStyleFor(MSDocumentData* data, const QVariantMap& record, const QString& id,
                                            bool text)
{
    if (!data)
        return std::nullopt;
    // The apply methods call this once per selected layer: the first call may create the style,
    // and later ones find it here by its id, so one style serves the whole selection.
    std::optional<MSSharedStyle> shared = text ? data->textStyleWithID(id) : data->layerStyleWithID(id);
    if (shared)
        return shared;
    // Built from the record just when the document has no style of that id. An existing shared
    // style wins, even if the record has different values by now.
    MSStyle style = YLAssetApplyResourceHelper::styleDataToMSStyle(record);
    // A shared text style holds its text settings whatever the record's "styleType" says: the library
    // publishes text styles without one, and a shared style without them would strip the linked layers'
    // font, size and colour.
    if (text && !style.hasTextStyle())
        style.setTextStyle(YLAssetApplyResourceHelper::fontStyleToTextStyle(record));
    // Made among the kind it is looked up in: a text style filed among layer styles would never be
    // found again, and each later layer would add one more with the same id.
    const MSSharedStyle created = data->addSharedStyleOfType(record.value(u"name"_s).toString(), style, id, text);
    if (!created.isValid())
        return std::nullopt;
    return created;
}

MSDocumentData* currentDocumentData()
{
    // Null when no document is open; sharedStyleFor then gives nothing and the linked styles are
    // skipped.
    MSDocument* document = YLCommonUtils::getSelectedDocument();
    return document ? document->documentData() : nullptr;
}

QList<std::shared_ptr<MSLayer>> selectedLayersOf(MSDocument* document)
{
    QList<std::shared_ptr<MSLayer>> layers;
    if (!document)
        return layers;
    // The selection is copied into a list of shared pointers, so the layers stay alive and the
    // caller's loop is not disturbed if the selection changes. Empty entries are dropped, which
    // lets callers dereference without a check.
    const MSLayerArray selection = document->selectedLayers();
    const int count = YLCommonUtils::layerArrayCount(selection);
    for (int i = 0; i < count; ++i) {
        if (std::shared_ptr<MSLayer> layer = selection.layerAtIndex(i))
            layers.append(layer);
    }
    return layers;
}

} // namespace

QList<std::shared_ptr<MSLayer>> YLAssetApplyResourceHelper::getSelectedLayers()
{
    return selectedLayersOf(YLCommonUtils::getSelectedDocument());
}

void YLAssetApplyResourceHelper::applyColorToFill(const MSColor& color)
{
    for (const std::shared_ptr<MSLayer>& layer : getSelectedLayers()) {
        if (!isStyledLayer(*layer))
            continue;
        // On a text layer the colour becomes the text colour. Its fills and borders are switched
        // off, not removed, so their settings are kept.
        if (isTextLayer(*layer)) {
            static_cast<MSTextLayer*>(layer.get())->setTextColor(color);
            const MSStyle style = layer->style();
            for (MSStyleFill fill : style.fills())
                fill.setIsEnabled(false);
            for (MSStyleBorder border : style.borders())
                border.setIsEnabled(false);
            continue;
        }
        colourFills(layer->style(), 0, color, nullptr);
    }
}

void YLAssetApplyResourceHelper::applyColorToStroke(const MSColor& color)
{
    // Text layers get no special treatment here, unlike in applyColorToFill: their border is
    // coloured like that of any other styled layer.
    for (const std::shared_ptr<MSLayer>& layer : getSelectedLayers()) {
        if (isStyledLayer(*layer))
            colourBorders(layer->style(), 0, color, nullptr);
    }
}

void YLAssetApplyResourceHelper::applyGradientToFill(const MSGradient& gradient)
{
    for (const std::shared_ptr<MSLayer>& layer : getSelectedLayers()) {
        // The first stop's colour is stored with the gradient as the part's plain colour. A text
        // layer gets the gradient as a fill; its text colour is not touched.
        if (isStyledLayer(*layer))
            colourFills(layer->style(), 1, firstStopColor(gradient), &gradient);
    }
}

void YLAssetApplyResourceHelper::applyGradientToStroke(const MSGradient& gradient)
{
    for (const std::shared_ptr<MSLayer>& layer : getSelectedLayers()) {
        if (isStyledLayer(*layer))
            colourBorders(layer->style(), 1, firstStopColor(gradient), &gradient);
    }
}

void YLAssetApplyResourceHelper::applyFontStyle(const QVariantMap& record)
{
    MSDocumentData* data = currentDocumentData();
    const QString id = record.value(u"sharedStyleID"_s).toString();
    for (const std::shared_ptr<MSLayer>& layer : getSelectedLayers()) {
        if (!isTextLayer(*layer))
            continue;
        // With an id the layer is linked to a shared style and takes over that style whole;
        // without one, just the text part of the layer's own style is replaced.
        if (!id.isEmpty()) {
            const std::optional<MSSharedStyle> shared = sharedStyleFor(data, record, id, true);
            // Without a shared style the layer is left as it was, because an id set now would
            // point to a style the document does not have.
            if (!shared)
                continue;
            // Both are needed: the id makes the link, and the style gives the layer the look that
            // belongs to it.
            layer->setSharedStyleID(id);
            layer->setStyle(shared->style());
            continue;
        }
        // Works on a copy of the current style, so fills, borders and shadows survive and just the
        // text settings differ when it is set back.
        MSStyle style = layer->style().copy();
        style.setTextStyle(fontStyleToTextStyle(record));
        layer->setStyle(style);
    }
}

void YLAssetApplyResourceHelper::applyLayerStyle(const QVariantMap& record)
{
    MSDocumentData* data = currentDocumentData();
    const QString id = record.value(u"sharedStyleID"_s).toString();
    for (const std::shared_ptr<MSLayer>& layer : getSelectedLayers()) {
        // Text layers are left out because the whole style is replaced below, and a layer style
        // need not hold any text settings.
        if (!isStyledLayer(*layer) || isTextLayer(*layer))
            continue;
        if (!id.isEmpty()) {
            const std::optional<MSSharedStyle> shared = sharedStyleFor(data, record, id, false);
            if (!shared)
                continue;
            layer->setSharedStyleID(id);
            layer->setStyle(shared->style());
            continue;
        }
        // Built anew inside the loop, so that unlinked layers do not end up sharing one style
        // object.
        layer->setStyle(styleDataToMSStyle(record));
    }
}

MSStyle YLAssetApplyResourceHelper::styleDataToMSStyle(const QVariantMap& record)
{
    // Starts from a fresh style and sets what the record holds. Words the tables do not know are
    // passed over, so the matching setting keeps its default.
    MSStyle style = MSStyle::create();
    const bool newHost = isNewHost();

    // Tests for the key, not for a value: a record with a null "blur" still sets a blur, of radius
    // 0 and switched off.
    if (record.contains(u"blur"_s)) {
        const QVariantMap blurRecord = record.value(u"blur"_s).toMap();
        MSStyleBlur blur = MSStyleBlur::create();
        blur.setRadius(number(blurRecord, u"radius"_s));
        if (const std::optional<int> type = wordNumber(Table::BlurType, blurRecord, u"blurType"_s))
            blur.setType(*type);
        blur.setMotionAngle(number(blurRecord, u"motionAngle"_s));
        blur.setIsEnabled(flag(blurRecord, u"enabled"_s));
        blur.setCenter(point(blurRecord.value(u"center"_s)));
        if (newHost)
            style.setBlurs({blur});
        else
            style.setBlur(blur);
    }

    MSGraphicsContextSettings settings = MSGraphicsContextSettings::create();
    // A record without opacity means an opaque style, not an invisible one.
    settings.setOpacity(
        record.contains(u"opacity"_s) && !record.value(u"opacity"_s).isNull() ? number(record, u"opacity"_s) : 1.0);
    if (const std::optional<int> mode = wordNumber(Table::BlendMode, record, u"blendingMode"_s))
        settings.setBlendMode(*mode);
    style.setContextSettings(settings);

    // A missing "borderOptions" gives an empty map, so both lookups below find nothing. The
    // arrowheads belong to the style itself and not to the border options object.
    const QVariantMap optionsRecord = record.value(u"borderOptions"_s).toMap();
    if (const std::optional<int> start = wordNumber(Table::Arrowhead, optionsRecord, u"startArrowhead"_s))
        style.setStartMarkerType(*start);
    if (const std::optional<int> end = wordNumber(Table::Arrowhead, optionsRecord, u"endArrowhead"_s))
        style.setEndMarkerType(*end);
    if (record.contains(u"borderOptions"_s)) {
        MSStyleBorderOptions options = MSStyleBorderOptions::create();
        QList<double> dashes;
        for (const QVariant& dash : optionsRecord.value(u"dashPattern"_s).toList())
            dashes.append(dash.toDouble());
        options.setDashPattern(dashes);
        if (const std::optional<int> cap = wordNumber(Table::LineCap, optionsRecord, u"lineEnd"_s))
            options.setLineCapStyle(*cap);
        if (const std::optional<int> join = wordNumber(Table::LineJoin, optionsRecord, u"lineJoin"_s))
            options.setLineJoinStyle(*join);
        style.setBorderOptions(options);
    }

    // A missing or empty list leaves the style's default fills. A list of nothing but "Pattern"
    // records does get past the test, and the style is then given an empty list of fills.
    const QVariantList fills = record.value(u"fills"_s).toList();
    if (!fills.isEmpty())
        style.setFills(fillDataToStyleFill(fills));
    const QVariantList borders = record.value(u"borders"_s).toList();
    if (!borders.isEmpty())
        style.setBorders(borderDataToStyleBorder(borders));

    const QVariantList shadows = record.value(u"shadows"_s).toList();
    const QVariantList innerShadows = record.value(u"innerShadows"_s).toList();
    // The new host's setter runs even when both lists are empty, which sets an empty list; on the
    // older host an empty list leaves the default alone.
    if (newHost) {
        style.setDropShadows(shadowDataToStyleDropShadow(shadows, innerShadows));
    } else {
        if (!shadows.isEmpty())
            style.setShadows(shadowDataToStyleShadow(shadows));
        if (!innerShadows.isEmpty())
            style.setInnerShadows(shadowDataToStyleInnerShadow(innerShadows));
    }

    // Text settings come in here just for records that name their type; sharedStyleFor adds them
    // itself for text styles that do not.
    if (record.value(u"styleType"_s).toString() == u"Text"_s)
        style.setTextStyle(fontStyleToTextStyle(record));
    return style;
}

MSTextStyle YLAssetApplyResourceHelper::fontStyleToTextStyle(const QVariantMap& record)
{
    QVariantMap attributes;
    const float fontSize = float(number(record, u"fontSize"_s));
    // Font name and size form one attribute, so a family that is not available leaves out the size
    // as well, and the text style carries no font entry.
    if (const std::optional<QString> font = platformFontName(record.value(u"fontFamily"_s).toString())) {
        attributes.insert(u"NSFont"_s,
                          QVariantMap{{u"NSFontNameAttribute"_s, *font}, {u"NSFontSizeAttribute"_s, double(fontSize)}});
    }

    QVariantMap paragraph;
    const QVariant lineHeightValue = record.value(u"lineHeight"_s);
    const double lineHeight = lineHeightValue.toDouble();
    // A line height that is missing, null or 0 sets no limits, which leaves the spacing to the
    // font.
    if (lineHeightValue.isValid() && !lineHeightValue.isNull() && lineHeight != 0) {
        const double size = number(record, u"fontSize"_s);
        // The line height is raised to at least 1.42 times the font size, rounded up. For size 20
        // that is 28.4, so 29: a recorded 24 becomes 29, while 40 stays 40. Without a font size
        // there is nothing to compare with and the value is used as it is.
        const double height = size == 0 ? lineHeight : std::max(lineHeight, double(qint64(std::ceil(1.42 * size))));
        // Equal minimum and maximum pin each line to exactly this height.
        paragraph.insert(u"minimumLineHeight"_s, height);
        paragraph.insert(u"maximumLineHeight"_s, height);
    }
    paragraph.insert(u"alignment"_s, alignmentNumber(record.value(u"alignment"_s).toString()));

    attributes.insert(u"NSColor"_s, YLAssetHelper::stringColorToNSColor(record.value(u"textColor"_s).toString()));
    attributes.insert(u"NSParagraphStyle"_s, paragraph);
    // These attributes are added just when switched on; a style without the effect has no entry at
    // all, not one with 0.
    if (flag(record, u"underline"_s))
        attributes.insert(u"NSUnderline"_s, 1);
    if (flag(record, u"strikeThrough"_s))
        attributes.insert(u"NSStrikethrough"_s, 1);
    if (flag(record, u"uppercase"_s))
        attributes.insert(u"MSAttributedStringTextTransformAttribute"_s, 1);
    return MSTextStyle::styleWithAttributes(attributes);
}

QList<MSStyleFill> YLAssetApplyResourceHelper::fillDataToStyleFill(const QVariantList& fills)
{
    QList<MSStyleFill> result;
    for (const QVariant& value : fills) {
        MSStyleFill fill = MSStyleFill::create();
        // "Pattern" records are left out, so the result can be shorter than the input and
        // positions in the two lists need not match.
        if (fillOf(value.toMap(), fill))
            result.append(fill);
    }
    return result;
}

QList<MSStyleBorder> YLAssetApplyResourceHelper::borderDataToStyleBorder(const QVariantList& borders)
{
    QList<MSStyleBorder> result;
    for (const QVariant& value : borders) {
        const QVariantMap record = value.toMap();
        MSStyleBorder border = MSStyleBorder::create();
        if (!fillOf(record, border))
            continue;
        // A missing or unknown position becomes 1, so a border is given a definite position in
        // either case.
        border.setPosition(wordNumber(Table::BorderPosition, record, u"position"_s).value_or(1));
        border.setThickness(number(record, u"thickness"_s));
        result.append(border);
    }
    return result;
}

QList<MSStyleShadow> YLAssetApplyResourceHelper::shadowDataToStyleShadow(const QVariantList& shadows)
{
    return shadowsOf(shadows, false);
}

QList<MSStyleShadow> YLAssetApplyResourceHelper::shadowDataToStyleInnerShadow(const QVariantList& shadows)
{
    return shadowsOf(shadows, true);
}

QList<MSStyleShadow> YLAssetApplyResourceHelper::shadowDataToStyleDropShadow(const QVariantList& shadows,
                                                                             const QVariantList& innerShadows)
{
    QList<MSStyleShadow> result = shadowsOf(shadows, false);
    // The new host takes one list, so the inner shadows are created as outer ones and then marked.
    // Two shadows and one inner shadow give three entries, the marked one last.
    for (MSStyleShadow shadow : shadowsOf(innerShadows, false)) {
        shadow.setIsInnerShadow(true);
        result.append(shadow);
    }
    return result;
}

namespace {

bool present(const QVariantMap& record, const QString& key)
{
    // A key that holds null counts as absent here, which a plain contains() would not notice.
    const QVariant value = record.value(key);
    return value.isValid() && !value.isNull();
}

void logArchiveError(const QString& description)
{
    YL_LOG(u"get archive data error: %1"_s.arg(description));
}

// The document a drop lands in, held from the start: the archive download lets events run, and the
// user may switch or close documents meanwhile. Masters the drop adds are remembered so that a drop
// that fails later takes them out again.
struct DropTarget
{
    // Turns null by itself when the document object is deleted, so the target never holds a
    // dangling pointer.
    QPointer<MSDocument> document;
    QList<std::shared_ptr<MSSymbolMaster>> addedMasters;
    // Once the component's layer is in the document, its masters stay with it.
    bool layerAdded = false;

    explicit DropTarget(MSDocument* dropped) : document(dropped) {}

    // Still open in the host: a closed document only waits for its deletion.
    bool isOpen() const
    {
        return document && MSDocumentController::sharedDocumentController()->documents().contains(document.data());
    }
    // Null as soon as the document is closed, so the result has to be tested each time it is
    // fetched and not kept across a wait.
    MSDocumentData* data() const { return isOpen() ? document->documentData() : nullptr; }

    void removeAddedMasters()
    {
        // The placed layer may be an instance of one of these masters, so taking them out now
        // would leave it without its symbol.
        if (layerAdded)
            return;
        // Taken out in the reverse of the order in which they were added.
        for (auto it = addedMasters.crbegin(); it != addedMasters.crend(); ++it)
            (*it)->removeFromParent();
        addedMasters.clear();
    }
};

std::shared_ptr<MSSymbolMaster> localMaster(const std::shared_ptr<MSSymbolMaster>& master, DropTarget& target)
{
    // Gives the open document's own master for the symbolID, making it on the symbols page when
    // the document has none. Null means there is no master, no open document or a failed step.
    MSDocumentData* data = target.data();
    if (!master || !data)
        return nullptr;
    // Read before the conversions, so that the archived master's own values can be put on the
    // converted one afterwards.
    const bool includeInExport = master->includeBackgroundColorInExport();
    const bool includeInInstance = master->includeBackgroundColorInInstance();
    const QString symbolID = master->symbolID();
    // A master the document already knows is returned untouched, so a repeated drop neither adds a
    // second one nor overwrites the user's edits to the first.
    if (std::shared_ptr<MSSymbolMaster> known = data->symbolWithID(symbolID))
        return known;

    std::shared_ptr<MSPage> page = data->symbolsPage();
    if (!page)
        page = data->addPage(MSPage::defaultSymbolsPageName());
    if (!page)
        return nullptr;
    // Decides two things: whether the conversion goes by way of frames or artboards, and whether
    // the background settings are copied over at the end.
    const bool frames = YLSketchVersionHelper::instance().isGreateAndEqualWithString(u"2025.1.1"_s);
    const auto convert = frames ? &MSSymbolMaster::convertSymbolToFrame : &MSSymbolMaster::convertSymbolToArtboard;
    const std::shared_ptr<MSSymbolMaster> local = convert(convert(master));
    if (!local)
        return nullptr;
    local->setName(master->name());
    if (!page->insertLayer(local, 0))
        return nullptr;
    // Noted directly after the insertion, before anything else can throw, so that a failure
    // further down still finds this master and removes it.
    target.addedMasters.append(local);
    // Instances inside keep the masters they show: pointing them at this master would make it contain itself.
    for (const MSLayerPtr& layer : local->layers()) {
        if (layer->className() == u"MSSymbolInstance"_s)
            std::static_pointer_cast<MSSymbolInstance>(layer)->resizeToFitContentsIfNeeded();
    }
    // Gives the converted master the archived symbolID, under which instances refer to it and the
    // lookup above finds it at the next drop.
    local->setSymbolID(symbolID);
    if (!frames && master->hasBackgroundColor()) {
        local->setHasBackgroundColor(true);
        local->setBackgroundColor(master->backgroundColor());
        local->setIncludeBackgroundColorInExport(includeInExport);
        local->setIncludeBackgroundColorInInstance(includeInInstance);
    }
    return local;
}

QMap<QString, std::shared_ptr<MSSymbolMaster>>
mutableSymbols(const QMap<QString, std::shared_ptr<MSSymbolMaster>>& symbols, DropTarget& target)
{
    QMap<QString, std::shared_ptr<MSSymbolMaster>> local;
    MSDocumentData* data = target.data();
    for (auto it = symbols.cbegin(); it != symbols.cend(); ++it) {
        // Empty entries, and everything when the document is closed, pass through unchanged, so
        // the result has the same keys as the input.
        if (!it.value() || !data) {
            local.insert(it.key(), it.value());
            continue;
        }
        // Dropping the same component again must not pile up copies of its masters.
        std::shared_ptr<MSSymbolMaster> existing = data->symbolWithID(it.value()->symbolID());
        // A master found by id counts just when it belongs to this document and still lies in a
        // group. Otherwise the archived one is added and remembered for removal.
        if (!existing || existing->documentData() != data || !existing->parentGroup()) {
            existing = data->addSymbolMaster(it.value());
            if (existing)
                target.addedMasters.append(existing);
        }
        // If the document refuses the master, the archived one stays in the map under its key, so
        // the symbol is not lost to the pasteboard.
        local.insert(it.key(), existing ? existing : it.value());
    }
    return local;
}

// A master as the pasteboard hands it on: an instance of the document's master of that symbolID.
MSLayerPtr instanceOfMaster(const std::shared_ptr<MSSymbolMaster>& master, DropTarget& target)
{
    const std::shared_ptr<MSSymbolMaster> local = localMaster(master, target);
    return local ? MSLayerPtr(local->newSymbolInstance()) : nullptr;
}

bool isPage(const MSLayerPtr& layer)
{
    // A null layer is no page, which lets archivedObject test the single layer and the listed ones
    // without checking them first.
    return layer && layer->isKindOfClass(u"MSPage"_s);
}

std::optional<MSPasteboardLayers> pasteboardOf(const YLHostUnarchivedObject& object, DropTarget& target)
{
    YLSketchVersionHelper& version = YLSketchVersionHelper::instance();
    MSPasteboardLayers pasteboard;
    QList<MSLayerPtr> layers;
    // An archive holds either one layer or a dictionary of layers and symbols. The single layer is
    // used without a null check, so archivedObject must have refused null objects before.
    if (!object.isDictionary()) {
        MSLayerPtr layer = object.layer();
        layer->setObjectID(QString());
        // A bare master is not dropped itself but replaced by an instance of the document's
        // master. If none can be made there is nothing to drop, so the whole pasteboard is given
        // up.
        if (layer->className() == u"MSSymbolMaster"_s) {
            layer = instanceOfMaster(std::static_pointer_cast<MSSymbolMaster>(layer), target);
            if (!layer)
                return std::nullopt;
        }
        layers.append(layer);
    } else {
        const QMap<QString, std::shared_ptr<MSSymbolMaster>> read = object.symbols();
        // Runs for every host version because it also adds the missing masters to the document,
        // even where the pasteboard is handed the masters as read.
        const QMap<QString, std::shared_ptr<MSSymbolMaster>> local = mutableSymbols(read, target);
        // The highest version is tested first, since 88 also satisfies the test for 84. Host 90
        // gets the masters as read, 86 the document's masters as local symbols, and 80 the same
        // through the older setter.
        if (version.isGreateAndEqualWithString(u"88"_s))
            pasteboard.setLocalSymbols(read);
        else if (version.isGreateAndEqualWithString(u"84"_s))
            pasteboard.setLocalSymbols(local);
        else
            pasteboard.setSymbols(local);
        for (const MSLayerPtr& layer : object.layers()) {
            // A listed master that cannot be turned into an instance is skipped and the other
            // layers go on, unlike the single-layer case above.
            if (layer && layer->className() == u"MSSymbolMaster"_s) {
                if (MSLayerPtr instance = instanceOfMaster(std::static_pointer_cast<MSSymbolMaster>(layer), target))
                    layers.append(instance);
            } else if (layer) {
                layers.append(layer);
            }
        }
    }
    if (version.isGreateAndEqualWithString(u"84"_s))
        pasteboard.setLayers(layers);
    else
        pasteboard.setLayers(MSLayerArray::arrayWithLayers(layers));
    return pasteboard;
}

// The archive's bytes: the record's "layerData", else the file at "fileURL" (events run meanwhile).
std::optional<QByteArray> archiveBytes(YLRequest& request, const QVariantMap& record)
{
    std::optional<QByteArray> data;
    // Inline data wins: when "layerData" is present, the file is not read even if "fileURL" is
    // there too.
    if (present(record, u"layerData"_s)) {
        data = record.value(u"layerData"_s).toString().toUtf8();
    } else if (present(record, u"fileURL"_s)) {
        data = YLAssetFileReader::readSync(request, record.value(u"fileURL"_s).toString(),
                                           YLAssetApplyResourceHelper::archiveTimeoutMs(),
                                           YLAssetApplyResourceHelper::archiveSizeCap());
    }
    // A record with neither key, a failed read and an empty archive all end here with the same
    // message.
    if (!data || data->isEmpty()) {
        logArchiveError(u"no archive data"_s);
        return std::nullopt;
    }
    // The reader was given the cap already, but inline data never passed through it, so the size
    // is tested for both sources.
    if (data->size() > YLAssetApplyResourceHelper::archiveSizeCap()) {
        logArchiveError(
            u"%1 bytes is more than %2"_s.arg(data->size()).arg(YLAssetApplyResourceHelper::archiveSizeCap()));
        return std::nullopt;
    }
    return data;
}

// The object of the record's archive, read while the target's document stays open. Nothing, logged,
// for an archive that cannot be read or holds nothing that can be dropped (no layer, or a page, which
// cannot go into a group): such an archive is refused before anything in the document changes.
std::optional<YLHostUnarchivedObject> archivedObject(YLRequest& request, const QVariantMap& record,
                                                     const DropTarget& target)
{
    const std::optional<QByteArray> data = archiveBytes(request, record);
    if (!data)
        return std::nullopt;
    // Tested after the read, because the user can close the document while the download lets
    // events run.
    if (!target.isOpen()) {
        logArchiveError(u"the document was closed"_s);
        return std::nullopt;
    }
    const YLHostUnarchivedObject object = YLArchiveHelper::sketchObjectFromArchiveData(*data);
    if (object.isNull()) {
        logArchiveError(u"the archive could not be read"_s);
        return std::nullopt;
    }
    const QList<MSLayerPtr> listed = object.layers();
    // A dictionary without layers is refused now, before its symbols would be added to the
    // document for nothing.
    if (object.isDictionary() && listed.isEmpty()) {
        logArchiveError(u"the archive holds no layer"_s);
        return std::nullopt;
    }
    if (isPage(object.layer()) || std::any_of(listed.cbegin(), listed.cend(), isPage)) {
        logArchiveError(u"the archive holds a page"_s);
        return std::nullopt;
    }
    return object;
}

// The pasteboard of an archived object, its masters made in the target's document; nothing, logged,
// with the masters added on the way taken out again, when that fails.
std::optional<MSPasteboardLayers> pasteboardInto(const YLHostUnarchivedObject& object, DropTarget& target)
{
    // Host calls may throw halfway through a list of masters. Catching here, where the target is
    // at hand, lets the ones added so far be taken out.
    try {
        std::optional<MSPasteboardLayers> pasteboard = pasteboardOf(object, target);
        if (!pasteboard) {
            logArchiveError(u"no symbol master for the archive"_s);
            target.removeAddedMasters();
        }
        return pasteboard;
    } catch (const std::exception& error) {
        logArchiveError(QString::fromUtf8(error.what()));
        target.removeAddedMasters();
        return std::nullopt;
    }
}

// Puts the component's layer where the placeholder was; false, logged, when it cannot.
bool placeLayer(const QVariantMap& record, const MSLayerPtr& placeholder, const MSLayerPtr& layer, DropTarget& target)
{
    MSLayerGroup* parent = YLAssetApplyResourceHelper::getParentLayer(placeholder.get());
    // The placeholder goes only once there is a layer to put in its place.
    if (!parent || !layer) {
        logArchiveError(parent ? u"the archive holds no layer"_s : u"the placeholder lies in no group"_s);
        return false;
    }
    // Read while the placeholder is still in place; it is removed further down, before the new
    // frame is set.
    const QPointF origin = placeholder->frame().rect().topLeft();
    // Every drop is a new layer: ids from the archive (or an earlier drop) must not repeat.
    layer->setObjectID(MSDocumentData::generateObjectID());
    // A group's descendants get new ids as well, or a second drop of the same component would
    // repeat the ids inside it.
    if (auto* group = dynamic_cast<MSLayerGroup*>(layer.get())) {
        for (const MSLayerPtr& child : group->allDescendants())
            child->setObjectID(MSDocumentData::generateObjectID());
    }
    // The work goes on with the layer that addLayer returns, which is the one now in the document.
    const MSLayerPtr added = parent->addLayer(layer);
    if (!added) {
        logArchiveError(u"the layer could not be added"_s);
        return false;
    }
    // Set before any further step, so that an exception from here on leaves the masters in place
    // for the layer that uses them.
    target.layerAdded = true;
    placeholder->removeFromParent();
    // Takes the position from the placeholder and the size from the component: a placeholder at
    // (40, 60) and a component of 320 by 48 give the frame (40, 60, 320, 48).
    added->setFrame(QRectF(origin, added->frame().rect().size()));

    MSLayerGroup* artboard = added->parentArtboard();
    // A dropped component can be an artboard itself, and must not be measured against its own
    // bounds.
    if (artboard && artboard != added.get()) {
        const QRectF bounds(QPointF(0, 0), artboard->frame().rect().size());
        // A layer that does not touch its artboard moves to the page. Directly on an artboard of
        // 375 by 667, a layer at x = 400 is moved, while one at x = 370 still overlaps and stays.
        if (!added->frame().rect().intersects(bounds)) {
            if (MSLayerGroup* page = YLAssetApplyResourceHelper::getParentLayer(parent, u"MSPage"_s))
                added->moveToLayer(page, nullptr);
        }
    }
    added->setName(record.value(u"name"_s).toString());
    const QString masterID = record.value(u"symbolMasterId"_s).toString();
    // The master behind a dropped instance takes the object id from the record. Other layers, and
    // records without that id, leave the masters as they are.
    if (added->className() == u"MSSymbolInstance"_s && !masterID.isEmpty()) {
        if (std::shared_ptr<MSSymbolMaster> master = std::static_pointer_cast<MSSymbolInstance>(added)->symbolMaster())
            master->setObjectID(masterID);
    }
    target.document->setSelectedLayers({added});
    return true;
}

} // namespace

int& YLAssetApplyResourceHelper::archiveTimeoutMs()
{
    // Returned by reference, so a caller can change the limit for later reads in the process; the
    // reader's own constant is just the starting value.
    static int timeout = YLAssetFileReader::TimeoutMs;
    return timeout;
}

qint64& YLAssetApplyResourceHelper::archiveSizeCap()
{
    static qint64 cap = YLAssetFileReader::SizeCap;
    return cap;
}

MSLayerGroup* YLAssetApplyResourceHelper::getParentLayer(const MSLayer* layer, const QString& parentClass)
{
    // An empty class name accepts any layer, so the nearest ancestor is returned. The search
    // starts above the layer and gives null for a null layer or when no ancestor fits.
    const QString wanted = parentClass.isEmpty() ? u"MSLayer"_s : parentClass;
    for (MSLayerGroup* ancestor = layer ? layer->parentGroup() : nullptr; ancestor;
         ancestor = ancestor->parentGroup()) {
        if (ancestor != layer && ancestor->isKindOfClass(wanted))
            return ancestor;
    }
    return nullptr;
}

QMap<QString, std::shared_ptr<MSSymbolMaster>> YLAssetApplyResourceHelper::dictionaryWithMutableSketchObjects(
    const QMap<QString, std::shared_ptr<MSSymbolMaster>>& symbols)
{
    // This target lives for one call and is not asked to undo anything, so masters added here stay
    // in the document.
    DropTarget target(YLCommonUtils::getSelectedDocument());
    return mutableSymbols(symbols, target);
}

std::shared_ptr<MSSymbolMaster>
YLAssetApplyResourceHelper::getLocalSymbolMaster(const std::shared_ptr<MSSymbolMaster>& master)
{
    DropTarget target(YLCommonUtils::getSelectedDocument());
    return localMaster(master, target);
}

std::optional<MSPasteboardLayers> YLAssetApplyResourceHelper::loadSketchLayers(YLRequest& request,
                                                                               const QVariantMap& record)
{
    // On success the masters stay in the document although no layer has been placed yet; placing
    // the returned pasteboard is up to the caller.
    DropTarget target(YLCommonUtils::getSelectedDocument());
    try {
        const std::optional<YLHostUnarchivedObject> object = archivedObject(request, record, target);
        return object ? pasteboardInto(*object, target) : std::nullopt;
    } catch (const std::exception& error) {
        logArchiveError(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

void YLAssetApplyResourceHelper::dragComponentToSketch(YLRequest& request, const QVariantMap& record)
{
    // Everything lands in the document dropped on, whichever is current once the archive is read.
    DropTarget target(YLCommonUtils::getSelectedDocument());
    const QList<MSLayerPtr> selected = selectedLayersOf(target.document);
    // The one selected layer is the placeholder to be replaced; with none or several there is no
    // telling where the component should go.
    if (selected.size() != 1) {
        YL_LOG(u"selected layer must be one layer!"_s);
        return;
    }
    // A drop insists on "fileURL" even when the record also has "layerData", although archiveBytes
    // would then use the inline data.
    if (!present(record, u"fileURL"_s)) {
        YL_LOG(u"component data must include property 'fileURL'!"_s);
        return;
    }
    // The shared pointer keeps the placeholder alive during the read, so it can still be examined
    // if the user deletes it meanwhile.
    const MSLayerPtr placeholder = selected.first();
    try {
        const std::optional<YLHostUnarchivedObject> object = archivedObject(request, record, target);
        if (!object)
            return;
        // The user may have deleted the placeholder while the archive was read.
        if (placeholder->documentData() != target.data() || !getParentLayer(placeholder.get())) {
            logArchiveError(u"the placeholder is no longer in the document"_s);
            return;
        }
        const std::optional<MSPasteboardLayers> pasteboard = pasteboardInto(*object, target);
        // Just the first layer of the pasteboard is placed; an empty list gives a null layer,
        // which placeLayer refuses. If the pasteboard itself is missing, pasteboardInto has
        // already taken its masters out.
        if (pasteboard && !placeLayer(record, placeholder, pasteboard->layers().value(0), target))
            target.removeAddedMasters();
    } catch (const std::exception& error) {
        logArchiveError(QString::fromUtf8(error.what()));
        // Does nothing once placeLayer has added the layer, so a late exception leaves both the
        // component and its masters in the document.
        target.removeAddedMasters();
    }
}
