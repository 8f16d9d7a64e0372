/*
 * Writes a border's colour with "type" ahead of "value", since the type tells which of the
 * variant's forms the value holds.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerStrokeDataBorderColor.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerStrokeDataBorderColor::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("type", type);
    writer.field("name", name);
    writer.field("value", value);
    writer.endObject();
}
