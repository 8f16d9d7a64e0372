/*
 * Writes a gradient stop as a JSON object of position and colour, one element of the gradient's
 * "colorStops".
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelGradientColorPoint.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelGradientColorPoint::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("position", position);
    writer.field("color", color);
    writer.endObject();
}
