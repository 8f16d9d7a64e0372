/*
 * Looks up font weights by the face part of a font name. A fixed table maps lower-case suffixes to
 * a rank, a name and a CSS weight; weightOfFont first strips slant and vendor endings, then goes
 * through the same lookup and falls back to regular where the lookup finds nothing. Names for
 * ranks come from a separate list, not from the table.
 */
#include "Application/Common/YLAppleFontHelper.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Built on first use and shared afterwards. Keys must be lower-case, because the lookup lowers the
// suffix first; several suffixes may share one rank.
const QHash<QString, YLAppleFontWeight>& weights()
{
    static const QHash<QString, YLAppleFontWeight> table = {
        {u"ultralight"_s, {1, u"Ultralight"_s, 100}},
        {u"thin"_s, {2, u"Thin"_s, 100}},
        {u"extralight"_s, {3, u"Extralight"_s, 200}},
        {u"light"_s, {3, u"Light"_s, 300}},
        {u"book"_s, {4, u"Light"_s, 300}},
        {u"regular"_s, {5, u"Regular"_s, 400}},
        {u"normal"_s, {5, u"Regular"_s, 400}},
        {u"plain"_s, {5, u"Regular"_s, 400}},
        {u"roman"_s, {5, u"Regular"_s, 400}},
        {u"display"_s, {5, u"Regular"_s, 400}},
        {u"medium"_s, {6, u"Medium"_s, 500}},
        {u"demi"_s, {7, u"Medium"_s, 600}},
        {u"demibold"_s, {7, u"Medium"_s, 600}},
        {u"semi"_s, {8, u"Semibold"_s, 600}},
        {u"semibold"_s, {8, u"Semibold"_s, 600}},
        {u"bold"_s, {9, u"Bold"_s, 700}},
        {u"extra"_s, {10, u"Heavy"_s, 800}},
        {u"extrabold"_s, {10, u"Heavy"_s, 800}},
        {u"heavy"_s, {11, u"Heavy"_s, 800}},
        {u"heavyface"_s, {11, u"Heavy"_s, 800}},
        {u"black"_s, {12, u"Black"_s, 900}},
        {u"super"_s, {12, u"Black"_s, 900}},
        {u"fat"_s, {13, u"Black"_s, 900}},
        {u"ultra"_s, {13, u"Black"_s, 900}},
        {u"ultrablack"_s, {13, u"Black"_s, 900}},
        {u"extrablack"_s, {14, u"Black"_s, 900}},
        {u"nord"_s, {14, u"Black"_s, 900}},
        {u"obese"_s, {14, u"Black"_s, 900}},
    };
    return table;
}

constexpr int RegularWeight = 5;

} // namespace

std::optional<YLAppleFontWeight> YLAppleFontHelper::fontNameAttributeToCSSFont(const QString& fontName)
{
    const QStringList parts = fontName.split(u'-');
    // Only the second part counts, so "Name-Bold-Italic" is looked up as "bold". A name ending in
    // its only dash has an empty suffix, which the table does not hold.
    const QString suffix = parts.size() >= 2 ? parts.at(1) : u"Regular"_s;
    const auto found = weights().constFind(suffix.toLower());
    if (found == weights().constEnd())
        return std::nullopt;
    return *found;
}

int YLAppleFontHelper::weightOfFont(const QString& postScriptName)
{
    // The repeated group strips stacked endings in one go: "BoldItalicMT" loses "MT" and "Italic"
    // and leaves "Bold".
    static const QRegularExpression slant(u"(Italic|Oblique|MT)+$"_s, QRegularExpression::CaseInsensitiveOption);
    const qsizetype dash = postScriptName.indexOf(u'-');
    if (dash < 0)
        return RegularWeight;
    QString face = postScriptName.section(u'-', 1, 1);
    face.remove(slant);
    // A face that was nothing but slant, such as "Italic", is empty by now and weighs as regular.
    if (face.isEmpty())
        return RegularWeight;
    const std::optional<YLAppleFontWeight> weight = fontNameAttributeToCSSFont(postScriptName.left(dash) + u'-' + face);
    // The range test keeps the answer on the 0-15 scale even if the table gains other ranks.
    return weight && weight->level >= 0 && weight->level <= 15 ? weight->level : RegularWeight;
}

QString YLAppleFontHelper::weightName(qint64 weight)
{
    // Indexed by the weight; the repeats are the scale's.
    static const QStringList names = {
        u"Ultralight"_s, u"Ultralight"_s, u"Ultralight"_s, u"Thin"_s,  u"Light"_s, u"Regular"_s,
        u"Medium"_s,     u"Medium"_s,     u"Semibold"_s,   u"Bold"_s,  u"Heavy"_s, u"Black"_s,
        u"Black"_s,      u"Black"_s,      u"Black"_s,      u"Black"_s,
    };
    // The list has 16 names, so 5 gives "Regular", while -1 and 16 both give "Black".
    return weight >= 0 && weight < names.size() ? names.at(weight) : names.last();
}
