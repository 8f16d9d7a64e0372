/*
 * Reads and writes a layer's properties directly in the document's JSON, so handles onto the same
 * value see each other's changes. The setters need a storage, whose allocator supplies the memory
 * for new values, and do nothing without one. Geometry is composed by walking the parent pointers
 * up to the page, while the style functions deal with two places where a shared-style link can
 * sit: on the layer and on its style. Copying, restyling and moving build on these reads, and
 * several of them depend on reading old values before replacing them.
 */
#include "model/MSLayer.h"

#include "model/MSArtboardGroup.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"
#include "model/YLHostLayerFactory_p.h"

#include <QPolygonF>
#include <QTransform>
#include <QUuid>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

YLHostJson* jsonOf(void* json)
{
    return static_cast<YLHostJson*>(json);
}

// New ids for every object in a copied tree; symbol ids are left alone (instances refer to them).
void renewObjectIDs(YLHostJson& value, YLHostJsonAllocator& allocator)
{
    // Walks objects and arrays at any depth, so the ids of nested layers, styles and their parts
    // are renewed along with the layer's own.
    if (value.IsObject()) {
        for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
            if (member->value.IsString() && std::strcmp(member->name.GetString(), "do_objectID") == 0) {
                const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
                // Passing the allocator makes rapidjson copy the characters into the pool; without
                // it the value would point at id, which is gone after this pass of the loop.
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

// A layer's own coordinates to its parent's: turned (positive angles counter-clockwise on screen)
// and flipped about the frame's centre, then moved to the frame's origin; as the renderer draws it.
QTransform frameTransform(const QRectF& frame, double rotation, bool flipH, bool flipV)
{
    // Example: a 100 by 50 frame at (10, 20) turned 90 degrees has its centre at (50, 25). Its
    // corner (0, 0) becomes (-50, -25), turns to (-25, 50), goes back to (25, 75) and lands at
    // (35, 95), the lower left on screen.
    QTransform transform = QTransform::fromTranslate(frame.x(), frame.y());
    if (rotation != 0 || flipH || flipV) {
        const QPointF centre(frame.width() / 2, frame.height() / 2);
        QTransform about;
        // Each call on a QTransform acts before the earlier ones, so points meet these lines from
        // the bottom up: centre to the origin, flip, turn, centre back. Swapping the scale and the
        // rotation would change a layer that is both flipped and turned.
        about.translate(centre.x(), centre.y());
        about.rotate(-rotation);
        about.scale(flipH ? -1 : 1, flipV ? -1 : 1);
        about.translate(-centre.x(), -centre.y());
        // Qt applies the left factor first: the turn happens in the layer's own coordinates, then
        // the move to the frame's origin.
        transform = about * transform;
    }
    return transform;
}

// The parent's coordinates to the page's, through every ancestor below the page.
QTransform parentToCanvas(const MSLayer& layer)
{
    // Starts as the identity and multiplies each further ancestor on the right, so the nearest
    // group applies first. A layer directly on a page, or without a parent, keeps the identity;
    // the page's own frame is not applied.
    QTransform transform;
    for (const MSLayerGroup* group = layer.parentGroup(); group && !dynamic_cast<const MSPage*>(group);
         group = group->parentGroup())
        transform = transform * frameTransform(group->frame().rect(), group->rotation(), group->isFlippedHorizontal(),
                                               group->isFlippedVertical());
    return transform;
}

// The style of an older file's artboard as a host with canvas frames presents it: the stored style with
// the background colour as a solid fill below the others.
const YLHostJson* presentedArtboardStyle(YLHostDocumentStorage& storage, const YLHostJson& artboard)
{
    // Reading a style may happen on several threads at once, and this read fills a shared cache,
    // so the lookup and the building both stay under the lock.
    QMutexLocker lock(&storage.presentedMutex);
    // A reference to the cache slot, keyed by the address of the artboard's JSON: assigning to it
    // below also stores the result for the next call.
    YLHostJson*& presented = storage.presentedStyles[&artboard];
    if (presented)
        return presented;
    YLHostJsonAllocator& pool = storage.presentedPool;
    presented = new (pool.Malloc(sizeof(YLHostJson))) YLHostJson(rapidjson::kObjectType);
    if (const YLHostJson* stored = YLHostJsonRead::member(&artboard, "style"); stored && stored->IsObject())
        presented->CopyFrom(*stored, pool);
    else
        presented->AddMember("_class", "style", pool);

    YLHostJson fill(rapidjson::kObjectType);
    fill.AddMember("_class", "fill", pool);
    fill.AddMember("isEnabled", true, pool);
    fill.AddMember("fillType", 0, pool);
    YLHostJson color;
    // Precondition: backgroundColor exists, as the pointer is used without a test. style() checks
    // that it is an object before calling.
    color.CopyFrom(*YLHostJsonRead::member(&artboard, "backgroundColor"), pool);
    fill.AddMember("color", color, pool);
    YLHostJson settings(rapidjson::kObjectType);
    settings.AddMember("_class", "graphicsContextSettings", pool);
    settings.AddMember("blendMode", 0, pool);
    settings.AddMember("opacity", 1, pool);
    fill.AddMember("contextSettings", settings, pool);
    fill.AddMember("noiseIndex", 0, pool);
    fill.AddMember("noiseIntensity", 0, pool);
    fill.AddMember("patternFillType", 1, pool);
    fill.AddMember("patternTileScale", 1, pool);

    YLHostJson fills(rapidjson::kArrayType);
    // The background goes in first and the stored fills follow in their order, so [A, B] becomes
    // [background, A, B].
    fills.PushBack(fill, pool);
    if (const YLHostJson* others = YLHostJsonRead::member(presented, "fills"); others && others->IsArray()) {
        for (const YLHostJson& other : others->GetArray())
            fills.PushBack(YLHostJson(other, pool), pool);
    }
    // Replaces the array that others points into, so it must come after the loop that copies those
    // fills.
    YLHostJsonWrite::set(presented, "fills", std::move(fills), pool);
    return presented;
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
    // A layer without the key counts as visible.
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
    // A missing key must read as -1, since 0 already means union.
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
    // Points at the value inside the layer's JSON, so the writes below change it in place and keep
    // its other members, such as constrainProportions.
    auto* rect = const_cast<YLHostJson*>(YLHostJsonRead::member(jsonOf(m_json), "frame"));
    if (!rect || !rect->IsObject()) {
        YLHostJson created(rapidjson::kObjectType);
        created.AddMember("_class", "rect", allocator);
        created.AddMember("constrainProportions", false, allocator);
        YLHostJsonWrite::set(jsonOf(m_json), "frame", std::move(created), allocator);
        // The new object was moved into the layer's JSON, so the pointer has to be fetched from
        // there before the numbers are written.
        rect = const_cast<YLHostJson*>(YLHostJsonRead::member(jsonOf(m_json), "frame"));
    }
    YLHostJsonWrite::setNumber(rect, "height", frame.height(), allocator);
    YLHostJsonWrite::setNumber(rect, "width", frame.width(), allocator);
    YLHostJsonWrite::setNumber(rect, "x", frame.x(), allocator);
    YLHostJsonWrite::setNumber(rect, "y", frame.y(), allocator);
}

QRectF MSLayer::absoluteRect() const
{
    // mapRect gives the upright box around the mapped corners: a 100 by 50 frame in a group turned
    // 90 degrees yields a box 50 wide and 100 high.
    return parentToCanvas(*this).mapRect(frame().rect());
}

QPainterPath MSLayer::pathForAbsoluteRect() const
{
    const QRectF rect = frame().rect();
    QPainterPath outline;
    // The polygon starts at (0, 0), not at the frame's origin, because frameTransform() adds the
    // origin itself.
    outline.addPolygon(frameTransform(rect, rotation(), isFlippedHorizontal(), isFlippedVertical())
                           .map(QPolygonF(QRectF(QPointF(0, 0), rect.size()))));
    outline.closeSubpath();
    return parentToCanvas(*this).map(outline);
}

double MSLayer::absoluteRotation() const
{
    // A plain sum, not brought back into one turn: a layer at 300 degrees in a group at 90 gives
    // 390. Flips do not enter into it.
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
    // The search begins at the parent, so an artboard asked for its own parentArtboard() gets the
    // one around it or nullptr, not itself.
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
    // The layer's own key wins; the link on the style counts only when that key is missing or
    // empty.
    const QString id = json()["sharedStyleID"].toString();
    return id.isEmpty() ? json()["style"]["sharedObjectID"].toString() : id;
}

MSStyle MSLayer::style() const
{
    if (!isKindOfClass(u"MSStyledLayer"_s))
        return {};
    const YLHostJsonView style = json()["style"];
    // A host with canvas frames gives an older file's artboard its background colour as a frame's fill.
    if (m_storage && m_storage->canvasFrames && fileClass() == QLatin1String("artboard") &&
        json()["hasBackgroundColor"].toBool(false) && json()["backgroundColor"].isObject())
        return MSStyle(m_storage, presentedArtboardStyle(*m_storage, *jsonOf(m_json)));
    // The handle points into the layer's JSON and is no copy, unlike the artboard case above,
    // which points at the separately built style.
    return style.isObject() ? MSStyle(m_storage, style.raw()) : MSStyle();
}

void MSLayer::setStyle(const MSStyle& style)
{
    const auto* source = static_cast<const YLHostJson*>(style.json().raw());
    if (!m_storage || !m_json || !source || !source->IsObject() || !isKindOfClass(u"MSStyledLayer"_s))
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    // Copied into this document's pool before anything is replaced, so the source may belong to
    // another document or be this layer's present style.
    YLHostJson value = YLHostJsonWrite::deepCopy(*source, allocator);
    // A new id keeps the copy from sharing one with its source.
    YLHostJsonWrite::setString(&value, "do_objectID", MSDocumentData::generateObjectID(), allocator);
    // The source's link must not come along: when the source follows A and this layer's style
    // carries a link to B, the result carries B.
    value.RemoveMember("sharedObjectID");
    // Older files keep the shared-style link on the style itself.
    const QString link = json()["style"]["sharedObjectID"].toString();
    if (!link.isEmpty())
        YLHostJsonWrite::setString(&value, "sharedObjectID", link, allocator);
    // Overwrites the old style, so the link had to be read from it before this point.
    YLHostJsonWrite::set(jsonOf(m_json), "style", std::move(value), allocator);
    // The class check makes the downcast valid, as it matches only a text layer itself. The call
    // comes after the new style is in place.
    if (isMemberOfClass(u"MSTextLayer"_s))
        static_cast<MSTextLayer*>(this)->applyTextStyleToText();
}

MSLayerPtr MSLayer::duplicate(bool freshObjectIDs) const
{
    if (!m_storage || !m_json)
        return nullptr;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    // The copy lives in the document's pool, as every value does until the document closes.
    auto* copy = new (allocator.Malloc(sizeof(YLHostJson))) YLHostJson();
    // A deep copy, so later changes to the duplicate leave the original's JSON alone.
    copy->CopyFrom(*jsonOf(m_json), allocator);
    if (freshObjectIDs)
        renewObjectIDs(*copy, allocator);
    YLHostLayerFactory::Context context;
    context.canvasFrames = m_storage->canvasFrames;
    return YLHostLayerFactory::wrap(m_storage, copy, context);
}

namespace {

// Equal as the user sees a style: object ids, the link to a shared style and a shape's winding rule (a
// property of its path, kept in the style) do not count, and numbers compare by value (1 and 1.0 alike).
bool sameStyleValue(const YLHostJson& left, const YLHostJson& right)
{
    if (left.IsNumber() && right.IsNumber())
        return left.GetDouble() == right.GetDouble();
    if (left.GetType() != right.GetType())
        return false;
    if (left.IsObject()) {
        const auto ignored = [](const YLHostJson& name) {
            return std::strcmp(name.GetString(), "do_objectID") == 0 ||
                   std::strcmp(name.GetString(), "sharedObjectID") == 0 ||
                   std::strcmp(name.GetString(), "windingRule") == 0;
        };
        // Member order does not matter. Every counted left member must have an equal on the right;
        // equal counts then rule out extra members there. For {a} against {a, b} the loop passes,
        // but 1 against 2 gives false.
        rapidjson::SizeType leftCount = 0;
        for (auto member = left.MemberBegin(); member != left.MemberEnd(); ++member) {
            if (ignored(member->name))
                continue;
            ++leftCount;
            const auto other = right.FindMember(member->name);
            if (other == right.MemberEnd() || !sameStyleValue(member->value, other->value))
                return false;
        }
        rapidjson::SizeType rightCount = 0;
        for (auto member = right.MemberBegin(); member != right.MemberEnd(); ++member) {
            if (!ignored(member->name))
                ++rightCount;
        }
        return leftCount == rightCount;
    }
    if (left.IsArray()) {
        if (left.Size() != right.Size())
            return false;
        // In arrays the order does count: the same fills in another order are a different style.
        for (rapidjson::SizeType i = 0; i < left.Size(); ++i) {
            if (!sameStyleValue(left[i], right[i]))
                return false;
        }
        return true;
    }
    return left == right;
}

} // namespace

void MSLayer::setSharedStyleID(const QString& sharedStyleID)
{
    if (!m_storage || !m_json)
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    YLHostJsonWrite::setString(jsonOf(m_json), "sharedStyleID", sharedStyleID, allocator);
    // Older files keep the link on the style; keep both in step.
    auto* style = const_cast<YLHostJson*>(YLHostJsonRead::member(jsonOf(m_json), "style"));
    // Unlinking needs this too: sharedStyleID() turns to the style's key when the layer's is
    // empty, so an old link left there would still be followed. The key is updated only where it
    // exists, not added.
    if (style && style->IsObject() && style->HasMember("sharedObjectID"))
        YLHostJsonWrite::setString(style, "sharedObjectID", sharedStyleID, allocator);
}

std::optional<MSSharedStyle> MSLayer::sharedStyle() const
{
    const MSDocumentData* data = documentData();
    const QString id = sharedStyleID();
    if (!data || id.isEmpty())
        return std::nullopt;
    // Text styles and layer styles are looked up separately, so an id from the other kind is not
    // searched for here.
    return isMemberOfClass(u"MSTextLayer"_s) ? data->textStyleWithID(id) : data->layerStyleWithID(id);
}

bool MSLayer::isSharedStyleOutOfSync() const
{
    const std::optional<MSSharedStyle> shared = sharedStyle();
    const MSStyle own = style();
    // Having nothing to compare counts as in sync, including a link whose shared style is missing.
    if (!shared || !own.isValid())
        return false;
    const auto* sharedValue = static_cast<const YLHostJson*>(shared->value().json().raw());
    const auto* ownValue = static_cast<const YLHostJson*>(own.json().raw());
    if (!sharedValue || !ownValue)
        return false;
    return !sameStyleValue(*ownValue, *sharedValue);
}

MSSharedStyle MSLayer::createSharedStyleWithName(const QString& name)
{
    MSDocumentData* data = documentData();
    const MSStyle own = style();
    if (!data || !own.isValid())
        return {};
    const MSSharedStyle shared = data->addSharedStyleOfType(name, own, QString(), isMemberOfClass(u"MSTextLayer"_s));
    // The layer is linked only after the document returns a valid style; otherwise its present
    // link stays.
    if (shared.isValid())
        setSharedStyleID(shared.objectID());
    return shared;
}

void MSLayer::setObjectID(const QString& objectID)
{
    if (!m_storage || !m_json)
        return;
    if (objectID.isEmpty())
        jsonOf(m_json)->RemoveMember("do_objectID");
    else
        YLHostJsonWrite::setString(jsonOf(m_json), "do_objectID", objectID, m_storage->allocator());
    // Comes after the JSON is changed, so that anything the document reads again afterwards finds
    // the new id.
    if (MSDocumentData* data = documentData())
        data->invalidateIndexes(false);
}

bool MSLayer::moveToLayer(MSLayerGroup* group, const MSLayer* beforeLayer)
{
    if (!group || !m_storage)
        return false;
    // Starts at the target group itself, so both moving a layer into itself and moving it into a
    // descendant are refused before anything changes.
    for (const MSLayer* ancestor = group; ancestor; ancestor = ancestor->parentGroup()) {
        if (ancestor == this)
            return false;
    }
    // Where the layer's origin lies on the canvas, then in the new group's coordinates.
    const QRectF old = frame().rect();
    // Must be worked out while the layer still has its old parent, whose transforms it needs.
    const QPointF canvasOrigin = parentToCanvas(*this).map(old.topLeft());
    QTransform groupToCanvas;
    if (!dynamic_cast<const MSPage*>(group))
        groupToCanvas = frameTransform(group->frame().rect(), group->rotation(), group->isFlippedHorizontal(),
                                       group->isFlippedVertical()) *
                        parentToCanvas(*group);
    // Example without turns: a layer at (5, 5) in a group at (100, 100) lies at (105, 105) on the
    // canvas; in a group at (30, 40) it gets the origin (75, 65).
    const QPointF origin = groupToCanvas.inverted().map(canvasOrigin);

    // Holds the layer through the move, since its old group may have the last other pointer to it.
    MSLayerPtr self = shared_from_this();
    // The default is on top, also when beforeLayer belongs to another group. Moving A before C in
    // [A, B, C] starts with index 2, drops to 1 because A leaves first, and gives [B, A, C].
    int index = group->count();
    if (beforeLayer && beforeLayer->parentGroup() == group)
        index = group->indexOfLayer(beforeLayer);
    // Leaving the same group first shifts the index of layers above it.
    if (m_parent == group && indexInParent() < index)
        --index;
    if (m_parent)
        m_parent->removeLayer(this);
    if (!group->insertLayer(self, index))
        return false;
    // Only the origin is converted; the size, rotation and flips stay as stored.
    setFrame(QRectF(origin, old.size()));
    return true;
}
