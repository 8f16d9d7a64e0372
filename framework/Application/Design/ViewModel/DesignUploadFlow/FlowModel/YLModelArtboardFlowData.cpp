/*
 * Writes the target, action and animation of a link as the object that YLModelArtboardFlow nests
 * under its "flow" key.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardFlowData.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelArtboardFlowData::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("targetId", targetId);
    writer.field("action", action);
    writer.field("animationType", animationType);
    writer.endObject();
}
