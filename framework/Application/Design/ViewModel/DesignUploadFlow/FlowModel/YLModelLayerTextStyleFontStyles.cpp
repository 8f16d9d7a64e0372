/*
 * Writes a run's decorations as a JSON object of four flags, handing each to the writer whether it
 * is true or false.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextStyleFontStyles.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerTextStyleFontStyles::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("underLine", underLine);
    writer.field("lineThrough", lineThrough);
    writer.field("bold", bold);
    writer.field("italic", italic);
    writer.endObject();
}
