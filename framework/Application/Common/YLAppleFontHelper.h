#pragma once

#include <QString>

#include <optional>

// One weight of the table: its rank, its name and its CSS weight.
struct YLAppleFontWeight
{
    int level = 0;
    QString name;
    int value = 0;
};

// Maps the weight suffix of a font name ("PingFangSC-Semibold") to a CSS font weight.
class YLAppleFontHelper
{
public:
    YLAppleFontHelper() = delete;
    // The entry of the name's second "-" part, lower-cased ("Regular" for a name without "-"); nothing
    // for a suffix the table does not know.
    static std::optional<YLAppleFontWeight> fontNameAttributeToCSSFont(const QString& fontName);
};
