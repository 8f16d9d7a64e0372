#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

void YLModelLayerData::writeJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("basic", basic);
    writer.field("bounds", bounds);
    writer.field("slice", slice);
    writer.field("URL", URL);
    writer.field("parts", parts);
    writer.field("text", text);
    writer.field("fill", fill);
    writer.field("stroke", stroke);
    writer.field("effect", effect);
    writer.field("sharedStyle", sharedStyle);
    writer.field("children", children);
    writer.endObject();
}
