/*
 * Writes a swatch reference as a JSON object in which the colour itself sits under "value", after
 * name and type.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelColorVar.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelColorVar::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("name", name);
    writer.field("type", type);
    writer.field("value", value);
    writer.endObject();
}
