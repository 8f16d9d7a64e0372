/*
 * Writes a run's spacing as a JSON object of three numbers, each of which may be unset, unlike a
 * spacing of zero.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerTextStyleSpace.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerTextStyleSpace::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("lineHeight", lineHeight);
    writer.field("letterSpacing", letterSpacing);
    writer.field("paragraph", paragraph);
    writer.endObject();
}
