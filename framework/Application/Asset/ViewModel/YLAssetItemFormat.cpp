/*
 * Turns the loosely typed fields of a resource record into the texts, sizes and flags that the
 * item views show. The functions keep no state, and missing or unusable fields fall back to a
 * plain value such as an empty text, 0 or left alignment.
 */
#include "Application/Asset/ViewModel/YLAssetItemFormat.h"

#include "Application/Common/YLAppleFontHelper.h"
#include "Application/Common/YLCommonUtils.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString YLAssetItemFormat::colorText(const QVariantMap& record)
{
    // A plain colour stores its text directly in "value", while a gradient stores a map with
    // "stops" there, so the variant's type decides. Without stops the result is an empty text.
    const QVariant value = record.value(u"value"_s);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    const QVariantList stops = value.toMap().value(u"stops"_s).toList();
    return stops.isEmpty() ? QString() : stops.first().toMap().value(u"value"_s).toString();
}

YLColorHelper YLAssetItemFormat::colorHelper(const QString& text)
{
    const auto rgba = YLCommonUtils::stringToRgbaColor(text);
    return YLColorHelper::fromHex(YLCommonUtils::rgbaToHex(rgba.value_or(YLModelRgbaColor{})));
}

QString YLAssetItemFormat::nextColorMode(const QString& mode)
{
    if (mode == u"RGBA"_s)
        return u"HEXA"_s;
    if (mode == u"HEXA"_s)
        return u"HSLA"_s;
    return u"RGBA"_s;
}

int YLAssetItemFormat::colorModeNotation(const QString& mode)
{
    if (mode == u"HEXA"_s)
        return YLColorHelper::Hex;
    if (mode == u"HSLA"_s)
        return YLColorHelper::Hsla;
    return YLColorHelper::Rgba;
}

QString YLAssetItemFormat::weightName(qint64 weight)
{
    return YLAppleFontHelper::weightName(weight);
}

int YLAssetItemFormat::displaySize(const QVariantMap& record)
{
    const double size = record.value(u"fontSize"_s).toDouble();
    // A size that is infinite or not a number cannot be converted to int, so it is caught first.
    // Otherwise 13.9 gives 13, 72 gives 48 and -3 gives 0.
    if (!std::isfinite(size))
        return 0;
    return std::clamp(int(std::trunc(size)), 0, 48);
}

QString YLAssetItemFormat::fontSummary(const QVariantMap& record, const QString& lineHeightLabel)
{
    const double size = record.value(u"fontSize"_s).toDouble();
    const QVariant lineHeight = record.value(u"lineHeight"_s);
    QString lineHeightPart;
    if (lineHeight.isValid() && !lineHeight.isNull()) {
        const double whole = std::trunc(lineHeight.toDouble());
        // The part carries its own trailing separator, so it can vanish without leaving a gap. A
        // height of 24.5 shows as 24, while 0.6 is cut to 0 and left out.
        if (std::isfinite(whole) && whole != 0)
            lineHeightPart = u"%1: %2 - "_s.arg(lineHeightLabel).arg(qint64(whole));
    }
    const QVariant weight = record.value(u"fontWeight"_s);
    // A missing weight becomes -1, which lies outside the name scale, rather than 0, which is a
    // valid weight on it.
    const qint64 weightValue = weight.isValid() && !weight.isNull() ? weight.toLongLong() : -1;
    // One call with all the texts fills the places in a single pass, so a percent sign in a font
    // name is not taken for a further place.
    return u"%1 - %2 - %3 - %4 - %5%6"_s.arg(record.value(u"fontFamily"_s).toString(), weightName(weightValue),
                                             QString::number(std::isfinite(size) ? qint64(std::trunc(size)) : 0),
                                             record.value(u"textColor"_s).toString(), lineHeightPart,
                                             record.value(u"alignment"_s).toString());
}

Qt::Alignment YLAssetItemFormat::alignment(const QString& text)
{
    if (text == u"center"_s)
        return Qt::AlignHCenter;
    if (text == u"right"_s)
        return Qt::AlignRight;
    if (text == u"justified"_s)
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

QString YLAssetItemFormat::thumbAddress(const QVariantMap& record)
{
    const QString thumb = record.value(u"thumbURL"_s).toString();
    return thumb.isEmpty() ? record.value(u"URL"_s).toString() : thumb;
}

QString YLAssetItemFormat::plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Escaping keeps the text's own angle brackets from being read as tags, and pre-wrap keeps its
    // line breaks and repeated spaces, which HTML would otherwise fold.
    return u"<p style='white-space:pre-wrap'>"_s + text.toHtmlEscaped() + u"</p>"_s;
}
