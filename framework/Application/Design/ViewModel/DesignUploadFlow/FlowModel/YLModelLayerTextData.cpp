/*
 * Writes a text layer's runs as a JSON object whose single key, "styles", takes the list.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextData.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerTextData::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("styles", styles);
    writer.endObject();
}
