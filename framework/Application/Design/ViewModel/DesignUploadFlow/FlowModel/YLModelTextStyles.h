#pragma once

#include <QStringView>

// Views of the host's text-attribute tree: the attributed string of a text layer as nested dictionaries.
// Each view names the keys of one level of the tree, with the type of the value each holds. The tree is
// read by these keys; no view is ever built.

// The whole string.
namespace YLModelTextStyles {
inline constexpr QStringView attributes = u"attributes"; // list of YLModelTextStyle, in the string's order
} // namespace YLModelTextStyles

// One attribute run.
namespace YLModelTextStyle {
inline constexpr QStringView text = u"text";                         // text: the run's characters
inline constexpr QStringView location = u"location";                 // integer: where the run starts in the string
inline constexpr QStringView NSFont = u"NSFont";                     // YLModelTextStyleFont
inline constexpr QStringView NSParagraphStyle = u"NSParagraphStyle"; // YLModelTextParagraph
// YLModelTextColorAttribute
inline constexpr QStringView MSAttributedStringColorAttribute = u"MSAttributedStringColorAttribute";
inline constexpr QStringView NSKern = u"NSKern";                   // integer: letter spacing
inline constexpr QStringView NSUnderline = u"NSUnderline";         // integer: underline style
inline constexpr QStringView NSStrikethrough = u"NSStrikethrough"; // integer: strike-through style
} // namespace YLModelTextStyle

// A run's font.
namespace YLModelTextStyleFont {
inline constexpr QStringView name = u"name";             // text
inline constexpr QStringView family = u"family";         // text
inline constexpr QStringView attributes = u"attributes"; // YLModelTextStyleFontAttr
} // namespace YLModelTextStyleFont

// A font's descriptor attributes.
namespace YLModelTextStyleFontAttr {
inline constexpr QStringView NSFontNameAttribute = u"NSFontNameAttribute"; // text: family, "-", weight word
inline constexpr QStringView NSFontSizeAttribute = u"NSFontSizeAttribute"; // number: size in points
} // namespace YLModelTextStyleFontAttr

// A run's paragraph style.
namespace YLModelTextParagraph {
inline constexpr QStringView style = u"style"; // YLModelTextParagraphStyle
} // namespace YLModelTextParagraph

// The paragraph style proper: integers, but tabStops, a list.
namespace YLModelTextParagraphStyle {
inline constexpr QStringView headerLevel = u"headerLevel";
inline constexpr QStringView paragraphSpacing = u"paragraphSpacing";
inline constexpr QStringView tabStops = u"tabStops";
inline constexpr QStringView headIndent = u"headIndent";
inline constexpr QStringView lineBreakMode = u"lineBreakMode";
inline constexpr QStringView hyphenationFactor = u"hyphenationFactor";
inline constexpr QStringView alignment = u"alignment";
inline constexpr QStringView paragraphSpacingBefore = u"paragraphSpacingBefore";
inline constexpr QStringView tailIndent = u"tailIndent";
inline constexpr QStringView firstLineHeadIndent = u"firstLineHeadIndent";
inline constexpr QStringView minimumLineHeight = u"minimumLineHeight";
inline constexpr QStringView lineSpacing = u"lineSpacing";
inline constexpr QStringView maximumLineHeight = u"maximumLineHeight";
inline constexpr QStringView lineHeightMultiple = u"lineHeightMultiple";
inline constexpr QStringView baseWritingDirection = u"baseWritingDirection";
inline constexpr QStringView defaultTabInterval = u"defaultTabInterval";
} // namespace YLModelTextParagraphStyle

// A run's colour.
namespace YLModelTextColorAttribute {
inline constexpr QStringView value = u"value";       // text: the colour, as the text-colour parser reads it
inline constexpr QStringView swatchID = u"swatchID"; // text: the swatch the colour refers to
} // namespace YLModelTextColorAttribute
