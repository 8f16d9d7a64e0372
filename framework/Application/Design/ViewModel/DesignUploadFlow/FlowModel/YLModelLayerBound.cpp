/*
 * Writes a rectangle as four plain numbers; they aren't optional, so a rectangle that was never
 * filled in is written as zeros.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerBound.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerBound::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("top", top);
    writer.field("left", left);
    writer.field("width", width);
    writer.field("height", height);
    writer.endObject();
}
