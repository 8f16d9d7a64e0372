/*
 * Writes a layer and the tree below it as nested JSON objects, in full or in the hashed form, as
 * the writer's flag says. For the hashed form the helpers build reduced copies of the identity and
 * shared style and blank the placeholders, while bounds, text, fill, stroke and effect go through
 * as they are. Children are written recursively in list order, so reordering layers changes the
 * hashed text.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"

namespace {

// The hashed form leaves out what differs between copies of one document (ids) and what the upload
// fills in later (placeholders), as YLDesignUploadHelper::cloneLayerData does.
YLModelLayerBasic hashedBasic(const std::optional<YLModelLayerBasic>& basic)
{
    // Fields not copied below, such as libraryID, libraryName and containerSourceName, stay unset.
    YLModelLayerBasic hashed;
    // The four ids are set even when there is no basic record, so the hashed form still gets a
    // "basic" object.
    hashed.id = QString();
    hashed.sourceID = QString();
    hashed.symbolId = QString();
    hashed.symbolMasterId = QString();
    if (basic) {
        hashed.name = basic->name;
        hashed.type = basic->type;
        hashed.realType = basic->realType;
        hashed.opacity = basic->opacity;
        hashed.imageID = basic->imageID;
        hashed.maskType = basic->maskType;
    }
    return hashed;
}

YLModelLayerSharedStyle hashedSharedStyle(const std::optional<YLModelLayerSharedStyle>& style)
{
    YLModelLayerSharedStyle hashed;
    hashed.id = QString();
    if (style) {
        hashed.name = style->name;
        hashed.type = style->type;
    }
    return hashed;
}

std::optional<QString> blanked(const std::optional<QString>& placeholder)
{
    // Only the presence of a placeholder counts: "abc" becomes an empty string, while an unset one
    // stays unset.
    return placeholder ? std::optional<QString>(QString()) : std::nullopt;
}

} // namespace

void YLModelLayerData::writeJSON(YLDesignDataWriter& writer) const
{
    if (writer.isHashedForm()) {
        writeHashedJSON(writer);
        return;
    }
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

void YLModelLayerData::writeHashedJSON(YLDesignDataWriter& writer) const
{
    writer.beginObject();
    writer.field("basic", hashedBasic(basic));
    writer.field("bounds", bounds);
    writer.field("slice", blanked(slice));
    writer.field("URL", blanked(URL));
    writer.field("parts", blanked(parts));
    writer.field("text", text);
    writer.field("fill", fill);
    writer.field("stroke", stroke);
    writer.field("effect", effect);
    writer.field("sharedStyle", hashedSharedStyle(sharedStyle));
    // No empty list of children; a missing child is an empty record.
    if (children && !children->isEmpty()) {
        writer.key("children");
        writer.beginArray();
        for (const YLModelLayerDataPtr& child : *children) {
            if (child) {
                // Goes straight to the hashed method, since the flag was already checked at the
                // top of the tree.
                child->writeHashedJSON(writer);
            } else {
                // Keeps the child's place, so a list of three with a null in the middle still
                // writes three elements.
                writer.beginObject();
                writer.endObject();
            }
        }
        writer.endArray();
    }
    writer.endObject();
}
