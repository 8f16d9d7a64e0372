/*
 * Converts a colour between host components, hex text and three written notations. The host
 * constructor and fromHex both end in the same four fields, whole-number channels and a fractional
 * alpha, which getMSColor and colorToString read back. The fields are stored as given: a channel
 * above 255 goes out unchanged in the rgba text, while the HSLA branch clamps it first.
 */
#include "Application/Common/YLColorHelper.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLModelRgbaColor.h"

#include "model/MSColor.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN and infinity become 0. Finite values are held to the 32-bit range before the cast, because
// converting a double outside it is undefined behaviour. 0.5 scales to 127.5 and rounds to 128.
std::int32_t roundedChannel(double component)
{
    const double scaled = std::round(component * 255.0);
    if (!std::isfinite(scaled))
        return 0;
    return std::int32_t(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

// The two characters at `index` read as a hex number, stopping at the first that is not a hex digit.
std::int32_t hexPair(const QString& text, qsizetype index)
{
    std::int32_t value = 0;
    for (qsizetype i = index; i < index + 2 && i < text.size(); ++i) {
        const int digit = (text[i] >= u'0' && text[i] <= u'9')   ? text[i].unicode() - u'0'
                          : (text[i] >= u'a' && text[i] <= u'f') ? text[i].unicode() - u'a' + 10
                          : (text[i] >= u'A' && text[i] <= u'F') ? text[i].unicode() - u'A' + 10
                                                                 : -1;
        if (digit < 0)
            break;
        // "f8" gives 15, then 15 * 16 + 8 = 248. A lone digit counts as the low one, so "f" at the
        // end of the text gives 15.
        value = value * 16 + digit;
    }
    return value;
}

double clampedUnit(std::int32_t channel)
{
    return std::clamp(channel, 0, 255) / 255.0;
}

} // namespace

YLColorHelper::YLColorHelper(const MSColor& color)
    : red(roundedChannel(color.red())), green(roundedChannel(color.green())), blue(roundedChannel(color.blue())),
      alpha(color.alpha())
{
}

YLColorHelper::YLColorHelper(std::int32_t red, std::int32_t green, std::int32_t blue, double alpha)
    : red(red), green(green), blue(blue), alpha(alpha)
{
}

YLColorHelper YLColorHelper::fromHex(const QString& hex)
{
    // Characters 2-3, 4-5 and 6-7 are red, green and blue; 8-9 the alpha when the text has exactly
    // nine. A short text reads its missing pairs as 0.
    YLColorHelper color(hexPair(hex, 1), hexPair(hex, 3), hexPair(hex, 5), 1.0);
    if (hex.size() == 9)
        color.alpha = hexPair(hex, 7) / 255.0;
    return color;
}

MSColor YLColorHelper::getMSColor() const
{
    return MSColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

QString YLColorHelper::colorToString(int notation) const
{
    switch (notation) {
    case Rgba:
        return QString::asprintf("rgba(%d,%d,%d,%.2f)", red, green, blue, alpha);
    case Hex:
        return YLCommonUtils::rgbaToHex(YLModelRgbaColor{red, green, blue, alpha});
    case Hsla: {
        // Channels outside 0-255 are held to it, so no division can reach zero.
        const double r = clampedUnit(red);
        const double g = clampedUnit(green);
        const double b = clampedUnit(blue);
        const double max = std::max({r, g, b});
        const double min = std::min({r, g, b});
        const double lightness = (max + min) / 2;
        double hue = 0;
        double saturation = 0;
        // A grey has no spread between its channels, so hue and saturation stay 0 and nothing is
        // divided by d.
        if (max != min) {
            const double d = max - min;
            // For 51, 102, 153 the units are 0.2, 0.4 and 0.6: d is 0.4, lightness 0.4 and
            // saturation 0.4 / 0.8 = 0.5. Blue is largest, so hue is -0.2 / 0.4 + 4 = 3.5 sixths
            // of the circle, 210 degrees.
            saturation = lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
            if (max == r)
                hue = (g - b) / d + (g < b ? 6 : 0);
            else if (max == g)
                hue = (b - r) / d + 2;
            else
                hue = (r - g) / d + 4;
            hue = hue / 6 * 360;
        }
        return QString::asprintf("hsla(%d,%d,%d,%.2f)", int(std::round(hue)), int(std::round(saturation * 100)),
                                 int(std::round(lightness * 100)), alpha);
    }
    default:
        return QString();
    }
}
