#pragma once

#include <QString>

#include <optional>

class YLDesignDataWriter;

// Identity of a layer in the design data: ids, names, types, opacity, image id and mask marker.
struct YLModelLayerBasic
{
    std::optional<QString> id;
    std::optional<QString> symbolId;
    std::optional<QString> symbolMasterId;
    std::optional<QString> libraryID;
    std::optional<QString> libraryName;
    std::optional<QString> sourceID;
    std::optional<QString> name;
    std::optional<QString> containerSourceName;
    std::optional<QString> type;
    std::optional<QString> realType;
    std::optional<double> opacity;
    std::optional<QString> imageID;
    std::optional<QString> maskType;

    void writeJSON(YLDesignDataWriter& writer) const;
};
