/*
 * Writes a size as a JSON object; width and height are plain floats, zero unless set.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelSize.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelSize::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("width", width);
    writer.field("height", height);
    writer.endObject();
}
