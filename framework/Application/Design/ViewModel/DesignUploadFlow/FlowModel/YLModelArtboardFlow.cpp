/*
 * Writes one prototype link as a JSON object, with the linking layer's bounds side by side and the
 * target nested under "flow".
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardFlow.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelArtboardFlow::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("top", top);
    writer.field("left", left);
    writer.field("width", width);
    writer.field("height", height);
    writer.field("interactionType", interactionType);
    writer.field("flow", flow);
    writer.endObject();
}
