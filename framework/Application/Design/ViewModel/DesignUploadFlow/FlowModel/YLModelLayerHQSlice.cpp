/*
 * Writes the images of a layer exported at several scales, nesting one small object per scale
 * label under "bitmapURL".
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerHQSlice.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerHQSlice::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    // An unset list leaves the "bitmapURL" key out, while an empty one still writes the key with
    // an empty object.
    if (bitmapURL) {
        writer.key("bitmapURL");
        writer.beginObject();
        for (const auto& [label, url] : *bitmapURL) {
            writer.key(label);
            writer.beginObject();
            writer.field("url", url);
            writer.endObject();
        }
        writer.endObject();
    }
    writer.field("realSliceWidth", realSliceWidth);
    writer.field("realSliceHeight", realSliceHeight);
    writer.field("svgURL", svgURL);
    writer.endObject();
}
