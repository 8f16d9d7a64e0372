/*
 * Writes an artboard record as one JSON object, either in full for its file or in a reduced form
 * for its content hash. Both public text methods build a writer around the lent buffer, run
 * writeJSON once and take the text out. The writer's hashed flag is the only switch between the
 * forms, and the layer records read it too.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardData.h"

void YLModelArtboardData::writeJSON(YLDesignDataWriter& writer) const
{
    // The hashed form leaves out the ids and counts that differ between copies of one document, as
    // YLDesignUploadHelper::cloneArtboardData does.
    const bool hashed = writer.isHashedForm();
    writer.beginObject();
    if (hashed) {
        writer.field("artboardID", QString());
        writer.field("clientID", QString());
        writer.field("pageID", QString());
    } else {
        writer.field("content_hash", content_hash);
        writer.field("artboardID", artboardID);
        writer.field("clientID", clientID);
        writer.field("pageID", pageID);
    }
    // The page name stays in the hashed form although the page id is blanked, so renaming a page
    // changes the hashed text.
    writer.field("pageName", pageName);
    writer.field("name", name);
    writer.field("source", source);
    writer.field("pluginVersion", pluginVersion);
    writer.field("documentVersion", documentVersion);
    writer.field("sliceScale", sliceScale);
    if (!hashed)
        writer.field("slicesCount", slicesCount);
    writer.field("artboardScale", artboardScale);
    writer.field("device", device);
    writer.field("size", size);
    writer.field("positionX", positionX);
    writer.field("positionY", positionY);
    writer.field("backgroundColor", backgroundColor);
    writer.field("isUploadHDDesign", isUploadHDDesign);
    // Fixed to false in the hashed form, so this setting doesn't affect the hash.
    writer.field("isUploadHightQuality", hashed ? false : isUploadHightQuality);
    writer.field("isUploadHightQualitySlice", isUploadHightQualitySlice);
    writer.field("markExtraArea", markExtraArea);
    // The optional can hold a null pointer; the hashed form then drops the key.
    if (!hashed || (layers && *layers))
        writer.field("layers", layers);
    writer.field("flows", flows);
    writer.endObject();
}

QByteArray YLModelArtboardData::toJSONString(YLDesignDataWriter::Escaping escaping, QByteArray buffer) const
{
    YLDesignDataWriter writer(escaping, std::move(buffer));
    writeJSON(writer);
    return writer.take();
}

QByteArray YLModelArtboardData::toHashedJSONString(QByteArray buffer) const
{
    YLDesignDataWriter writer(YLDesignDataWriter::Escaping::Ascii, std::move(buffer));
    // Must come before writeJSON, which reads the flag at its start.
    writer.setHashedForm(true);
    writeJSON(writer);
    return writer.take();
}
