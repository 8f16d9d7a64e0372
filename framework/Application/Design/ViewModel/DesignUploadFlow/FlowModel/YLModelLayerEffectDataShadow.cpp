/*
 * Writes one shadow as a JSON object in a fixed key order: type, both offsets, blur, spread, and
 * last the colour, which is a structured value.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerEffectDataShadow.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerEffectDataShadow::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("type", type);
    writer.field("offsetX", offsetX);
    writer.field("offsetY", offsetY);
    writer.field("blur", blur);
    writer.field("spread", spread);
    writer.field("color", color);
    writer.endObject();
}
