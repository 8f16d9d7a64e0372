/*
 * Writes a layer's effects as one JSON object, with the shadow list under "shadows" and the single
 * blur under "blur".
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerEffectData.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerEffectData::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("shadows", shadows);
    writer.field("blur", blur);
    writer.endObject();
}
