#include "Application/Common/YLAppleFontHelper.h"

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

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

} // namespace

std::optional<YLAppleFontWeight> YLAppleFontHelper::fontNameAttributeToCSSFont(const QString& fontName)
{
    const QStringList parts = fontName.split(u'-');
    const QString suffix = parts.size() >= 2 ? parts.at(1) : u"Regular"_s;
    const auto found = weights().constFind(suffix.toLower());
    if (found == weights().constEnd())
        return std::nullopt;
    return *found;
}
