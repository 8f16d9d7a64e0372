/*
 * Judges a layer of the document against the specs of the chosen libraries, one kind of property
 * per check. A check returns nothing when the layer passes: there is nothing to judge, an ignore
 * rule covers it, or a library holds the value. Otherwise it returns the message to report. That
 * message is also the key by which ignore rules are matched, so changing its format leaves stored
 * rules without effect. The gradient and `checkColor` functions work on their arguments alone and
 * take no part in these checks.
 */
#include "Application/Lint/Model/YLLintCheckHelper.h"

#include "Application/Common/YLAppleFontHelper.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Lint/Model/YLLintHelper.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Stands in when the font has neither a family nor attributes.
const QString kDefaultFontFamily = u"PingFang SC"_s;
// The weight assumed for a library item that has no `fontWeight`.
constexpr int kDefaultItemFontWeight = 6;

// A JSON value read as a whole number; a missing or null value gives the fallback.
qint64 integerOf(const QJsonValue& value, qint64 fallback)
{
    // Fractions are cut toward zero, so 14.9 gives 14.
    if (value.isDouble()) {
        const double number = value.toDouble();
        return std::isfinite(number) ? qint64(number) : fallback;
    }
    // Text that is not a whole number gives 0, not the fallback: "14" gives 14, but "14.5" and
    // "abc" give 0.
    if (value.isString())
        return value.toString().toLongLong();
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return fallback;
}

// Anything but a string reads as empty text, so a missing key and an empty value look the same to
// the callers.
QString textOf(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

// `list` picks which of a spec's lists is searched, and the search stops at the first hit. With no
// libraries the answer is false, so a value that reaches this search is then reported.
template <typename Judge>
bool anyItem(const YLLintCheckHelper::Libs& libs, QList<QJsonObject> YLLintSpecInfo::*list, const Judge& judge)
{
    for (const YLLintSpecInfo& spec : libs) {
        for (const QJsonObject& item : spec.*list) {
            if (judge(item))
                return true;
        }
    }
    return false;
}

// An id of a library item that some id of the document contains. An empty id is no reference at all,
// and "contains" would otherwise let it match everything.
bool libraryIdWithin(const QJsonObject& item, const QString& key, const QString& documentID)
{
    // For example, the library id "ABC" is found within the document id "lib[ABC]"; the reverse
    // does not count.
    const QString id = textOf(item.value(key));
    return !id.isEmpty() && documentID.contains(id);
}

// Compares the texts exactly, letter case included, so a library value has to be written the way
// `colorText` writes it.
bool libraryHasColor(const YLLintCheckHelper::Libs& libs, const QString& colorText)
{
    return anyItem(libs, &YLLintSpecInfo::color,
                   [&](const QJsonObject& item) { return textOf(item.value(u"value"_s)) == colorText; });
}

// The colour-list rules: the counted entries' colours must all be in a library.
template <typename Entry>
std::optional<QString> checkColorList(const QList<Entry>& entries, bool solidOnly, quint32 type,
                                      const YLLintCheckHelper::Libs& libs, const YLLintCheckHelper::Ignores& ignores)
{
    if (entries.isEmpty())
        return std::nullopt;
    // Both lists run in step: `colors` holds the form searched for in the libraries, `shown` the
    // form that goes into the message.
    QStringList colors;
    QStringList shown;
    for (const Entry& entry : entries) {
        if (!entry.isEnabled())
            continue;
        // An entry type without `fillType()` compiles without this test, and `solidOnly` then has
        // no effect.
        if constexpr (requires { entry.fillType(); }) {
            if (solidOnly && entry.fillType() != 0)
                continue;
        }
        colors.append(YLLintCheckHelper::colorText(entry.color()));
        shown.append(YLLintCheckHelper::rgbaToRgbPercentage(colors.last()));
    }
    // Two counted colours give a message such as "#FF0000_100%/#000000_50%". When no entry counts,
    // the message is empty and the loop below has nothing to reject, so the layer passes.
    const QString message = shown.join(u'/');
    // The rule must match the whole joined text: one for a single colour does not cover a list
    // that contains it, nor does one with the same colours in another order.
    if (YLLintCheckHelper::isInIgnoreCheckItem(ignores, type, message))
        return std::nullopt;
    // One colour missing from the libraries is enough to report the full list, including the
    // colours that were found. The colours may come from different libraries.
    for (const QString& color : std::as_const(colors)) {
        if (!libraryHasColor(libs, color))
            return message;
    }
    return std::nullopt;
}

} // namespace

// Type and message must both be equal; a rule with the same message under another type does not
// count.
bool YLLintCheckHelper::isInIgnoreCheckItem(const Ignores& ignores, quint32 type, const QString& message)
{
    for (const YLLintResultIgnoreItem& item : ignores) {
        if (item.type == type && item.message == message)
            return true;
    }
    return false;
}

std::optional<QString> YLLintCheckHelper::getSharedLayerName(const MSLayer& layer) const
{
    MSDocumentData* data = document ? document->documentData() : nullptr;
    if (!data)
        return std::nullopt;
    // Text styles and layer styles are looked up by separate calls, so the kind of layer decides
    // where the id is searched.
    const QString styleID = layer.sharedStyleID();
    const std::optional<MSSharedStyle> style =
        YLCommonUtils::isText(&layer) ? data->textStyleWithID(styleID) : data->layerStyleWithID(styleID);
    if (!style)
        return std::nullopt;
    return style->name();
}

QString YLLintCheckHelper::rgbaToRgbPercentage(const QString& colorText)
{
    // Text that cannot be read as a colour is returned as it came, so the message still shows
    // something.
    const std::optional<YLModelRgbaColor> color = YLCommonUtils::stringToRgbaColor(colorText);
    if (!color)
        return colorText;
    // The added half makes the cut to a whole number round to the nearest: alpha 0.128 gives 13.3
    // and so 13, where 12.8 would give 12.
    const double percent = color->a * 100 + 0.5;
    // Clamping comes before the cast, because casting a double outside the range of `int` is
    // undefined. Alpha 1 gives 100.5 and is held to 100; a value that is not finite shows as 0.
    const int alpha = std::isfinite(percent) ? int(std::clamp(percent, 0.0, 100.0)) : 0;
    return u"%1_%2%"_s.arg(YLCommonUtils::rgbaToHex(*color).left(7)).arg(alpha);
}

QString YLLintCheckHelper::colorText(const MSColor& color)
{
    return YLCommonUtils::rgbaToHex(YLCommonUtils::mscolorToRgbaColor(color));
}

std::optional<QString> YLLintCheckHelper::checkSymbolInstance(const MSLayer& layer, const Libs& libs,
                                                              const Ignores& ignores) const
{
    // The cast gives null for any other kind of layer. It is passed on as it is, and the test on
    // `master` below ends the check.
    const auto* instance = dynamic_cast<const MSSymbolInstance*>(&layer);
    const std::shared_ptr<MSSymbolMaster> master = YLCommonUtils::getMasterFromSymbolInstance(document, instance);
    if (!master)
        return std::nullopt;
    // The name is the message, so an ignore rule covers every master of that name, while the
    // library search goes by the master's id.
    const QString message = master->name();
    if (isInIgnoreCheckItem(ignores, YLLintErrorType::SymbolInstance, message))
        return std::nullopt;
    const QString masterID = master->objectID();
    if (anyItem(libs, &YLLintSpecInfo::component,
                [&](const QJsonObject& item) { return libraryIdWithin(item, u"symbolMasterId"_s, masterID); }))
        return std::nullopt;
    return message;
}

std::optional<QString> YLLintCheckHelper::checkLayer(const MSLayer& layer, const Libs& libs,
                                                     const Ignores& ignores) const
{
    // Only a layer that refers to a shared style is judged here.
    const QString styleID = layer.sharedStyleID();
    if (styleID.isEmpty())
        return std::nullopt;
    // A style the document does not hold has no name to report.
    const std::optional<QString> message = getSharedLayerName(layer);
    if (!message)
        return std::nullopt;
    if (isInIgnoreCheckItem(ignores, YLLintErrorType::Layer, *message))
        return std::nullopt;
    if (YLCommonUtils::isShapePathLayer(&layer) &&
        anyItem(libs, &YLLintSpecInfo::layerStyle,
                [&](const QJsonObject& item) { return libraryIdWithin(item, u"sharedStyleID"_s, styleID); }))
        return std::nullopt;
    return message;
}

std::optional<YLLintCheckHelper::FontDescription>
YLLintCheckHelper::describeFont(const QVariantMap& attributedStringTree, int hostWeight, double lineHeight)
{
    // The first run stands for the whole text: in a text of mixed fonts, the later runs are not
    // looked at.
    const QVariantList runs = attributedStringTree.value(u"attributes"_s).toList();
    if (runs.isEmpty())
        return std::nullopt;
    const QVariantMap font = runs.first().toMap().value(u"NSFont"_s).toMap();
    // An absent key and a null value both count as missing, here and for the family below.
    const bool hasAttributes = font.contains(u"attributes"_s) && !font.value(u"attributes"_s).isNull();
    const QVariantMap attributes = font.value(u"attributes"_s).toMap();
    const QString fullName = attributes.value(u"NSFontNameAttribute"_s).toString();

    FontDescription description;
    if (font.contains(u"family"_s) && !font.value(u"family"_s).isNull())
        description.family = font.value(u"family"_s).toString();
    else if (hasAttributes)
        description.family = fullName;
    else
        description.family = kDefaultFontFamily;

    // A light face shares weight 3 with a thin one; only its name tells them apart. Library items
    // store the weight itself, so the weight compared stays 3.
    static const QRegularExpression light(u"Light"_s, QRegularExpression::CaseInsensitiveOption);
    // With host weight 3 and the name "PingFangSC-Light", `weight` stays 3 and the weight's name
    // is looked up as 4. With any other host weight the name of the font changes nothing.
    description.weight = hostWeight;
    description.weightName =
        YLAppleFontHelper::weightName(hostWeight == 3 && fullName.contains(light) ? 4 : hostWeight);

    const double size = attributes.value(u"NSFontSizeAttribute"_s).toDouble();
    // The size is cut to a whole number, 14.5 to 14, as `integerOf` does with the library's size.
    // The bound keeps the cast within `int`; a missing or unusable size becomes 0.
    description.size = std::isfinite(size) && std::abs(size) < 1e9 ? int(size) : 0;
    // Kept unrounded for the comparison, while the message rounds it: 20.4 is shown as 20 but does
    // not match a library's 20.
    description.lineHeight = std::isfinite(lineHeight) ? lineHeight : 0;
    // One substitution pass, so a family that holds "%3" stays as it is.
    description.message =
        u"%1/%2/%3(%4 line-height)"_s.arg(description.family, description.weightName, QString::number(description.size),
                                          QString::asprintf("%.0f", description.lineHeight));
    return description;
}

bool YLLintCheckHelper::fontStyleMatches(const QJsonObject& item, const FontDescription& font)
{
    if (textOf(item.value(u"fontFamily"_s)) != font.family)
        return false;
    // An item without a weight therefore matches only a font of weight 6.
    if (integerOf(item.value(u"fontWeight"_s), kDefaultItemFontWeight) != font.weight)
        return false;
    if (integerOf(item.value(u"fontSize"_s), 0) != font.size)
        return false;
    // An item that gives no line height accepts any.
    const QJsonValue lineHeight = item.value(u"lineHeight"_s);
    if (lineHeight.isUndefined() || lineHeight.isNull())
        return true;
    // A line height that is not a number becomes NaN, which equals nothing, so the item does not
    // match.
    return lineHeight.toDouble(std::nan("")) == font.lineHeight;
}

std::optional<QString> YLLintCheckHelper::checkFont(const MSLayer& layer, const Libs& libs,
                                                    const Ignores& ignores) const
{
    const auto* text = dynamic_cast<const MSTextLayer*>(&layer);
    if (!text)
        return std::nullopt;
    // Zero is taken as no height of its own; the default height then goes into both the message
    // and the comparison.
    double lineHeight = text->lineHeight();
    if (lineHeight == 0)
        lineHeight = YLCommonUtils::getDefaultLineHeight(text->immutableModelObject().get());
    // A text without runs (an empty text) has no font to describe, and passes.
    const std::optional<FontDescription> font = describeFont(
        text->attributedStringTree(), YLAppleFontHelper::weightOfFont(text->fontPostScriptName()), lineHeight);
    if (!font)
        return std::nullopt;
    if (isInIgnoreCheckItem(ignores, YLLintErrorType::Font, font->message))
        return std::nullopt;
    if (anyItem(libs, &YLLintSpecInfo::fontStyle,
                [&](const QJsonObject& item) { return fontStyleMatches(item, *font); }))
        return std::nullopt;
    return font->message;
}

std::optional<QString> YLLintCheckHelper::checkFillColor(const MSLayer& layer, const Libs& libs,
                                                         const Ignores& ignores) const
{
    const MSStyle style = layer.style();
    if (!style.isValid())
        return std::nullopt;
    // Fills with a `fillType` other than 0 are left out; a layer that has no others passes.
    return checkColorList(style.fills(), true, YLLintErrorType::FillColor, libs, ignores);
}

std::optional<QString> YLLintCheckHelper::checkBorderColor(const MSLayer& layer, const Libs& libs,
                                                           const Ignores& ignores) const
{
    const MSStyle style = layer.style();
    if (!style.isValid())
        return std::nullopt;
    return checkColorList(style.borders(), true, YLLintErrorType::BorderColor, libs, ignores);
}

std::optional<QString> YLLintCheckHelper::checkShadowColor(const MSLayer& layer, const Libs& libs,
                                                           const Ignores& ignores) const
{
    const MSStyle style = layer.style();
    if (!style.isValid())
        return std::nullopt;
    return checkColorList(style.shadows(), false, YLLintErrorType::ShadowColor, libs, ignores);
}

std::optional<QString> YLLintCheckHelper::checkInnerShadowColor(const MSLayer& layer, const Libs& libs,
                                                                const Ignores& ignores) const
{
    const MSStyle style = layer.style();
    if (!style.isValid())
        return std::nullopt;
    return checkColorList(style.innerShadows(), false, YLLintErrorType::InnerShadowColor, libs, ignores);
}

std::optional<QString> YLLintCheckHelper::checkDropShadowColor(const MSLayer& layer, const Libs& libs,
                                                               const Ignores& ignores) const
{
    const MSStyle style = layer.style();
    if (!style.isValid())
        return std::nullopt;
    // Reported under the same type as `checkShadowColor`, so one ignore rule covers both when the
    // messages are equal.
    return checkColorList(style.dropShadows(), false, YLLintErrorType::ShadowColor, libs, ignores);
}

std::optional<QString> YLLintCheckHelper::checkTextColor(const MSLayer& layer, const Libs& libs,
                                                         const Ignores& ignores) const
{
    const auto* text = dynamic_cast<const MSTextLayer*>(&layer);
    if (!text || !YLCommonUtils::isText(text))
        return std::nullopt;
    // The libraries are searched for this form; the percentage form serves the message and the
    // ignore rule.
    const QString color = colorText(text->textColor());
    const QString message = rgbaToRgbPercentage(color);
    if (isInIgnoreCheckItem(ignores, YLLintErrorType::TextColor, message))
        return std::nullopt;
    if (libraryHasColor(libs, color))
        return std::nullopt;
    return message;
}

QString YLLintCheckHelper::generateBrowserGradient(const YLLintLayerGradientColor& gradient)
{
    // Colours in stop order, without positions, for the linear and conic forms; CSS then spaces
    // them evenly.
    QStringList colors;
    for (const YLLintLayerGradientColorStop& stop : gradient.stops)
        colors.append(stop.color);
    switch (gradient.gradientType) {
    case 0: {
        // Only the sign of each difference counts, with y growing downward. From (0,0) to (1,1)
        // gives "to bottom right", and so does (0,0) to (0.1,1); equal x values leave just "to
        // bottom" or "to top".
        QStringList sides;
        if (gradient.to.y() != gradient.from.y())
            sides.append(gradient.to.y() > gradient.from.y() ? u"bottom"_s : u"top"_s);
        if (gradient.to.x() != gradient.from.x())
            sides.append(gradient.to.x() > gradient.from.x() ? u"right"_s : u"left"_s);
        // Coinciding ends give no direction; CSS's own default stands in.
        const QString direction = sides.size() == 2   ? u"%1 %2"_s.arg(sides[0], sides[1])
                                  : sides.size() == 1 ? sides[0]
                                                      : u"bottom"_s;
        return u"linear-gradient(%1, %2)"_s.arg(u"to %1"_s.arg(direction), colors.join(u", "_s));
    }
    case 1: {
        QStringList stops;
        for (const YLLintLayerGradientColorStop& stop : gradient.stops) {
            // Positions are fractions turned into whole percents by cutting: 0.255 gives 25%. One
            // that is not finite or is too large becomes 0%.
            const double percent = stop.position * 100;
            stops.append(
                u"%1 %2%"_s.arg(stop.color).arg(std::isfinite(percent) && std::abs(percent) < 1e9 ? int(percent) : 0));
        }
        return u"radial-gradient(%1)"_s.arg(stops.join(u", "_s));
    }
    case 2:
        if (colors.size() == 2)
            return u"conic-gradient(%1, %2)"_s.arg(colors[0], colors[1]);
        return u"conic-gradient(%1)"_s.arg(colors.join(u", "_s));
    // An unknown gradient type gives an empty string.
    default:
        return {};
    }
}

// Compares the parsed colours, so two spellings of one colour match, unlike in `libraryHasColor`.
// If either text cannot be read the answer is false, even when both texts are the same.
bool YLLintCheckHelper::checkColor(const QString& color, const QString& specColor)
{
    const std::optional<YLModelRgbaColor> left = YLCommonUtils::stringToRgbaColor(color);
    const std::optional<YLModelRgbaColor> right = YLCommonUtils::stringToRgbaColor(specColor);
    return left && right && *left == *right;
}

bool YLLintCheckHelper::checkColor(const YLLintLayerGradientColor& color, const YLLintLayerGradientColor& specColor)
{
    // Equal stop counts let one index serve both lists below. The end points `from` and `to` are
    // not compared.
    if (color.gradientType != specColor.gradientType || color.stops.size() != specColor.stops.size())
        return false;
    for (qsizetype index = 0; index < color.stops.size(); ++index) {
        // Stops are compared pair by pair, so the same stops in another order do not match, and
        // positions must be exactly equal.
        const YLLintLayerGradientColorStop& left = color.stops[index];
        const YLLintLayerGradientColorStop& right = specColor.stops[index];
        if (left.position != right.position || !checkColor(left.color, right.color))
            return false;
    }
    return true;
}
