/*
 * Writes a run's font as a JSON object with two separate weight keys, the number under "weight"
 * and the string under "fontWeight", and the colour last.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextStyleFont.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerTextStyleFont::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("name", name);
    writer.field("family", family);
    writer.field("weight", weight);
    writer.field("fontWeight", fontWeight);
    writer.field("size", size);
    writer.field("color", color);
    writer.endObject();
}
