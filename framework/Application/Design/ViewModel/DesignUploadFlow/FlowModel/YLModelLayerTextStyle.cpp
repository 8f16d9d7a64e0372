/*
 * Writes one text run as a JSON object, where the font, spacing and decorations are nested values
 * and the value and alignment are plain strings.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextStyle.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerTextStyle::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("value", value);
    writer.field("font", font);
    writer.field("space", space);
    writer.field("fontStyles", fontStyles);
    writer.field("align", align);
    writer.endObject();
}
