#pragma once

#include <QString>

#include <optional>

class YLDesignDataWriter;

// Where a prototype link goes and how it animates.
struct YLModelArtboardFlowData
{
    std::optional<QString> targetId;
    std::optional<QString> action;
    std::optional<QString> animationType;

    void writeJSON(YLDesignDataWriter& writer) const;
};
