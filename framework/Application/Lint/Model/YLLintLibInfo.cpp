/*
 * Builds a library record from one JSON object through the shared readers, so a missing key gives
 * an empty text, 0 or false instead of a failure.
 */
#include "Application/Lint/Model/YLLintLibInfo.h"

#include "Application/Lint/Model/YLLintJsonValues.h"

using namespace Qt::StringLiterals;
using namespace YLLintJsonValues;

YLLintLibInfo YLLintLibInfo::fromJson(const QJsonObject& json)
{
    YLLintLibInfo info;
    info._id = text(json, u"_id"_s);
    info.name = text(json, u"name"_s);
    info.libID = text(json, u"libID"_s);
    info.fileId = text(json, u"fileId"_s);
    info.fileName = text(json, u"fileName"_s);
    info.coverUrl = text(json, u"coverUrl"_s);
    info.fileUrl = text(json, u"fileUrl"_s);
    info.version = text(json, u"version"_s);
    info.updateUser = text(json, u"updateUser"_s);
    info.updateUserName = text(json, u"updateUserName"_s);
    info.fileUpdateTime = text(json, u"fileUpdateTime"_s);
    // A size sent as the text "2048" is read as 2048, while one above 2147483647 becomes 0.
    info.fileSize = int32(json, u"fileSize"_s);
    info.editable = flag(json, u"editable"_s);
    return info;
}
