/*
 * Writes a gradient as one JSON object, with the end points as four flat numbers and the stops
 * last, in the order of their list.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelGradientColor.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelGradientColor::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("fromX", fromX);
    writer.field("fromY", fromY);
    writer.field("toX", toX);
    writer.field("toY", toY);
    writer.field("opacity", opacity);
    writer.field("colorStops", colorStops);
    writer.endObject();
}
