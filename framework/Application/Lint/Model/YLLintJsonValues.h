#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <cmath>
#include <limits>

// Reading the service's record fields as the lint's records keep them.
namespace YLLintJsonValues {

// A scalar as the service sent it, as text: numbers in their shortest form, anything else empty.
inline QString text(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return value.toVariant().toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

inline double number(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

// A size that does not fit 32 bits is not set.
inline qint32 int32(const QJsonObject& json, const QString& key)
{
    const double value = number(json, key);
    if (!std::isfinite(value) || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(value);
}

inline bool flag(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    return value.isDouble() ? value.toDouble() != 0 : value.toBool();
}

} // namespace YLLintJsonValues
