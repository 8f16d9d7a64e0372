#include "model/YLHostSymbolDetacher_p.h"

#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"
#include "model/YLHostLayerFactory_p.h"
#include "model/YLHostSha1_p.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <type_traits>
#include <cstring>
#include <string_view>

namespace {

// Ids of detached layers are derived from the instance's id and the master layer's id, so that
// detaching the same instance of an unchanged document gives the same ids every time.
const QUuid kDetachNamespace(QStringLiteral("{6f0e7c52-3b1d-4a8e-9f62-0b7d3c1e5a94}"));

// Masters that use themselves (directly or through others) end here.
constexpr int kMaxNesting = 32;

// The id QUuid::createUuidV5(kDetachNamespace, instanceID + ':' + originalID) gives, in upper case,
// computed without the temporaries of QUuid: a detach derives one for every layer of the master.
class DerivedIDs
{
public:
    explicit DerivedIDs(const QString& instanceID) : m_prefix(kDetachNamespace.toRfc4122() + instanceID.toUtf8() + ':')
    {
    }

    // The derived id of the layer whose id is the UTF-8 text `original`: 36 characters in m_text.
    const char* derive(QByteArrayView original)
    {
        m_sha1.add(m_prefix);
        m_sha1.add(original);
        const YLHostSha1::Digest digest = m_sha1.result();
        unsigned char bytes[16];
        std::memcpy(bytes, digest.data(), 16);
        bytes[6] = (bytes[6] & 0x0F) | 0x50; // version 5
        bytes[8] = (bytes[8] & 0x3F) | 0x80; // RFC 4122 variant
        static const char hex[] = "0123456789ABCDEF";
        char* at = m_text;
        for (int i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                *at++ = '-';
            *at++ = hex[bytes[i] >> 4];
            *at++ = hex[bytes[i] & 0xF];
        }
        return m_text;
    }

    QString deriveText(const QString& original) { return QString::fromLatin1(derive(original.toUtf8()), 36); }

private:
    QByteArray m_prefix;
    YLHostSha1 m_sha1;
    char m_text[36];
};

QString derivedID(const QString& instanceID, const QString& originalID)
{
    return DerivedIDs(instanceID).deriveText(originalID);
}

YLHostJson* mutableMember(YLHostJson* object, const char* key)
{
    return const_cast<YLHostJson*>(YLHostJsonRead::member(object, key));
}

YLHostJson stringValue(const QString& text, YLHostJsonAllocator& allocator)
{
    const QByteArray utf8 = text.toUtf8();
    return YLHostJson(utf8.constData(), rapidjson::SizeType(utf8.size()), allocator);
}

// Passes a value's events on to a document, with every string shared rather than copied. With ids
// given, every "do_objectID" string becomes its derived id on the way, saving a second walk of the copy.
template <typename Handler> struct SharingStrings
{
    Handler& target;
    DerivedIDs* ids = nullptr;
    bool idNext = false;

    bool Null()
    {
        idNext = false;
        return target.Null();
    }
    bool Bool(bool value)
    {
        idNext = false;
        return target.Bool(value);
    }
    bool Int(int value)
    {
        idNext = false;
        return target.Int(value);
    }
    bool Uint(unsigned value)
    {
        idNext = false;
        return target.Uint(value);
    }
    bool Int64(int64_t value)
    {
        idNext = false;
        return target.Int64(value);
    }
    bool Uint64(uint64_t value)
    {
        idNext = false;
        return target.Uint64(value);
    }
    bool Double(double value)
    {
        idNext = false;
        return target.Double(value);
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        idNext = false;
        return target.RawNumber(text, length, false);
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        if (!idNext)
            return target.String(text, length, false);
        idNext = false;
        return target.String(ids->derive(QByteArrayView(text, length)), 36, true);
    }
    bool StartObject()
    {
        idNext = false;
        return target.StartObject();
    }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        idNext = ids && length == 11 && std::memcmp(text, "do_objectID", 11) == 0;
        return target.Key(text, length, false);
    }
    bool EndObject(rapidjson::SizeType count) { return target.EndObject(count); }
    bool StartArray()
    {
        idNext = false;
        return target.StartArray();
    }
    bool EndArray(rapidjson::SizeType count) { return target.EndArray(count); }
};

// A deep copy that shares the source's strings instead of copying them. Both live in the document's
// storage, whose texts and pools last as long as any value of it, and edits replace strings rather than
// change them in place. Objects and arrays get their exact sizes, as in rapidjson's own copy.
YLHostJson sharedCopy(const YLHostJson& source, YLHostJsonAllocator& allocator, DerivedIDs* ids = nullptr)
{
    // Most of an instance's own members are plain values: no document (and its stack) for those.
    if (source.IsString())
        return YLHostJson(rapidjson::StringRef(source.GetString(), source.GetStringLength()));
    if (!source.IsObject() && !source.IsArray())
        return YLHostJson(source, allocator);
    YLHostJsonDocument copy(&allocator);
    auto generate = [&source, ids](auto& handler) {
        SharingStrings<std::remove_reference_t<decltype(handler)>> sharing{handler, ids};
        return source.Accept(sharing);
    };
    copy.Populate(generate);
    YLHostJson value;
    value.Swap(copy);
    return value;
}

// One pinned or flexible axis of a resizing constraint. Cleared bits pin: 4 left, 2 width, 1 right on
// the horizontal axis; 32 top, 16 height, 8 bottom on the vertical one (63 pins nothing).
struct Axis
{
    bool pinStart;
    bool pinSize;
    bool pinEnd;
};

// A child's position and length on one axis when its parent's length changes from oldLength to newLength.
std::pair<double, double> resizeOnAxis(double position, double length, double oldLength, double newLength, Axis axis)
{
    if (oldLength <= 0 || oldLength == newLength)
        return {position, length};
    const double endMargin = oldLength - position - length;
    double newPosition = position;
    double newSize = length;
    if (axis.pinStart && axis.pinSize) {
        // Start and size win over a pinned end.
    } else if (axis.pinStart && axis.pinEnd) {
        newSize = newLength - position - endMargin;
    } else if (axis.pinEnd && axis.pinSize) {
        newPosition = newLength - endMargin - length;
    } else if (axis.pinStart) {
        const double room = oldLength - position;
        if (room > 0)
            newSize = length * (newLength - position) / room;
    } else if (axis.pinEnd) {
        const double room = oldLength - endMargin;
        if (room > 0)
            newSize = length * (newLength - endMargin) / room;
        newPosition = newLength - endMargin - newSize;
    } else if (axis.pinSize) {
        const double room = oldLength - length;
        if (room != 0)
            newPosition = position * (newLength - length) / room;
    } else {
        const double scale = newLength / oldLength;
        newPosition = position * scale;
        newSize = length * scale;
    }
    return {newPosition, std::max(0.0, newSize)};
}

// Fits the children of a container that went from oldSize to newSize, and their children in turn.
void resizeChildren(MSLayerGroup& group, QSizeF oldSize, QSizeF newSize)
{
    if (oldSize == newSize)
        return;
    for (const MSLayerPtr& child : group.layers()) {
        const int constraint = child->resizingConstraint();
        const QRectF frame = child->frame().rect();
        const auto [x, width] = resizeOnAxis(frame.x(), frame.width(), oldSize.width(), newSize.width(),
                                             {!(constraint & 4), !(constraint & 2), !(constraint & 1)});
        const auto [y, height] = resizeOnAxis(frame.y(), frame.height(), oldSize.height(), newSize.height(),
                                              {!(constraint & 32), !(constraint & 16), !(constraint & 8)});
        const QRectF resized(x, y, width, height);
        if (resized == frame)
            continue;
        child->setFrame(resized);
        if (auto* childGroup = dynamic_cast<MSLayerGroup*>(child.get()))
            resizeChildren(*childGroup, frame.size(), resized.size());
    }
}

struct Override
{
    QStringList path; // master layer ids; more than one reaches into nested instances
    QString property;
    const YLHostJson* value = nullptr;
};

QList<Override> overridesOf(const MSSymbolInstance& instance)
{
    QList<Override> overrides;
    const auto* list = YLHostJsonRead::member(YLHostLayerFactory::jsonOf(instance), "overrideValues");
    if (!list || !list->IsArray())
        return overrides;
    for (const YLHostJson& entry : list->GetArray()) {
        const QString name = YLHostJsonRead::string(&entry, "overrideName");
        const qsizetype separator = name.indexOf(u'_');
        const YLHostJson* value = YLHostJsonRead::member(&entry, "value");
        if (separator <= 0 || !value)
            continue;
        overrides.append({name.left(separator).split(u'/'), name.mid(separator + 1), value});
    }
    return overrides;
}

// Hands an override on to the nested instance it is meant for: it goes into that instance's own list,
// in place of one with the same name (the outer instance decides).
void passOverrideDown(MSLayer& nested, const Override& override, DerivedIDs& ids, YLHostJsonAllocator& allocator)
{
    YLHostJson* json = YLHostLayerFactory::jsonOf(nested);
    YLHostJson* list = mutableMember(json, "overrideValues");
    if (!list || !list->IsArray()) {
        YLHostJsonWrite::set(json, "overrideValues", YLHostJson(rapidjson::kArrayType), allocator);
        list = mutableMember(json, "overrideValues");
    }
    const QString name = override.path.mid(1).join(u'/') + u'_' + override.property;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        if (YLHostJsonRead::string(&(*list)[i], "overrideName") == name) {
            list->Erase(list->Begin() + i);
            break;
        }
    }
    YLHostJson entry(rapidjson::kObjectType);
    entry.AddMember("_class", "overrideValue", allocator);
    entry.AddMember("overrideName", stringValue(name, allocator), allocator);
    entry.AddMember("value", sharedCopy(*override.value, allocator, &ids), allocator);
    list->PushBack(entry, allocator);
}

// Sets the colour of the n-th fill or border ("fill-0", "border-1").
void setPartColor(MSLayer& layer, const QString& part, const YLHostJson& color, DerivedIDs& ids,
                  YLHostJsonAllocator& allocator)
{
    const qsizetype dash = part.lastIndexOf(u'-');
    bool numbered = false;
    const int index = part.mid(dash + 1).toInt(&numbered);
    const char* listName = part.startsWith(QLatin1String("fill"))     ? "fills"
                           : part.startsWith(QLatin1String("border")) ? "borders"
                                                                      : nullptr;
    YLHostJson* list =
        listName ? mutableMember(mutableMember(YLHostLayerFactory::jsonOf(layer), "style"), listName) : nullptr;
    if (!numbered || !list || !list->IsArray() || index < 0 || rapidjson::SizeType(index) >= list->Size() ||
        !color.IsObject())
        return;
    YLHostJsonWrite::set(&(*list)[rapidjson::SizeType(index)], "color", sharedCopy(color, allocator, &ids), allocator);
}

void applyOverride(MSLayer& target, const Override& override, MSDocumentData* document, DerivedIDs& ids,
                   YLHostJsonAllocator& allocator)
{
    YLHostJson* json = YLHostLayerFactory::jsonOf(target);
    const YLHostJson& value = *override.value;
    const QString& property = override.property;
    if (property == QLatin1String("stringValue")) {
        if (auto* text = dynamic_cast<MSTextLayer*>(&target); text && value.IsString())
            text->setStringValue(QString::fromUtf8(value.GetString(), int(value.GetStringLength())));
    } else if (property == QLatin1String("symbolID")) {
        // An empty symbol id hides the nested instance; the detached copy leaves it out.
        if (!dynamic_cast<MSSymbolInstance*>(&target) || !value.IsString())
            return;
        if (value.GetStringLength() == 0)
            target.removeFromParent();
        else
            YLHostJsonWrite::set(json, "symbolID", YLHostJson(value, allocator), allocator);
    } else if (property == QLatin1String("layerStyle") || property == QLatin1String("textStyle")) {
        if (!value.IsString() || !document)
            return;
        const QString id = QString::fromUtf8(value.GetString(), int(value.GetStringLength()));
        const std::optional<MSSharedStyle> style =
            property == QLatin1String("layerStyle") ? document->layerStyleWithID(id) : document->textStyleWithID(id);
        const YLHostJson* styleValue =
            style ? YLHostJsonRead::member(YLHostLayerFactory::jsonOf(*style), "value") : nullptr;
        if (!styleValue || !styleValue->IsObject())
            return;
        YLHostJsonWrite::set(json, "style", sharedCopy(*styleValue, allocator, &ids), allocator);
        YLHostJsonWrite::setString(json, "sharedStyleID", id, allocator);
    } else if (property == QLatin1String("image")) {
        if (target.className() != QLatin1String("MSBitmapLayer") || !value.IsObject())
            return;
        YLHostJsonWrite::set(json, "image", sharedCopy(value, allocator, &ids), allocator);
    } else if (property.startsWith(QLatin1String("color:"))) {
        setPartColor(target, property.mid(6), value, ids, allocator);
    }
    // Other properties (text size, weight, tints) are not applied; the copy keeps the master's values.
}

// The layers under a group by their ids, not looking into nested instances (they have no layers).
QHash<QString, MSLayerPtr> layersByID(const MSLayerGroup& group)
{
    QHash<QString, MSLayerPtr> byID;
    for (const MSLayerPtr& layer : group.allDescendants()) {
        const QString id = layer->objectID();
        if (!id.isEmpty() && !byID.contains(id))
            byID.insert(id, layer);
    }
    return byID;
}

// The group's JSON: the instance's own values (name, frame, style, flags, export options) with the
// master's layers in place of the symbol reference, every id already derived.
YLHostJson* groupJson(const MSSymbolInstance& instance, const MSSymbolMaster& master, DerivedIDs& ids,
                      YLHostJsonAllocator& allocator)
{
    static constexpr std::string_view kInstanceOnly[] = {
        "_class", "do_objectID",       "symbolID",        "overrideValues",
        "scale",  "horizontalSpacing", "verticalSpacing", "preservesSpaceWhenHidden",
        "layers"};
    const YLHostJson* source = YLHostLayerFactory::jsonOf(instance);
    auto* group = new (allocator.Malloc(sizeof(YLHostJson))) YLHostJson(rapidjson::kObjectType);
    group->AddMember("_class", "group", allocator);
    group->AddMember("do_objectID", stringValue(ids.deriveText(QStringLiteral("group")), allocator), allocator);
    for (const auto& member : source->GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        const bool skipped =
            std::find(std::begin(kInstanceOnly), std::end(kInstanceOnly), name) != std::end(kInstanceOnly);
        if (skipped)
            continue;
        group->AddMember(YLHostJson(rapidjson::StringRef(member.name.GetString(), member.name.GetStringLength())),
                         sharedCopy(member.value, allocator, &ids), allocator);
    }
    YLHostJsonWrite::setBool(group, "hasClickThrough", false, allocator);
    if (const YLHostJson* layout = YLHostJsonRead::member(YLHostLayerFactory::jsonOf(master), "groupLayout"))
        YLHostJsonWrite::set(group, "groupLayout", sharedCopy(*layout, allocator, &ids), allocator);
    YLHostJson layers(rapidjson::kArrayType);
    if (const YLHostJson* masterLayers = YLHostJsonRead::member(YLHostLayerFactory::jsonOf(master), "layers");
        masterLayers && masterLayers->IsArray())
        layers = sharedCopy(*masterLayers, allocator, &ids);
    group->AddMember("layers", layers, allocator);
    return group;
}

// The group that takes the instance's place, not yet in any group: the master's layers at the instance's
// size with the instance's overrides and derived ids. It changes nothing of the document.
std::shared_ptr<MSLayerGroup> buildGroup(const MSSymbolInstance& instance)
{
    const std::shared_ptr<MSSymbolMaster> master = instance.symbolMaster();
    const auto& storage = YLHostLayerFactory::storageOf(instance);
    if (!master || !storage)
        return nullptr;
    YLHostJsonAllocator& allocator = storage->allocator();
    MSDocumentData* document = instance.documentData();

    YLHostLayerFactory::Context context;
    context.canvasFrames = storage->canvasFrames;
    DerivedIDs ids(instance.objectID());
    auto group = std::dynamic_pointer_cast<MSLayerGroup>(
        YLHostLayerFactory::wrap(storage, groupJson(instance, *master, ids, allocator), context));
    if (!group)
        return nullptr;

    // Overrides name the master's layers by their own ids; the copy already has the derived ones.
    const QList<Override> overrides = overridesOf(instance);
    const QHash<QString, MSLayerPtr> byID = overrides.isEmpty() ? QHash<QString, MSLayerPtr>() : layersByID(*group);
    for (const Override& override : overrides) {
        const MSLayerPtr target = byID.value(ids.deriveText(override.path.first()));
        if (!target)
            continue;
        if (override.path.size() > 1) {
            if (dynamic_cast<MSSymbolInstance*>(target.get()))
                passOverrideDown(*target, override, ids, allocator);
        } else {
            applyOverride(*target, override, document, ids, allocator);
        }
    }
    resizeChildren(*group, master->frame().rect().size(), instance.frame().rect().size());
    return group;
}

std::shared_ptr<MSLayerGroup> detachAtDepth(MSSymbolInstance& instance, bool recursively, int depth,
                                            std::shared_ptr<MSLayerGroup> group)
{
    MSLayerGroup* parent = instance.parentGroup();
    if (!parent || depth > kMaxNesting)
        return nullptr;
    if (!group)
        group = buildGroup(instance);
    if (!group)
        return nullptr;

    const int index = instance.indexInParent();
    // The caller's pointer keeps the instance alive while it leaves the group.
    const MSLayerPtr keep = instance.shared_from_this();
    parent->removeLayer(&instance);
    parent->insertLayer(group, index);

    if (recursively) {
        for (const MSLayerPtr& layer : group->allDescendants()) {
            if (auto* nested = dynamic_cast<MSSymbolInstance*>(layer.get()))
                detachAtDepth(*nested, true, depth + 1, nullptr);
        }
    }
    return group;
}

} // namespace

std::shared_ptr<MSLayerGroup> YLHostSymbolDetacher::prepare(const MSSymbolInstance& instance)
{
    const auto& storage = YLHostLayerFactory::storageOf(instance);
    if (!storage)
        return nullptr;
    YLHostThreadEdits edits(*storage);
    std::shared_ptr<MSLayerGroup> group = buildGroup(instance);
    // Read as if it stood in the instance's place (positions, page), though no group holds it yet.
    if (group)
        YLHostLayerFactory::setParent(*group, instance.parentGroup());
    return group;
}

std::shared_ptr<MSLayerGroup> YLHostSymbolDetacher::detach(MSSymbolInstance& instance, bool recursively,
                                                           std::shared_ptr<MSLayerGroup> prepared)
{
    // A prepared group is only used while it still stands for the instance: held by no group, of the
    // same storage, and made from this instance (its id derives from the instance's).
    if (prepared && ((prepared->parentGroup() && prepared->indexInParent() >= 0) ||
                     YLHostLayerFactory::storageOf(*prepared) != YLHostLayerFactory::storageOf(instance) ||
                     prepared->objectID() != derivedID(instance.objectID(), QStringLiteral("group"))))
        prepared = nullptr;
    return detachAtDepth(instance, recursively, 0, std::move(prepared));
}
