/*
 * Writes one image tile as a JSON object: its address, its position and size as nested objects,
 * and the show flag.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerParts.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerParts::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("imageURL", imageURL);
    writer.field("position", position);
    writer.field("size", size);
    writer.field("show", show);
    writer.endObject();
}
