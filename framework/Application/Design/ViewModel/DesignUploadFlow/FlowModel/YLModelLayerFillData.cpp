/*
 * Writes a layer's fills as a JSON object whose one key, "colors", takes the whole list.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerFillData.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerFillData::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("colors", colors);
    writer.endObject();
}
