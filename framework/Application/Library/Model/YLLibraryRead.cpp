/*
 * Reads single JSON keys with loose typing, so that a number sent as text, or text sent as a
 * number, still arrives. The integer reader builds on number and narrows its result; none of the
 * readers reports an error.
 */
#include "Application/Library/Model/YLLibraryRead.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace YLLibraryRead {

QString text(const QJsonObject& entry, const QString& key)
{
    const QJsonValue value = entry.value(key);
    // 17 significant digits keep a double exact, and 1700000000000 is written without an exponent.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

double number(const QJsonObject& entry, const QString& key)
{
    const QJsonValue value = entry.value(key);
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return value.toString().toDouble();
    return 0;
}

qint32 integer(const QJsonObject& entry, const QString& key)
{
    const double value = number(entry, key);
    // Out of range or not a number counts as not set.
    if (!std::isfinite(value) || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max())
        return 0;
    // The fraction is cut toward zero, so 3.9 gives 3.
    return qint32(value);
}

bool boolean(const QJsonObject& entry, const QString& key)
{
    const QJsonValue value = entry.value(key);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    // "true" must be lower case; otherwise the text counts as a whole number, so "2" is true and
    // "yes" is false.
    if (value.isString())
        return value.toString() == QLatin1String("true") || value.toString().toInt() != 0;
    return false;
}

} // namespace YLLibraryRead
