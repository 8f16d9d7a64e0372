/*
 * Translates between enumeration numbers and words through fixed tables, and turns an optional
 * colour into hex text. Lookups in both directions scan the same list, picked by the table value,
 * so a word and its number cannot drift apart. The lists are built once and only read afterwards.
 */
#include "Application/Library/Model/YLLibraryWords.h"

#include "Application/Common/YLCommonUtils.h"

#include "model/MSColor.h"

#include <QList>
#include <QPair>

using namespace Qt::StringLiterals;

namespace YLLibraryWords {

namespace {

using Entries = QList<QPair<int, QString>>;

// Gives each word its position as its number: "Butt", "Round", "Projecting" become 0, 1, 2.
// Inserting a word anywhere but at the end therefore renumbers the words after it.
Entries numbered(const QStringList& words)
{
    Entries entries;
    for (int i = 0; i < words.size(); ++i)
        entries.append({i, words.at(i)});
    return entries;
}

// The first call builds all the lists, whichever table is asked for. They are static, so the
// returned reference stays valid after the call.
const Entries& entries(Table table)
{
    // Written as pairs because the numbers jump from 1 to 4; numbered() would give "Pattern" 2.
    static const Entries fillType = {{0, u"Color"_s}, {1, u"Gradient"_s}, {4, u"Pattern"_s}};
    static const Entries gradientType = numbered({u"Linear"_s, u"Radial"_s, u"Angular"_s});
    static const Entries borderPosition = numbered({u"Center"_s, u"Inside"_s, u"Outside"_s, u"Both"_s});
    static const Entries blendMode =
        numbered({u"Normal"_s, u"Darken"_s, u"Multiply"_s, u"ColorBurn"_s, u"Lighten"_s, u"Screen"_s, u"ColorDodge"_s,
                  u"Overlay"_s, u"SoftLight"_s, u"HardLight"_s, u"Difference"_s, u"Exclusion"_s, u"Hue"_s,
                  u"Saturation"_s, u"Color"_s, u"Luminosity"_s});
    static const Entries arrowhead = numbered({u"None"_s, u"OpenArrow"_s, u"FilledArrow"_s, u"Line"_s, u"OpenCircle"_s,
                                               u"FilledCircle"_s, u"OpenSquare"_s, u"FilledSquare"_s});
    static const Entries lineCap = numbered({u"Butt"_s, u"Round"_s, u"Projecting"_s});
    static const Entries lineJoin = numbered({u"Miter"_s, u"Round"_s, u"Bevel"_s});
    static const Entries blurType = numbered({u"Gaussian"_s, u"Motion"_s, u"Zoom"_s, u"Background"_s});
    static const Entries verticalAlignment = numbered({u"top"_s, u"center"_s, u"bottom"_s});
    static const Entries textTransform = {{1, u"uppercase"_s}, {2, u"lowercase"_s}};
    static const Entries patternType = numbered({u"Tile"_s, u"Fill"_s, u"Stretch"_s, u"Fit"_s});
    static const Entries alignmentArm64 = numbered({u"left"_s, u"center"_s, u"right"_s, u"justified"_s, u"left"_s});
    // "left" stands at both 0 and 4, so word() accepts either number while number() gives 0.
    static const Entries alignmentOther = numbered({u"left"_s, u"right"_s, u"center"_s, u"justified"_s, u"left"_s});
    switch (table) {
    case Table::FillType:
        return fillType;
    case Table::GradientType:
        return gradientType;
    case Table::BorderPosition:
        return borderPosition;
    case Table::BlendMode:
        return blendMode;
    case Table::Arrowhead:
        return arrowhead;
    case Table::LineCap:
        return lineCap;
    case Table::LineJoin:
        return lineJoin;
    case Table::BlurType:
        return blurType;
    case Table::VerticalAlignment:
        return verticalAlignment;
    case Table::TextTransform:
        return textTransform;
    case Table::PatternType:
        return patternType;
    case Table::AlignmentArm64:
        return alignmentArm64;
    case Table::AlignmentOther:
        return alignmentOther;
    }
    // Reached only by a value without a case above; the empty list makes both lookups return
    // nullopt.
    static const Entries none;
    return none;
}

} // namespace

std::optional<QString> word(Table table, qint64 number)
{
    for (const auto& [entryNumber, entryWord] : entries(table)) {
        // The int entry is widened to qint64 for the comparison, so a large number such as
        // 4294967296 matches nothing instead of wrapping to 0.
        if (entryNumber == number)
            return entryWord;
    }
    return std::nullopt;
}

// The result depends on the table: "Color" is 0 in FillType but 14 in BlendMode.
std::optional<int> number(Table table, const QString& word)
{
    for (const auto& [entryNumber, entryWord] : entries(table)) {
        if (entryWord == word)
            return entryNumber;
    }
    return std::nullopt;
}

QString colorText(const std::optional<MSColor>& color)
{
    if (!color)
        return u"#00000000"_s;
    return YLCommonUtils::rgbaToHex(YLCommonUtils::mscolorToRgbaColor(*color));
}

} // namespace YLLibraryWords
