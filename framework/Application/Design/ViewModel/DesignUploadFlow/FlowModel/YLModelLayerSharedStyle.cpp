/*
 * Writes a reference to a shared style as a flat JSON object of three strings, each of which may
 * be unset.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSharedStyle.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerSharedStyle::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("id", id);
    writer.field("name", name);
    writer.field("type", type);
    writer.endObject();
}
