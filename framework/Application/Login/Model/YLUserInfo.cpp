/*
 * Turns the signed-in user's JSON record into plain texts. The id goes through idText, which gives
 * a decimal integer whatever it finds, and the other fields through text, which keeps strings and
 * writes out numbers and booleans. A missing record, key or unsuitable value leaves "0" for the id
 * and an empty text elsewhere.
 */
#include "Application/Login/Model/YLUserInfo.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// The leading integer of a text, as the service's clients read ids: blanks, a sign, digits.
std::optional<qint64> leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    // Stops at the first character that is not an ASCII digit, so " 42abc" gives 42. Without
    // digits, or past 64 bits, toLongLong fails and the result is empty.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    bool ok = false;
    const qint64 value = text.mid(start, i - start).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString idText(const QJsonValue& value)
{
    if (value.isDouble()) {
        // The bound below lies just under 2^63, since converting a double outside the qint64 range
        // is undefined. Fractions are cut off: 7.9 becomes "7".
        const double number = value.toDouble();
        // Ids beyond 64 bits or not numbers at all read as not set.
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
            return QStringLiteral("0");
        return QString::number(qint64(number));
    }
    if (value.isString())
        return QString::number(leadingInteger(value.toString()).value_or(0));
    return QStringLiteral("0");
}

QString text(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == std::floor(number) && std::abs(number) < 9.2e18)
            return QString::number(qint64(number));
        // Seventeen significant digits are enough to get the same double back.
        return QString::number(number, 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

YLUserInfo YLUserInfo::fromRecord(const std::optional<QJsonObject>& record)
{
    YLUserInfo info;
    if (!record)
        return info;
    info.id = idText(record->value(QLatin1String("id")));
    info.email = text(*record, "email");
    info.name = text(*record, "name");
    info.avatar = text(*record, "avatar");
    info.addTime = text(*record, "addTime");
    info.defaultQiroTeamID = text(*record, "defaultQiroTeamID");
    info.phone = text(*record, "phone");
    info.position = text(*record, "position");
    info.userType = text(*record, "userType");
    return info;
}
