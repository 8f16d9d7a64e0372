/*
 * Writes a frozen layer's JSON as compact text, either bare or under "root" in a header object
 * that also names the host's format and app version. The bare form can leave out object ids, which
 * are removed from a temporary copy so the frozen layer stays unchanged. A null object, or one
 * without JSON, gives empty bytes and a reason.
 */
#include "archive/MSJSONDataArchiver.h"

#include "app/BCSketchInfo.h"
#include "archive/MSImmutableLayer.h"
#include "model/YLHostDocumentStorage_p.h"
#include "model/YLHostLayerFactory_p.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>

namespace {

// Only the exact key is removed, at every depth. RapidJSON fills the gap with the last member, so
// the order can change: {a, do_objectID, b, c} becomes {a, c, b}.
void removeObjectIDs(YLHostJson& value)
{
    if (value.IsObject()) {
        value.RemoveMember("do_objectID");
        for (auto& member : value.GetObject())
            removeObjectIDs(member.value);
    } else if (value.IsArray()) {
        for (YLHostJson& element : value.GetArray())
            removeObjectIDs(element);
    }
}

QByteArray serialized(const YLHostJson& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    // QByteArray copies the bytes, so the result outlives the local buffer.
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

YLHostJson stringValue(const QString& text, YLHostJsonAllocator& allocator)
{
    // RapidJSON counts bytes, not characters: "é" is one QChar but has length 2 here.
    const QByteArray utf8 = text.toUtf8();
    return YLHostJson(utf8.constData(), rapidjson::SizeType(utf8.size()), allocator);
}

} // namespace

QByteArray MSJSONDataArchiver::archivedDataWithRootObject(const MSImmutableLayer* object, QString* error) const
{
    const YLHostJson* json = object ? YLHostLayerFactory::jsonOf(*object) : nullptr;
    if (!json) {
        if (error)
            *error = QStringLiteral("There is no object to archive.");
        return {};
    }
    if (m_archiveObjectIDs)
        return serialized(*json);
    YLHostJsonDocument copy;
    copy.CopyFrom(*json, copy.GetAllocator());
    removeObjectIDs(copy);
    return serialized(copy);
}

// Being static, this does not see m_archiveObjectIDs, so the root keeps its ids.
QByteArray MSJSONDataArchiver::archivedDataWithHeaderAndRootObject(const MSImmutableLayer* object, QString* error)
{
    const YLHostJson* json = object ? YLHostLayerFactory::jsonOf(*object) : nullptr;
    if (!json) {
        if (error)
            *error = QStringLiteral("There is no object to archive.");
        return {};
    }
    const BCSketchInfo* info = BCSketchInfo::shared();
    YLHostJsonDocument header;
    // AddMember() moves values in without copying them, so the metadata and root must be allocated
    // from the header's own allocator.
    YLHostJsonAllocator& allocator = header.GetAllocator();
    header.SetObject();
    header.AddMember("_class", "MSArchiveHeader", allocator);
    header.AddMember("version", info->documentFormat(), allocator);
    YLHostJson metadata(rapidjson::kObjectType);
    metadata.AddMember("appVersion", stringValue(info->appVersion(), allocator), allocator);
    metadata.AddMember("version", info->documentFormat(), allocator);
    header.AddMember("metadata", metadata, allocator);
    YLHostJson root;
    root.CopyFrom(*json, allocator);
    header.AddMember("root", root, allocator);
    return serialized(header);
}
