/*
 * Writes a layer's stroke as a JSON object of three lists: the borders as structured values, the
 * radii and dashes as numbers.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerStrokeData.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerStrokeData::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("borders", borders);
    writer.field("radius", radius);
    writer.field("dash", dash);
    writer.endObject();
}
