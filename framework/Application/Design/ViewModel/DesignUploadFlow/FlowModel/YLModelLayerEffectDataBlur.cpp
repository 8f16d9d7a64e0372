/*
 * Writes one blur as a JSON object, passing the centre to the writer as a nested value between the
 * blur type and the motion angle.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerEffectDataBlur.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerEffectDataBlur::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("blurType", blurType);
    writer.field("center", center);
    writer.field("motionAngle", motionAngle);
    writer.field("radius", radius);
    writer.field("enabled", enabled);
    writer.endObject();
}
