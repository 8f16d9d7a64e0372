#pragma once

#include <QString>

#include <cstdint>

class MSColor;

// A colour as the asset views keep it: channels 0-255 and alpha 0-1, written in one of three
// notations.
class YLColorHelper
{
public:
    enum Notation { Rgba = 0, Hex = 1, Hsla = 2 };

    // Black, fully opaque.
    YLColorHelper() = default;
    // Host components times 255, rounded half away from zero; alpha unchanged.
    explicit YLColorHelper(const MSColor& color);
    YLColorHelper(std::int32_t red, std::int32_t green, std::int32_t blue, double alpha);
    // "#" with six hex digits, or eight with alpha.
    static YLColorHelper fromHex(const QString& hex);

    MSColor getMSColor() const;
    // "rgba(%d,%d,%d,%.2f)" (0), "#rrggbbaa" (1) or "hsla(%d,%d,%d,%.2f)" (2); "" for any other.
    QString colorToString(int notation) const;

    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    double alpha = 1.0;
};
