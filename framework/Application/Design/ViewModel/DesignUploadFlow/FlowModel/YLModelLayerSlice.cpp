/*
 * Writes a slice record as a flat JSON object in which "bitmapURL" is a single address, where
 * YLModelLayerHQSlice writes an object keyed by scale label.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSlice.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerSlice::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("bitmapURL", bitmapURL);
    writer.field("realSliceWidth", realSliceWidth);
    writer.field("realSliceHeight", realSliceHeight);
    writer.field("svgURL", svgURL);
    writer.endObject();
}
