#include "model/MSLayer.h"

#include "model/MSArtboardGroup.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostLayerFactory_p.h"

#include <QUuid>

#include <cstring>

namespace {

YLHostJson* jsonOf(void* json)
{
    return static_cast<YLHostJson*>(json);
}

// New ids for every object in a copied tree; symbol ids are left alone (instances refer to them).
void renewObjectIDs(YLHostJson& value, YLHostJsonAllocator& allocator)
{
    if (value.IsObject()) {
        for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
            if (member->value.IsString() && std::strcmp(member->name.GetString(), "do_objectID") == 0) {
                const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
                member->value.SetString(id.constData(), rapidjson::SizeType(id.size()), allocator);
            } else {
                renewObjectIDs(member->value, allocator);
            }
        }
    } else if (value.IsArray()) {
        for (YLHostJson& element : value.GetArray())
            renewObjectIDs(element, allocator);
    }
}

} // namespace

MSLayer::MSLayer(const std::shared_ptr<YLHostDocumentStorage>& storage, void* json) : MSModelObject(storage, json) {}

MSLayer::~MSLayer() = default;

QString MSLayer::name() const
{
    return json()["name"].toString();
}

void MSLayer::setName(const QString& name)
{
    if (m_storage)
        YLHostJsonWrite::setString(jsonOf(m_json), "name", name, m_storage->allocator());
}

bool MSLayer::isVisible() const
{
    return json()["isVisible"].toBool(true);
}

void MSLayer::setIsVisible(bool visible)
{
    if (m_storage)
        YLHostJsonWrite::setBool(jsonOf(m_json), "isVisible", visible, m_storage->allocator());
}

bool MSLayer::isLocked() const
{
    return json()["isLocked"].toBool(false);
}

bool MSLayer::hasClippingMask() const
{
    return json()["hasClippingMask"].toBool(false);
}

void MSLayer::setHasClippingMask(bool mask)
{
    if (m_storage)
        YLHostJsonWrite::setBool(jsonOf(m_json), "hasClippingMask", mask, m_storage->allocator());
}

int MSLayer::clippingMaskMode() const
{
    return int(json()["clippingMaskMode"].toInteger(0));
}

bool MSLayer::shouldBreakMaskChain() const
{
    return json()["shouldBreakMaskChain"].toBool(false);
}

void MSLayer::setShouldBreakMaskChain(bool breaks)
{
    if (m_storage)
        YLHostJsonWrite::setBool(jsonOf(m_json), "shouldBreakMaskChain", breaks, m_storage->allocator());
}

int MSLayer::booleanOperation() const
{
    return int(json()["booleanOperation"].toInteger(-1));
}

double MSLayer::rotation() const
{
    return json()["rotation"].toDouble(0);
}

bool MSLayer::isFlippedHorizontal() const
{
    return json()["isFlippedHorizontal"].toBool(false);
}

bool MSLayer::isFlippedVertical() const
{
    return json()["isFlippedVertical"].toBool(false);
}

int MSLayer::resizingConstraint() const
{
    return int(json()["resizingConstraint"].toInteger(63));
}

MSRect MSLayer::frame() const
{
    const YLHostJsonView rect = json()["frame"];
    return MSRect(rect["x"].toDouble(), rect["y"].toDouble(), rect["width"].toDouble(), rect["height"].toDouble());
}

void MSLayer::setFrame(const QRectF& frame)
{
    if (!m_storage)
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    auto* rect = const_cast<YLHostJson*>(YLHostJsonRead::member(jsonOf(m_json), "frame"));
    if (!rect || !rect->IsObject()) {
        YLHostJson created(rapidjson::kObjectType);
        created.AddMember("_class", "rect", allocator);
        created.AddMember("constrainProportions", false, allocator);
        YLHostJsonWrite::set(jsonOf(m_json), "frame", std::move(created), allocator);
        rect = const_cast<YLHostJson*>(YLHostJsonRead::member(jsonOf(m_json), "frame"));
    }
    YLHostJsonWrite::setNumber(rect, "height", frame.height(), allocator);
    YLHostJsonWrite::setNumber(rect, "width", frame.width(), allocator);
    YLHostJsonWrite::setNumber(rect, "x", frame.x(), allocator);
    YLHostJsonWrite::setNumber(rect, "y", frame.y(), allocator);
}

QRectF MSLayer::absoluteRect() const
{
    QRectF rect = frame().rect();
    for (const MSLayerGroup* group = m_parent; group && !dynamic_cast<const MSPage*>(group);
         group = group->parentGroup()) {
        const MSRect frame = group->frame();
        rect.translate(frame.x(), frame.y());
    }
    return rect;
}

double MSLayer::absoluteRotation() const
{
    double total = rotation();
    for (const MSLayerGroup* group = m_parent; group; group = group->parentGroup())
        total += group->rotation();
    return total;
}

int MSLayer::indexInParent() const
{
    return m_parent ? m_parent->indexOfLayer(this) : -1;
}

MSPage* MSLayer::parentPage() const
{
    for (MSLayerGroup* group = m_parent; group; group = group->parentGroup()) {
        if (auto* page = dynamic_cast<MSPage*>(group))
            return page;
    }
    return nullptr;
}

MSLayerGroup* MSLayer::parentArtboard() const
{
    for (MSLayerGroup* group = m_parent; group; group = group->parentGroup()) {
        if (dynamic_cast<MSArtboardGroup*>(group) || group->isCanvasFrame())
            return group;
    }
    return nullptr;
}

MSSymbolMaster* MSLayer::parentSymbolMaster() const
{
    for (MSLayerGroup* group = m_parent; group; group = group->parentGroup()) {
        if (auto* master = dynamic_cast<MSSymbolMaster*>(group))
            return master;
    }
    return nullptr;
}

MSDocumentData* MSLayer::documentData() const
{
    return m_storage ? m_storage->documentData : nullptr;
}

bool MSLayer::removeFromParent()
{
    return m_parent && m_parent->removeLayer(this);
}

std::optional<MSFlowConnection> MSLayer::flow() const
{
    const YLHostJsonView flow = json()["flow"];
    if (!flow.isObject())
        return std::nullopt;
    return MSFlowConnection(flow);
}

QString MSLayer::sharedStyleID() const
{
    const QString id = json()["sharedStyleID"].toString();
    return id.isEmpty() ? json()["style"]["sharedObjectID"].toString() : id;
}

MSStyle MSLayer::style() const
{
    if (!isKindOfClass(QStringLiteral("MSStyledLayer")))
        return {};
    const YLHostJsonView style = json()["style"];
    return style.isObject() ? MSStyle(m_storage, style.raw()) : MSStyle();
}

MSLayerPtr MSLayer::duplicate(bool freshObjectIDs) const
{
    if (!m_storage || !m_json)
        return nullptr;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    // The copy lives in the document's pool, as every value does until the document closes.
    auto* copy = new (allocator.Malloc(sizeof(YLHostJson))) YLHostJson();
    copy->CopyFrom(*jsonOf(m_json), allocator);
    if (freshObjectIDs)
        renewObjectIDs(*copy, allocator);
    YLHostLayerFactory::Context context;
    context.canvasFrames = m_storage->canvasFrames;
    return YLHostLayerFactory::wrap(m_storage, copy, context);
}
