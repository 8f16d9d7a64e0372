/*
 * Turns the shared swatches, text styles, layer styles and symbols of a document into the records
 * that a library upload sends. References are gathered from the host first, one result or one
 * error text per resource type. Each getter then reads its type from that store and falls back on
 * the document's own data when the store holds no list or an error. The parse methods convert the
 * resulting lists into records and match them with the cloud's existing entries by full path, so
 * that names and descriptions kept there carry over. A failure while converting one item is logged
 * and costs that item alone, not the list.
 */
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadParse.h"

#include "Application/Common/YLAppleFontHelper.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "Application/Library/Model/YLLibraryWords.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSStyle.h"
#include "model/MSSymbolMaster.h"

using namespace Qt::StringLiterals;
using YLLibraryWords::Table;

namespace {

// The host version from which getLayerShadows and getBlur read the newer style accessors.
const QString kNewShadowsVersion = u"2025.1.1"_s;

bool hasNewShadows()
{
    return YLSketchVersionHelper::instance().isGreateAndEqualWithString(kNewShadowsVersion);
}

// Strict lookup: a number without a word raises an error instead of giving an empty text. The
// parse methods catch it per item, so one unknown number drops the whole style it belongs to.
// `what` serves only the message, as in "blur type 9 has no word" for an unlisted 9.
QString wordOf(Table table, qint64 number, const char* what)
{
    const std::optional<QString> found = YLLibraryWords::word(table, number);
    if (!found)
        throw YLLibraryParseError(
            QStringLiteral("%1 %2 has no word").arg(QLatin1String(what)).arg(number).toStdString());
    return *found;
}

// Borders and fills both call this without looking at their kind, so a plain colour fill carries a
// gradient record too. A gradient type without a word therefore fails the style even when the fill
// is not drawn as a gradient.
YLLibraryGradientColor gradientOf(const MSGradient& gradient)
{
    YLLibraryGradientColor record;
    record.aspectRatio = gradient.elipseLength();
    record.gradientType = wordOf(Table::GradientType, gradient.gradientType(), "gradient type");
    record.from = YLLibraryPosition{gradient.from().x(), gradient.from().y()};
    record.to = YLLibraryPosition{gradient.to().x(), gradient.to().y()};
    for (const MSGradientStop& stop : gradient.stops())
        record.stops.append({stop.position(), YLLibraryWords::colorText(stop.color())});
    return record;
}

// The values are matched to the record's fields by position, so their order here must follow the
// order of declaration in YLLibraryShadowStyleData.
YLLibraryShadowStyleData shadowOf(const MSStyleShadow& shadow)
{
    return {shadow.blurRadius(),
            shadow.offsetX(),
            shadow.offsetY(),
            shadow.spread(),
            YLLibraryWords::colorText(shadow.color()),
            shadow.isEnabled()};
}

// Assigns the same five fields on each call, so a second call on one record fully replaces what
// the first wrote. getBlur relies on this when several blurs are on.
void writeBlur(YLLibraryBlur& record, const MSStyleBlur& blur)
{
    record.radius = blur.radius();
    record.blurType = wordOf(Table::BlurType, blur.type(), "blur type");
    record.motionAngle = blur.motionAngle();
    record.enabled = blur.isEnabled();
    record.center = YLLibraryPosition{blur.center().x(), blur.center().y()};
}

// The first cloud resource of that full path.
std::optional<QJsonObject> cloudMatch(const QJsonArray& cloud, const QString& path)
{
    // A linear scan, run once per record. An element that is not an object reads as an empty one,
    // and its path as empty text.
    for (const QJsonValue& value : cloud) {
        const QJsonObject resource = value.toObject();
        if (resource.value(u"fullPath"_s).toString() == path)
            return resource;
    }
    return std::nullopt;
}

// A missing key and an explicit null both give no value, while a value that is not a string gives
// an empty text, as QJsonValue::toString does.
std::optional<QString> textOf(const QJsonObject& resource, const QString& key)
{
    if (!resource.contains(key) || resource.value(key).isNull())
        return std::nullopt;
    return resource.value(key).toString();
}

// Copies the cloud's names onto a record whose path must already be set. The two outcomes differ
// on purpose in kind: a matched resource without a "desc" leaves the field without a value, while
// a record with no match gets a present but blank text.
template <typename Record> void mergeNames(Record& record, const QJsonArray& cloud)
{
    if (const auto match = cloudMatch(cloud, record.path)) {
        record.variableName = textOf(*match, u"variableName"_s);
        record.desc = textOf(*match, u"desc"_s);
    } else {
        record.variableName = QString();
        record.desc = QString();
    }
}

QString errorText(const std::exception& error)
{
    return QString::fromStdString(error.what());
}

// Maps each reference to the object it carries through `take`. The absent list stays absent
// instead of becoming an empty one, because the getters fall back on the document only when there
// is no list.
template <typename Object, typename Kind>
std::optional<QList<Object>> referencesOf(const std::optional<QList<MSShareableObjectReference>>& references, Kind take)
{
    if (!references)
        return std::nullopt;
    QList<Object> objects;
    for (const MSShareableObjectReference& reference : *references)
        objects.append(take(reference));
    return objects;
}

} // namespace

// Only stores its inputs. The references come in already gathered, so importableReferences looks
// them up here and does not ask the host again.
YLLibraryUploadParse::YLLibraryUploadParse(MSDocument* document, YLLibraryEntry library, YLLibraryReferences references)
    : m_document(document), m_library(std::move(library)), m_references(std::move(references))
{
}

// Asks the host for the importable references of all four types in one go. Without a library
// object in `library`, it is searched for among the local libraries; if none fits, each type is
// stored as having no list, which sends the getters to the document's own data.
YLLibraryReferences YLLibraryReferences::gather(MSDocument* document, const YLLibraryEntry& library)
{
    YLLibraryReferences references;
    MSAssetLibrary* entry = library.library;
    if (!entry) {
        for (MSAssetLibrary* listed : YLCommonUtils::getLocalAllLibraries()) {
            // The ID and the name must both agree; the first library that fits both is taken.
            if (listed->libraryID() == library.libraryID && listed->name() == library.name) {
                entry = listed;
                break;
            }
        }
    }
    // These texts are the keys under which the getters look up their type, so a change here must
    // be made there too.
    for (const QString& type : {u"Swatch"_s, u"TextStyle"_s, u"LayerStyle"_s, u"Symbol"_s}) {
        // The try sits inside the loop so that a failure on one type is kept as its error and the
        // remaining types are still asked for.
        try {
            references.found.insert(
                type, entry ? YLCommonUtils::getImportableReferencesForDocument(document, entry, type) : std::nullopt);
        } catch (const std::exception& error) {
            references.errors.insert(type, errorText(error));
        }
    }
    return references;
}

// Replays the outcome of gather: an error stored for the type is raised now, so that the getter
// that needs it logs it and falls back. A type that was never stored reads as no list.
std::optional<QList<MSShareableObjectReference>> YLLibraryUploadParse::importableReferences(const QString& type)
{
    if (m_references.errors.contains(type))
        throw YLLibraryParseError(m_references.errors.value(type).toStdString());
    return m_references.found.value(type);
}

std::optional<QList<MSSwatch>> YLLibraryUploadParse::getSwatchReferences()
{
    // Hosts below this version give no swatches at all, not even from the document;
    // parseSwatchReferences turns the missing list into an empty one.
    if (YLSketchVersionHelper::instance().isLessWithString(u"69"_s))
        return std::nullopt;
    MSDocumentData* data = m_document ? m_document->documentData() : nullptr;
    // The shared swatches come first, and the document's plain swatches are used only when there
    // are none. Without document data there is no list.
    const auto fallback = [data]() -> std::optional<QList<MSSwatch>> {
        if (!data)
            return std::nullopt;
        const QList<MSSwatch> shared = data->sharedSwatches();
        return shared.isEmpty() ? data->swatches() : shared;
    };
    try {
        // The condition tests whether a list exists, not whether it has entries: an empty list
        // from the host is a valid answer and is returned without a fallback.
        if (auto found = referencesOf<MSSwatch>(importableReferences(u"Swatch"_s),
                                                [](const MSShareableObjectReference& r) { return r.swatch(); }))
            return found;
    } catch (const std::exception& error) {
        YL_LOG(u"get swatchReferences error: %1"_s.arg(errorText(error)));
    }
    // Reached in two ways: the host had no list, or an error was caught and logged above.
    return fallback();
}

// The host's importable text styles win, even as an empty list; otherwise the document's full set
// of text styles is used, and without document data there is no list.
std::optional<QList<MSSharedStyle>> YLLibraryUploadParse::getTextStyleReferences()
{
    MSDocumentData* data = m_document ? m_document->documentData() : nullptr;
    try {
        if (auto found =
                referencesOf<MSSharedStyle>(importableReferences(u"TextStyle"_s),
                                            [](const MSShareableObjectReference& r) { return r.sharedStyle(); }))
            return found;
    } catch (const std::exception& error) {
        YL_LOG(u"get sharedTextStyles error: %1"_s.arg(errorText(error)));
    }
    if (!data)
        return std::nullopt;
    return data->allTextStyles();
}

// Follows the same order as getTextStyleReferences, with the document's layer styles as the
// fallback.
std::optional<QList<MSSharedStyle>> YLLibraryUploadParse::getLayerStyleReferences()
{
    MSDocumentData* data = m_document ? m_document->documentData() : nullptr;
    try {
        if (auto found =
                referencesOf<MSSharedStyle>(importableReferences(u"LayerStyle"_s),
                                            [](const MSShareableObjectReference& r) { return r.sharedStyle(); }))
            return found;
    } catch (const std::exception& error) {
        YL_LOG(u"get sharedLayerStyles error: %1"_s.arg(errorText(error)));
    }
    if (!data)
        return std::nullopt;
    return data->allLayerStyles();
}

// Pointers taken from references are passed on unchecked; parseSymbolReferences skips the null
// ones. The fallback is the document's local symbols.
std::optional<QList<std::shared_ptr<MSSymbolMaster>>> YLLibraryUploadParse::getSymbolReferences()
{
    MSDocumentData* data = m_document ? m_document->documentData() : nullptr;
    try {
        if (auto found = referencesOf<std::shared_ptr<MSSymbolMaster>>(
                importableReferences(u"Symbol"_s),
                [](const MSShareableObjectReference& r) { return r.symbolMaster(); }))
            return found;
    } catch (const std::exception& error) {
        YL_LOG(u"get symbolReferences error: %1"_s.arg(errorText(error)));
    }
    if (!data)
        return std::nullopt;
    return data->localSymbols();
}

// Keeps the order of the input. A missing list gives an empty result, just as an empty one does.
QList<YLLibraryColorData> YLLibraryUploadParse::parseSwatchReferences(const std::optional<QList<MSSwatch>>& swatches,
                                                                      const QJsonArray& cloud)
{
    QList<YLLibraryColorData> records;
    for (const MSSwatch& swatch : swatches.value_or(QList<MSSwatch>())) {
        try {
            YLLibraryColorData record;
            record.path = YLLibraryGroupPath(swatch.name());
            record.value = YLLibraryWords::colorText(swatch.value());
            // Must follow the assignment of the path, which is the key for the cloud match.
            mergeNames(record, cloud);
            records.append(std::move(record));
        } catch (const std::exception& error) {
            YL_LOG(u"color var(%1) parse error: %2"_s.arg(swatch.name(), errorText(error)));
        }
    }
    return records;
}

// Borders that are switched off are kept, with their state in `enabled`. An unknown position
// raises an error that reaches the calling parse method and drops the style.
QList<YLLibraryBorderStyleData> YLLibraryUploadParse::getLayerBorders(const MSStyle& style) const
{
    QList<YLLibraryBorderStyleData> records;
    for (const MSStyleBorder& border : style.borders()) {
        YLLibraryBorderStyleData record;
        record.color = YLLibraryWords::colorText(border.color());
        record.gradient = gradientOf(border.gradient());
        record.position = wordOf(Table::BorderPosition, border.position(), "border position");
        record.thickness = border.thickness();
        record.enabled = border.isEnabled();
        records.append(std::move(record));
    }
    return records;
}

// Switched-off fills are kept as well. The fill type uses the lenient lookup, but the gradient
// inside still goes through the strict one.
QList<YLLibraryFillStyleData> YLLibraryUploadParse::getLayerFills(const MSStyle& style) const
{
    QList<YLLibraryFillStyleData> records;
    for (const MSStyleFill& fill : style.fills()) {
        YLLibraryFillStyleData record;
        // Other fill types (noise) carry no word but keep their colour and gradient.
        record.fillType = YLLibraryWords::word(Table::FillType, fill.fillType());
        record.color = YLLibraryWords::colorText(fill.color());
        record.gradient = gradientOf(fill.gradient());
        record.enabled = fill.isEnabled();
        records.append(std::move(record));
    }
    return records;
}

// Accepts "inner" or "outside"; another type gives an empty list without an error. Shadows that
// are off are included, marked by their `enabled` value.
QList<YLLibraryShadowStyleData> YLLibraryUploadParse::getLayerShadows(const MSStyle& style, const QString& type) const
{
    QList<YLLibraryShadowStyleData> records;
    const bool inner = type == u"inner"_s;
    if (!inner && type != u"outside"_s)
        return records;
    if (hasNewShadows()) {
        // In newer hosts this one list holds both kinds, so each shadow is filtered by its own
        // flag. Without the filter, inner shadows would appear in both of the record's lists.
        // Older hosts, handled below, keep two separate lists.
        for (const MSStyleShadow& shadow : style.dropShadows()) {
            if (shadow.isInnerShadow() == inner)
                records.append(shadowOf(shadow));
        }
    } else {
        for (const MSStyleShadow& shadow : inner ? style.innerShadows() : style.shadows())
            records.append(shadowOf(shadow));
    }
    return records;
}

// Five strict lookups happen here counting both arrowheads, the cap and the join with the caller's
// blend mode, so an unknown number in one of them drops the style.
YLLibraryBorderOptionsData YLLibraryUploadParse::getBorderOptions(const MSStyle& style) const
{
    YLLibraryBorderOptionsData record;
    record.startArrowhead = wordOf(Table::Arrowhead, style.startMarkerType(), "start marker");
    record.endArrowhead = wordOf(Table::Arrowhead, style.endMarkerType(), "end marker");
    const MSStyleBorderOptions options = style.borderOptions();
    record.dashPattern = options.dashPattern();
    record.lineEnd = wordOf(Table::LineCap, options.lineCapStyle(), "line cap");
    record.lineJoin = wordOf(Table::LineJoin, options.lineJoinStyle(), "line join");
    return record;
}

// Reduces a style's blurs to at most one record. No value means that there is no blur to send,
// which differs from a blur with radius 0.
std::optional<YLLibraryBlur> YLLibraryUploadParse::getBlur(const MSStyle& style) const
{
    YLLibraryBlur record;
    if (hasNewShadows()) {
        const std::optional<QList<MSStyleBlur>> blurs = style.blurs();
        if (!blurs)
            return std::nullopt;
        bool written = false;
        // The last blur that is on decides.
        for (const MSStyleBlur& blur : *blurs) {
            // Skipping comes before writing, so a blur that is off never overwrites an earlier
            // one. With radii 4 (on), 6 (on) and 8 (off), the record ends with 6.
            if (!blur.isEnabled())
                continue;
            writeBlur(record, blur);
            written = true;
        }
        if (!written)
            return std::nullopt;
        return record;
    }
    // The older single blur is sent even when it is off, with `enabled` false, whereas the branch
    // above gives no value in that case.
    const std::optional<MSStyleBlur> blur = style.blur();
    if (!blur)
        return std::nullopt;
    writeBlur(record, *blur);
    return record;
}

// Builds one record per text style, combining the layer properties shared with
// parseLayerStyleReferences and the text attributes, which arrive as nested maps under the
// platform's attribute names. Missing map entries read as zero or empty text rather than failing,
// so the checks with contains mark the places where absence must be told apart from zero.
QList<YLLibraryFontStyleData>
YLLibraryUploadParse::parseFontStyleReferences(const std::optional<QList<MSSharedStyle>>& styles,
                                               const QJsonArray& cloud)
{
    QList<YLLibraryFontStyleData> records;
    for (const MSSharedStyle& shared : styles.value_or(QList<MSSharedStyle>())) {
        try {
            const MSStyle style = shared.value();
            YLLibraryFontStyleData record;
            record.blur = getBlur(style);
            record.borders = getLayerBorders(style);
            record.blendingMode = wordOf(Table::BlendMode, style.contextSettings().blendMode(), "blend mode");
            record.borderOptions = getBorderOptions(style);
            record.fills = getLayerFills(style);
            record.shadows = getLayerShadows(style, u"outside"_s);
            record.innerShadows = getLayerShadows(style, u"inner"_s);

            const QVariantMap attributes = style.textStyleAttributes();
            // Without a paragraph style the platform's default holds: natural alignment, no line
            // heights, no spacing.
            const QVariantMap paragraph =
                attributes.contains(u"NSParagraphStyle"_s)
                    ? attributes.value(u"NSParagraphStyle"_s).toMap().value(u"style"_s).toMap()
                    : QVariantMap{{u"alignment"_s, 4}};
            // The meaning of the alignment number depends on the processor architecture, so the
            // table is chosen by isArm64. A paragraph style that is present but has no "alignment"
            // entry reads as 0, not as the default 4 set above.
            record.alignment = wordOf(YLLibraryWords::alignmentTable(m_uploadParam.isArm64),
                                      paragraph.value(u"alignment"_s).toLongLong(), "alignment");
            const QVariantMap font = attributes.value(u"NSFont"_s).toMap();
            record.fontFamily = font.value(u"family"_s).toString();
            record.fontSize = float(font.value(u"attributes"_s).toMap().value(u"NSFontSizeAttribute"_s).toDouble());
            // With no font there is no name to look up, so the weight is set to 0 directly; family
            // and size then read as empty and 0.
            record.fontWeight = font.isEmpty() ? 0 : YLAppleFontHelper::weightOfFont(font.value(u"name"_s).toString());
            // Written only when the attribute exists, so a kerning of 0 set in the style stays
            // distinct from no kerning.
            if (attributes.contains(u"NSKern"_s))
                record.kerning = attributes.value(u"NSKern"_s).toDouble();
            const double minimum = paragraph.value(u"minimumLineHeight"_s).toDouble();
            const double maximum = paragraph.value(u"maximumLineHeight"_s).toDouble();
            // A line height is recorded only when both limits pin it to one positive value. Limits
            // of 24 and 24 give 24; 20 and 30 describe a range, and 0 and 0 set no limit, so both
            // leave the field untouched.
            if (minimum > 0 && minimum == maximum)
                record.lineHeight = minimum;
            record.paragraphSpacing = paragraph.value(u"paragraphSpacing"_s).toDouble();
            if (attributes.contains(u"MSAttributedStringColorAttribute"_s)) {
                // A component missing from this map reads as 0, alpha included.
                const QVariantMap color = attributes.value(u"MSAttributedStringColorAttribute"_s).toMap();
                record.textColor = YLLibraryWords::colorText(
                    MSColor(color.value(u"red"_s).toDouble(), color.value(u"green"_s).toDouble(),
                            color.value(u"blue"_s).toDouble(), color.value(u"alpha"_s).toDouble()));
            } else {
                record.textColor = YLLibraryWords::colorText(std::nullopt);
            }
            // The lenient lookup is used here: an unknown transform leaves the field without a
            // value and keeps the style, while a missing attribute is written as "none".
            if (attributes.contains(u"MSAttributedStringTextTransformAttribute"_s))
                record.textTransform = YLLibraryWords::word(
                    Table::TextTransform, attributes.value(u"MSAttributedStringTextTransformAttribute"_s).toLongLong());
            else
                record.textTransform = u"none"_s;
            record.verticalAlignment =
                wordOf(Table::VerticalAlignment, style.textStyleVerticalAlignment(), "vertical alignment");
            record.opacity = style.contextSettings().opacity();
            record.sharedStyleID = shared.objectID();
            record.path = YLLibraryGroupPath(shared.name());
            mergeNames(record, cloud);
            // Appending comes last, so an error raised by an earlier step leaves no half-filled
            // record in the list.
            records.append(std::move(record));
        } catch (const std::exception& error) {
            YL_LOG(u"text style(%1) parse error: %2"_s.arg(shared.name(), errorText(error)));
        }
    }
    return records;
}

// Uses the same helpers as the text style parse and leaves out the text attributes. Styles are
// handled one at a time, so a failing one is logged and the next still goes through.
QList<YLLibraryLayerStyleData>
YLLibraryUploadParse::parseLayerStyleReferences(const std::optional<QList<MSSharedStyle>>& styles,
                                                const QJsonArray& cloud)
{
    QList<YLLibraryLayerStyleData> records;
    for (const MSSharedStyle& shared : styles.value_or(QList<MSSharedStyle>())) {
        try {
            const MSStyle style = shared.value();
            YLLibraryLayerStyleData record;
            record.blendingMode = wordOf(Table::BlendMode, style.contextSettings().blendMode(), "blend mode");
            record.borderOptions = getBorderOptions(style);
            record.blur = getBlur(style);
            record.borders = getLayerBorders(style);
            record.fills = getLayerFills(style);
            record.shadows = getLayerShadows(style, u"outside"_s);
            record.innerShadows = getLayerShadows(style, u"inner"_s);
            record.opacity = style.contextSettings().opacity();
            record.sharedStyleID = shared.objectID();
            // A style counts as "Text" only when it has a text style that also names a font; a
            // text style without a font is sent as "Layer".
            record.styleType =
                style.hasTextStyle() && style.textStyleAttributes().contains(u"NSFont"_s) ? u"Text"_s : u"Layer"_s;
            record.path = YLLibraryGroupPath(shared.name());
            mergeNames(record, cloud);
            records.append(std::move(record));
        } catch (const std::exception& error) {
            YL_LOG(u"layer style(%1) parse error: %2"_s.arg(shared.name(), errorText(error)));
        }
    }
    return records;
}

// Gives the document's file name without its extension, or an empty text when the document is null
// or has no file URL. Because of the second decoding, a file literally named "A%20B.sketch" comes
// out as "A B".
QString YLLibraryUploadParse::componentFileName(MSDocument* document)
{
    if (!document || document->fileURL().isEmpty())
        return {};
    // The host hands the last component already decoded; it is decoded once more.
    const std::optional<QString> decoded =
        YLCommonUtils::decodeURIComponent(document->fileURL().fileName(QUrl::FullyDecoded));
    // A name that cannot be decoded or is too short to cut gives an empty text as well.
    if (!decoded || decoded->size() < 7)
        return {};
    // Cuts by length, without looking at which characters go: "Kit.sketch" has ten and leaves
    // "Kit".
    return decoded->chopped(7);
}

// The records are shared pointers because the image upload tasks refer to the same objects: an
// address written through a task then shows up in the component list.
QList<std::shared_ptr<YLLibraryComponentData>>
YLLibraryUploadParse::parseSymbolReferences(const std::optional<QList<std::shared_ptr<MSSymbolMaster>>>& symbols,
                                            const QJsonArray& cloud)
{
    QList<std::shared_ptr<YLLibraryComponentData>> records;
    // Worked out once, as it depends on the document and is the same for each symbol.
    const QString fileName = componentFileName(m_document);
    for (const std::shared_ptr<MSSymbolMaster>& symbol : symbols.value_or(QList<std::shared_ptr<MSSymbolMaster>>())) {
        if (!symbol)
            continue;
        try {
            auto record = std::make_shared<YLLibraryComponentData>();
            const QString objectID = symbol->objectID();
            const MSRect frame = symbol->frame();
            record->id = objectID;
            record->symbolId = objectID;
            record->symbolMasterId = objectID;
            record->URL = QString();
            // Kept for the export of the symbol's image; sliceSymbolImages drops it afterwards.
            record->layer = symbol;
            record->fileName = fileName;
            record->source = u"sketch"_s;
            record->extension = u".skla"_s;
            record->dimensions = {frame.width(), frame.height()};
            record->path = YLLibraryGroupPath(symbol->name());
            // Handled here rather than by mergeNames, since a component takes over relations and
            // no variable name. Relations that are not an array are ignored and leave the field at
            // its default, while a symbol with no match gets an empty array.
            if (const auto match = cloudMatch(cloud, record->path)) {
                record->desc = textOf(*match, u"desc"_s);
                if (match->value(u"relations"_s).isArray())
                    record->relations = match->value(u"relations"_s).toArray();
            } else {
                record->desc = QString();
                record->relations = QJsonArray();
            }
            records.append(std::move(record));
        } catch (const std::exception& error) {
            YL_LOG(u"component(%1) parse error: %2"_s.arg(symbol->name(), errorText(error)));
        }
    }
    return records;
}
