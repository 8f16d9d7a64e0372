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

    // The font manager's weight (0-15) of a face by its PostScript name, the one number the lint,
    // the library upload, the asset readers and the library items share. An italic or vendor-marked
    // face weighs as its upright face ("Arial-BoldItalicMT" as "Arial-Bold"); a family-only name and
    // a face the table does not know weigh as regular (5).
    static int weightOfFont(const QString& postScriptName);
    // The name of a weight on the 0-15 scale; a weight off the scale takes the last name ("Black").
    static QString weightName(qint64 weight);
};
