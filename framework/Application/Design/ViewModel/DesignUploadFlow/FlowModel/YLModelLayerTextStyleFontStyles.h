/*
 * Holds four independent flags that start as false, so none can be unset.
 */
#pragma once

#include <optional>

class YLDesignDataWriter;

// Decorations of a text run.
struct YLModelLayerTextStyleFontStyles
{
    bool underLine = false;
    bool lineThrough = false;
    bool bold = false;
    bool italic = false;

    void writeJSON(YLDesignDataWriter& writer) const;
};
