/*
 * Writes a layer's identity as one JSON object. It has no branch for the hashed form, because
 * YLModelLayerData then passes in a reduced copy with blank ids; a field added here reaches the
 * hash only if that copy takes it over.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerBasic.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerBasic::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("id", id);
    writer.field("symbolId", symbolId);
    writer.field("symbolMasterId", symbolMasterId);
    writer.field("libraryID", libraryID);
    writer.field("libraryName", libraryName);
    writer.field("sourceID", sourceID);
    writer.field("name", name);
    writer.field("containerSourceName", containerSourceName);
    writer.field("type", type);
    writer.field("realType", realType);
    writer.field("opacity", opacity);
    writer.field("imageID", imageID);
    writer.field("maskType", maskType);
    writer.endObject();
}
