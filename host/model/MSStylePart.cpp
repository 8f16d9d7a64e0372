/*
 * Makes parts that own their JSON, and writes values into the JSON a part points at. A detached
 * part gets a storage of its own, while a part read from a document shares that document's
 * storage, so the same write helpers serve both. The helpers do nothing on a part without JSON or
 * storage, and they take new memory from the storage's allocator. Parts given to another part are
 * deep-copied, so later changes to one don't reach the other.
 */
#include "model/MSStylePart.h"

#include "model/MSColor.h"
#include "model/YLHostDocumentStorage_p.h"
#include "model/YLHostGeometry.h"

#include <QJsonDocument>

namespace {

YLHostJson* jsonOf(void* json)
{
    return static_cast<YLHostJson*>(json);
}

} // namespace

// The JSON goes through text because Qt and RapidJSON keep separate trees. The members are set
// only once the text has parsed to an object.
MSStylePart::MSStylePart(const QJsonObject& json, Detached)
{
    auto storage = std::make_shared<YLHostDocumentStorage>();
    const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Compact);
    storage->document.Parse(text.constData(), text.size());
    if (storage->document.HasParseError() || !storage->document.IsObject())
        return;
    m_storage = std::move(storage);
    m_json = &m_storage->document;
}

MSStylePart::MSStylePart(const MSStylePart& source, Detached)
{
    const auto* from = static_cast<const YLHostJson*>(source.json().raw());
    if (!from || !from->IsObject())
        return;
    auto storage = std::make_shared<YLHostDocumentStorage>();
    YLHostJson copy = YLHostJsonWrite::deepCopy(*from, storage->document.GetAllocator());
    // Assigns only the root value, so the document keeps the allocator that holds the copied
    // nodes.
    static_cast<YLHostJson&>(storage->document) = std::move(copy);
    m_storage = std::move(storage);
    m_json = &m_storage->document;
}

void MSStylePart::setIsEnabled(bool enabled)
{
    writeBool("isEnabled", enabled);
}

void MSStylePart::writeNumber(const char* key, double value)
{
    if (m_json && m_storage)
        YLHostJsonWrite::setNumber(jsonOf(m_json), key, value, m_storage->allocator());
}

void MSStylePart::writeBool(const char* key, bool value)
{
    if (m_json && m_storage)
        YLHostJsonWrite::setBool(jsonOf(m_json), key, value, m_storage->allocator());
}

void MSStylePart::writeString(const char* key, const QString& value)
{
    if (m_json && m_storage)
        YLHostJsonWrite::setString(jsonOf(m_json), key, value, m_storage->allocator());
}

void MSStylePart::writeNumbers(const char* key, const QList<double>& values)
{
    if (!m_json || !m_storage)
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    YLHostJson list(rapidjson::kArrayType);
    for (const double value : values) {
        // Through setNumber, so that whole numbers stay integers in the file.
        YLHostJson holder(rapidjson::kObjectType);
        YLHostJsonWrite::setNumber(&holder, "v", value, allocator);
        // PushBack moves the number out and leaves null in holder.
        list.PushBack(holder["v"], allocator);
    }
    YLHostJsonWrite::set(jsonOf(m_json), key, std::move(list), allocator);
}

void MSStylePart::writeColor(const char* key, const MSColor& color)
{
    if (!m_json || !m_storage)
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    YLHostJson value(rapidjson::kObjectType);
    // RapidJSON keeps pointers to these literals instead of copying them, so text that may not
    // outlive the document has to go through setString.
    value.AddMember("_class", "color", allocator);
    YLHostJsonWrite::setNumber(&value, "alpha", color.alpha(), allocator);
    YLHostJsonWrite::setNumber(&value, "blue", color.blue(), allocator);
    YLHostJsonWrite::setNumber(&value, "green", color.green(), allocator);
    YLHostJsonWrite::setNumber(&value, "red", color.red(), allocator);
    // The object is built anew, so a colour without a swatch also drops the old swatchID.
    if (!color.swatchID().isEmpty())
        YLHostJsonWrite::setString(&value, "swatchID", color.swatchID(), allocator);
    YLHostJsonWrite::set(jsonOf(m_json), key, std::move(value), allocator);
}

void MSStylePart::writePoint(const char* key, const QPointF& point)
{
    writeString(key, YLHostGeometry::pointText(point));
}

void MSStylePart::writePart(const char* key, const MSStylePart& value)
{
    if (!m_json || !m_storage)
        return;
    const auto* from = static_cast<const YLHostJson*>(value.json().raw());
    if (!from) {
        removeKey(key);
        return;
    }
    YLHostJsonAllocator& allocator = m_storage->allocator();
    // The copy is made before set() runs, so value may be the part now stored under key.
    YLHostJsonWrite::set(jsonOf(m_json), key, YLHostJsonWrite::deepCopy(*from, allocator), allocator);
}

// Null and invalid entries are skipped, so the stored list can be shorter than values; an empty
// one is written as [] and the key stays. The pointers need to last only for the call.
void MSStylePart::writeParts(const char* key, const QList<const MSStylePart*>& values)
{
    if (!m_json || !m_storage)
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    // Copied before the old list goes: a value may be an element of it.
    YLHostJson list(rapidjson::kArrayType);
    for (const MSStylePart* value : values) {
        if (const auto* from = value ? static_cast<const YLHostJson*>(value->json().raw()) : nullptr)
            list.PushBack(YLHostJsonWrite::deepCopy(*from, allocator), allocator);
    }
    YLHostJsonWrite::set(jsonOf(m_json), key, std::move(list), allocator);
}

void MSStylePart::removeKey(const char* key)
{
    // RemoveMember needs an object. An absent key changes nothing but still counts as an edit.
    if (m_json && m_storage && jsonOf(m_json)->IsObject()) {
        m_storage->allocator(); // counts as an edit
        jsonOf(m_json)->RemoveMember(key);
    }
}
