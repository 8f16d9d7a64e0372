#pragma once

#include <QString>

#include <compare>
#include <cstdint>

// A host release as three signed numbers, compared in order of significance.
struct YLSketchVersion
{
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;

    YLSketchVersion() = default;
    YLSketchVersion(std::int32_t major, std::int32_t minor, std::int32_t patch)
        : major(major), minor(minor), patch(patch)
    {
    }
    // Reads "major.minor.patch": the leading integer of each of the first three components;
    // a missing or non-numeric component is 0.
    explicit YLSketchVersion(const QString& text);

    QString toString() const;
    auto operator<=>(const YLSketchVersion&) const = default;
};
