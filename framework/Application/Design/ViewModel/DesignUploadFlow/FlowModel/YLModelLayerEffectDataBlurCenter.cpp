/*
 * Writes a blur's centre as a JSON object with the keys "x" and "y", either of which may be unset.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerEffectDataBlurCenter.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerEffectDataBlurCenter::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("x", x);
    writer.field("y", y);
    writer.endObject();
}
