/*
 * Turns one JSON element of a library list into a record, passing each key through a tolerant
 * reader that yields an empty value instead of failing.
 */
#include "Application/Library/Model/YLLibraryInfo.h"

#include "Application/Library/Model/YLLibraryRead.h"

YLLibraryInfo YLLibraryInfo::fromJson(const QJsonObject& entry)
{
    using namespace YLLibraryRead;
    // The status and filePath fields are not read from the entry; they stay empty until a caller
    // sets them.
    YLLibraryInfo info;
    info._id = text(entry, QStringLiteral("_id"));
    info.name = text(entry, QStringLiteral("name"));
    info.libID = text(entry, QStringLiteral("libID"));
    info.fileId = text(entry, QStringLiteral("fileId"));
    info.fileName = text(entry, QStringLiteral("fileName"));
    info.coverUrl = text(entry, QStringLiteral("coverUrl"));
    info.fileUrl = text(entry, QStringLiteral("fileUrl"));
    info.version = text(entry, QStringLiteral("version"));
    info.updateUser = text(entry, QStringLiteral("updateUser"));
    info.updateUserName = text(entry, QStringLiteral("updateUserName"));
    info.fileUpdateTime = text(entry, QStringLiteral("fileUpdateTime"));
    // A size above 2147483647 does not fit the field and arrives as 0.
    info.fileSize = integer(entry, QStringLiteral("fileSize"));
    info.editable = boolean(entry, QStringLiteral("editable"));
    return info;
}
