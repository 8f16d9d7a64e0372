#pragma once

#include <QString>

#include <optional>

class MSColor;

// The words in which host enumerations travel to the design system, and the colour form. A writer
// looks the host's number up; an applier looks the word up again. A number outside its table has no
// word (nullopt), and a word outside it no number.
namespace YLLibraryWords {

enum class Table {
    FillType,          // 0 "Color", 1 "Gradient", 4 "Pattern"
    GradientType,      // 0 "Linear", 1 "Radial", 2 "Angular"
    BorderPosition,    // 0 "Center", 1 "Inside", 2 "Outside", 3 "Both"
    BlendMode,         // 0 "Normal" ... 15 "Luminosity"
    Arrowhead,         // 0 "None" ... 7 "FilledSquare"
    LineCap,           // 0 "Butt", 1 "Round", 2 "Projecting"
    LineJoin,          // 0 "Miter", 1 "Round", 2 "Bevel"
    BlurType,          // 0 "Gaussian", 1 "Motion", 2 "Zoom", 3 "Background"
    VerticalAlignment, // 0 "top", 1 "center", 2 "bottom"
    TextTransform,     // 1 "uppercase", 2 "lowercase" (no attribute: "none")
    PatternType,       // 0 "Tile", 1 "Fill", 2 "Stretch", 3 "Fit"
    AlignmentArm64,    // 0 "left", 1 "center", 2 "right", 3 "justified", 4 "left"
    AlignmentOther,    // 0 "left", 1 "right", 2 "center", 3 "justified", 4 "left"
};

std::optional<QString> word(Table table, qint64 number);
// The first number with that word (exact spelling).
std::optional<int> number(Table table, const QString& word);

// The paragraph alignment table of the machine: arm64 hosts number centre and right the other way.
inline Table alignmentTable(bool isArm64)
{
    return isArm64 ? Table::AlignmentArm64 : Table::AlignmentOther;
}

// "#rrggbbaa" in lower case: red, green and blue times 255 rounded half away from zero, alpha times
// 255 plus 0.5 truncated. No colour gives "#00000000".
QString colorText(const std::optional<MSColor>& color);

} // namespace YLLibraryWords
