#pragma once

#include <QString>

#include <optional>

class YLDesignDataWriter;

// The shared style a layer follows.
struct YLModelLayerSharedStyle
{
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> type;

    void writeJSON(YLDesignDataWriter& writer) const;
};
