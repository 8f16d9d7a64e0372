/*
 * Writes one border as a JSON object; its colour goes in as a nested value that may be solid or a
 * gradient.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerStrokeDataBorder.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerStrokeDataBorder::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("type", type);
    writer.field("strokeWidth", strokeWidth);
    writer.field("color", color);
    writer.endObject();
}
