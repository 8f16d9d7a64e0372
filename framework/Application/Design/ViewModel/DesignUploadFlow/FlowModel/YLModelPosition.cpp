/*
 * Writes a point as a JSON object; both coordinates are plain numbers, zero unless set.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelPosition.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelPosition::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("x", x);
    writer.field("y", y);
    writer.endObject();
}
