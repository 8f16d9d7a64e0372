/*
 * Reads and edits rapidjson values, which the view holds as an untyped pointer it does not own.
 * The view's methods test the type first and answer a fallback or an invalid view on a mismatch.
 * Named reads from the view and from the YLHostJsonRead helpers go through member(), which keeps a
 * table of hints per thread. The YLHostJsonWrite functions change an object in place with the
 * caller's allocator, so pointers and views into that object must be fetched again afterwards.
 */
#include "model/YLHostJsonView.h"

#include "model/YLHostDocumentStorage_p.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>
#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace {

// The cast is unchecked: whatever is given to fromRaw() must be null or point to a YLHostJson.
const YLHostJson* json(const void* value)
{
    return static_cast<const YLHostJson*>(value);
}

// The stored length is used instead of the terminating zero, so a name containing a zero character
// is not cut short.
QString keyText(const YLHostJson& name)
{
    return QString::fromUtf8(name.GetString(), int(name.GetStringLength()));
}

// Depth is capped by the reader, so recursion here stays shallow.
QVariant variantOf(const YLHostJson& value)
{
    switch (value.GetType()) {
    case rapidjson::kNullType:
        // JSON null becomes a valid variant holding nullptr, distinct from the invalid QVariant
        // that toVariant() gives for a missing value.
        return QVariant::fromValue(nullptr);
    case rapidjson::kFalseType:
        return false;
    case rapidjson::kTrueType:
        return true;
    case rapidjson::kStringType:
        return QString::fromUtf8(value.GetString(), int(value.GetStringLength()));
    case rapidjson::kNumberType:
        // Integers are tried before double because a double rounds whole numbers beyond 2^53. So 5
        // becomes a qlonglong, 9223372036854775808 (2^63) a qulonglong, and 0.5 a double.
        if (value.IsInt64())
            return qlonglong(value.GetInt64());
        if (value.IsUint64())
            return qulonglong(value.GetUint64());
        return value.GetDouble();
    case rapidjson::kArrayType: {
        QVariantList list;
        list.reserve(int(value.Size()));
        for (const YLHostJson& element : value.GetArray())
            list.append(variantOf(element));
        return list;
    }
    case rapidjson::kObjectType: {
        QVariantMap map;
        // QVariantMap sorts by key, so file order is lost here, and a repeated key keeps its last
        // value.
        for (const auto& member : value.GetObject())
            map.insert(keyText(member.name), variantOf(member.value));
        return map;
    }
    }
    return {};
}

} // namespace

// False for a missing key as well: only a null that is present counts. Use isValid() to tell the
// two apart.
bool YLHostJsonView::isNull() const
{
    return m_value && json(m_value)->IsNull();
}
bool YLHostJsonView::isObject() const
{
    return m_value && json(m_value)->IsObject();
}
bool YLHostJsonView::isArray() const
{
    return m_value && json(m_value)->IsArray();
}
bool YLHostJsonView::isString() const
{
    return m_value && json(m_value)->IsString();
}
bool YLHostJsonView::isNumber() const
{
    return m_value && json(m_value)->IsNumber();
}
bool YLHostJsonView::isBool() const
{
    return m_value && json(m_value)->IsBool();
}

// Numbers and flags are not converted to text; they give the fallback.
QString YLHostJsonView::toString(const QString& fallback) const
{
    if (!isString())
        return fallback;
    return QString::fromUtf8(json(m_value)->GetString(), int(json(m_value)->GetStringLength()));
}

double YLHostJsonView::toDouble(double fallback) const
{
    return isNumber() ? json(m_value)->GetDouble() : fallback;
}

qint64 YLHostJsonView::toInteger(qint64 fallback) const
{
    if (!isNumber())
        return fallback;
    const YLHostJson* value = json(m_value);
    if (value->IsInt64())
        return value->GetInt64();
    const double number = value->GetDouble();
    // Out-of-range and non-finite numbers are not integers.
    if (!std::isfinite(number) || std::fabs(number) > 9.0e18)
        return fallback;
    return qint64(number);
}

// Any number other than zero counts as true, 0.5 included; strings, null and missing values give
// the fallback.
bool YLHostJsonView::toBool(bool fallback) const
{
    if (isBool())
        return json(m_value)->GetBool();
    // Some writers store flags as 0/1.
    if (isNumber())
        return json(m_value)->GetDouble() != 0;
    return fallback;
}

// An invalid view or a non-object gives an invalid view, so lookups can be chained and only the
// last read needs a fallback.
YLHostJsonView YLHostJsonView::operator[](const char* key) const
{
    return fromRaw(YLHostJsonRead::member(json(m_value), key));
}

// The bounds are tested here because rapidjson's own index operator only asserts them.
YLHostJsonView YLHostJsonView::at(int index) const
{
    if (!isArray() || index < 0 || rapidjson::SizeType(index) >= json(m_value)->Size())
        return {};
    return fromRaw(&(*json(m_value))[rapidjson::SizeType(index)]);
}

int YLHostJsonView::size() const
{
    if (isArray())
        return int(json(m_value)->Size());
    if (isObject())
        return int(json(m_value)->MemberCount());
    return 0;
}

QStringList YLHostJsonView::keys() const
{
    QStringList names;
    if (!isObject())
        return names;
    for (const auto& member : json(m_value)->GetObject())
        names.append(keyText(member.name));
    return names;
}

// True also when the member's value is null.
bool YLHostJsonView::contains(const char* key) const
{
    return YLHostJsonRead::member(json(m_value), key) != nullptr;
}

QString YLHostJsonView::fileClass() const
{
    return (*this)["_class"].toString();
}

QVariant YLHostJsonView::toVariant() const
{
    return m_value ? variantOf(*json(m_value)) : QVariant();
}

// Undefined marks a missing value, while a JSON null stays null. The copy passes through
// toVariant(), so its key order and duplicate handling apply.
QJsonValue YLHostJsonView::toJsonValue() const
{
    return m_value ? QJsonValue::fromVariant(toVariant()) : QJsonValue(QJsonValue::Undefined);
}

// Written straight from the members, so unlike toVariant() it keeps their file order and
// duplicates.
QByteArray YLHostJsonView::serialized() const
{
    if (!m_value)
        return {};
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    json(m_value)->Accept(writer);
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

// ---- helpers shared by the model's sources

namespace {

// Equal bytes, for the short names of members: inline word compares instead of a library call.
bool sameBytes(const char* a, const char* b, size_t length)
{
    // Eleven bytes take one word compare and three single ones. memcpy makes the reads valid at
    // unaligned addresses. Both buffers must hold at least length bytes.
    for (; length >= 8; a += 8, b += 8, length -= 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; length > 0; ++a, ++b, --length) {
        if (*a != *b)
            return false;
    }
    return true;
}

} // namespace

namespace YLHostJsonRead {

// Null stands alike for a null object, a value that is not an object and an absent name.
const YLHostJson* member(const YLHostJson* object, const char* key)
{
    if (!object || !object->IsObject())
        return nullptr;
    // Every read of the model comes through here, and objects of one kind list their members in the
    // same order. So each thread remembers where a key (a literal, known by its address) was found last
    // and looks there first; otherwise names are told apart by length and first character before bytes.
    struct Hint
    {
        // Null in a slot not yet filled.
        const char* key = nullptr;
        // Comes from whichever object was searched last, so it may lie past the end of the current
        // one.
        rapidjson::SizeType index = 0;
        rapidjson::SizeType length = 0;
    };
    // Initial-exec: the library is loaded with the program, and the general model costs a call per read.
    static thread_local Hint hints[512] __attribute__((tls_model("initial-exec")));
    const auto begin = object->MemberBegin();
    const rapidjson::SizeType count = object->MemberCount();
    // Objects of one kind mostly have the same number of members too: a hint for each key and count
    // keeps kinds that list a key at different places from taking each other's hint.
    Hint& hint = hints[((reinterpret_cast<std::uintptr_t>(key) >> 3) ^ (count * 37)) & 511];
    // Different keys can share a slot, so the address is compared first; the name is compared too,
    // because the hint may come from another object. The bytes at a key's address must never
    // change, since a hit trusts the remembered length instead of measuring the key again.
    if (hint.key == key && hint.index < count) {
        const YLHostJson& name = begin[hint.index].name;
        if (name.GetStringLength() == hint.length && sameBytes(name.GetString(), key, hint.length))
            return &begin[hint.index].value;
    }
    // A stale or foreign hint only costs this scan, never a wrong answer. An absent key leaves the
    // hint as it was and is scanned for each time.
    const auto length = rapidjson::SizeType(std::strlen(key));
    const char first = key[0];
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const YLHostJson& name = begin[i].name;
        // Empty names work too: both first characters are then the terminating zero.
        if (name.GetStringLength() == length && name.GetString()[0] == first &&
            sameBytes(name.GetString(), key, length)) {
            hint = {key, i, length};
            return &begin[i].value;
        }
    }
    return nullptr;
}

// A member of another type, null included, is treated like a missing one.
QString string(const YLHostJson* object, const char* key, const QString& fallback)
{
    const YLHostJson* value = member(object, key);
    return value && value->IsString() ? QString::fromUtf8(value->GetString(), int(value->GetStringLength())) : fallback;
}

double number(const YLHostJson* object, const char* key, double fallback)
{
    const YLHostJson* value = member(object, key);
    return value && value->IsNumber() ? value->GetDouble() : fallback;
}

// Goes through the view so that truncation and range limits are the same for both ways of reading.
qint64 integer(const YLHostJson* object, const char* key, qint64 fallback)
{
    return YLHostJsonView::fromRaw(member(object, key)).toInteger(fallback);
}

bool boolean(const YLHostJson* object, const char* key, bool fallback)
{
    return YLHostJsonView::fromRaw(member(object, key)).toBool(fallback);
}

QString toString(const YLHostJson* value)
{
    return value && value->IsString() ? QString::fromUtf8(value->GetString(), int(value->GetStringLength()))
                                      : QString();
}

} // namespace YLHostJsonRead

namespace YLHostJsonWrite {

// The allocator must live as long as the object, because a new name is stored in its memory. A
// null or non-object target is left alone.
void set(YLHostJson* object, const char* key, YLHostJson&& value, YLHostJsonAllocator& allocator)
{
    if (!object || !object->IsObject())
        return;
    auto found = object->FindMember(key);
    if (found != object->MemberEnd()) {
        // Replacing the value in place keeps the member's position, and so the file order and the
        // hints of member().
        found->value = std::move(value);
        return;
    }
    // The name is copied, so key may be temporary. AddMember then moves both name and value,
    // leaving them null.
    YLHostJson name(key, allocator);
    object->AddMember(name, value, allocator);
}

void setString(YLHostJson* object, const char* key, const QString& text, YLHostJsonAllocator& allocator)
{
    const QByteArray utf8 = text.toUtf8();
    // Passing the allocator copies the bytes, which is needed because utf8 is gone on return.
    YLHostJson value(utf8.constData(), rapidjson::SizeType(utf8.size()), allocator);
    set(object, key, std::move(value), allocator);
}

// 12.0 is stored as 12 and 12.5 as a double. The limit stays below 2^53 (about 9.007e15), where a
// double still holds each whole number exactly. NaN and infinity become 0, since JSON cannot
// express them.
void setNumber(YLHostJson* object, const char* key, double number, YLHostJsonAllocator& allocator)
{
    YLHostJson value;
    // Whole numbers stay integers so that a saved file reads as the host writes it.
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15)
        value.SetInt64(qint64(number));
    else
        value.SetDouble(std::isfinite(number) ? number : 0);
    set(object, key, std::move(value), allocator);
}

void setBool(YLHostJson* object, const char* key, bool flag, YLHostJsonAllocator& allocator)
{
    YLHostJson value(flag);
    set(object, key, std::move(value), allocator);
}

// Strings and names are copied explicitly because CopyFrom may share a string that was stored by
// reference. The result then does not depend on the source's memory.
YLHostJson deepCopy(const YLHostJson& source, YLHostJsonAllocator& allocator)
{
    if (source.IsString())
        return YLHostJson(source.GetString(), source.GetStringLength(), allocator);
    if (source.IsArray()) {
        YLHostJson array(rapidjson::kArrayType);
        array.Reserve(source.Size(), allocator);
        for (const YLHostJson& element : source.GetArray())
            array.PushBack(deepCopy(element, allocator), allocator);
        return array;
    }
    if (source.IsObject()) {
        YLHostJson object(rapidjson::kObjectType);
        for (const auto& member : source.GetObject()) {
            YLHostJson name(member.name.GetString(), member.name.GetStringLength(), allocator);
            object.AddMember(name, deepCopy(member.value, allocator), allocator);
        }
        return object;
    }
    // Just null, flags and numbers get here, and they own no memory.
    YLHostJson copy;
    copy.CopyFrom(source, allocator);
    return copy;
}

} // namespace YLHostJsonWrite
