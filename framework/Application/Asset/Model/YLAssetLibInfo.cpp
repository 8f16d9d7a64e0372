/*
 * Turns one JSON entry of a library list into a plain record, using the readers shared with the
 * library window's models.
 */
#include "Application/Asset/Model/YLAssetLibInfo.h"

#include "Application/Library/Model/YLLibraryRead.h"

using namespace Qt::StringLiterals;

YLAssetLibInfo YLAssetLibInfo::fromJson(const QJsonObject& entry)
{
    using namespace YLLibraryRead;
    YLAssetLibInfo info;
    // Keys must keep the entry's exact spelling, as JSON lookup is case-sensitive: libID ends in
    // two capitals, fileId does not.
    info._id = text(entry, u"_id"_s);
    info.name = text(entry, u"name"_s);
    info.libID = text(entry, u"libID"_s);
    info.fileId = text(entry, u"fileId"_s);
    info.fileName = text(entry, u"fileName"_s);
    info.coverUrl = text(entry, u"coverUrl"_s);
    info.fileUrl = text(entry, u"fileUrl"_s);
    info.version = text(entry, u"version"_s);
    info.updateUser = text(entry, u"updateUser"_s);
    info.updateUserName = text(entry, u"updateUserName"_s);
    info.fileUpdateTime = text(entry, u"fileUpdateTime"_s);
    info.fileSize = integer(entry, u"fileSize"_s);
    info.editable = boolean(entry, u"editable"_s);
    return info;
}
