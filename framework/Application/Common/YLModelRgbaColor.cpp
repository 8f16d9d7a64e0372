/*
 * Converts a colour to and from JSON and to hex text.
 */
#include "Application/Common/YLModelRgbaColor.h"

#include "Application/Common/YLCommonUtils.h"

YLModelRgbaColor YLModelRgbaColor::fromJson(const QJsonObject& json)
{
    // A channel that is missing, not a number or not whole becomes 0, and a missing alpha becomes
    // 0, fully transparent. Values are not clamped to their ranges.
    YLModelRgbaColor color;
    color.r = json.value(QStringLiteral("r")).toInt();
    color.g = json.value(QStringLiteral("g")).toInt();
    color.b = json.value(QStringLiteral("b")).toInt();
    color.a = json.value(QStringLiteral("a")).toDouble();
    return color;
}

QJsonObject YLModelRgbaColor::toJson() const
{
    return {{QStringLiteral("r"), r}, {QStringLiteral("g"), g}, {QStringLiteral("b"), b}, {QStringLiteral("a"), a}};
}

QString YLModelRgbaColor::toString() const
{
    return YLCommonUtils::rgbaToHex(*this);
}
