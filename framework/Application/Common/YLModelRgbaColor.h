#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

// The colour record that design data, libraries and assets carry: channels 0-255, alpha 0-1.
// JSON keys are the field names.
struct YLModelRgbaColor
{
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    double a = 0;

    static YLModelRgbaColor fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // "#" and eight lower-case hex digits: red, green, blue, alpha.
    QString toString() const;

    bool operator==(const YLModelRgbaColor&) const = default;
};
