/*
 * Reads loosely typed JSON values by checking the type each value really has, so the same field
 * may arrive as a number or a text. No reader reports an error; each falls back to an empty or
 * zero result.
 */
#include "Application/Design/Model/YLDesignJson.h"

#include <QString>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

QString YLDesignJson::text(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // Ids the service sends as numbers compare by their decimal form.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return {};
}

bool YLDesignJson::truth(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    // toInt takes whole numbers only: "2" is true, while "0", "0.5" and "yes" are false.
    if (value.isString())
        return value.toString() == "true"_L1 || value.toString().toInt() != 0;
    return false;
}

int YLDesignJson::integer(const QJsonValue& value)
{
    double number = value.isString() ? value.toString().toDouble() : value.toDouble();
    // Out-of-range or missing numbers mean "not set".
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return 0;
    // The cast drops the fraction toward zero, so "12.9" gives 12.
    return int(number);
}
