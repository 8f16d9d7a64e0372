/*
 * Keeps a group's child layer objects in step with the "layers" array of its JSON. Inserting or
 * removing a layer edits both, then gives the children the new addresses of their JSON values,
 * because array edits move those values. insertLayer first takes the layer out of its old group
 * through removeLayer, which parks the JSON outside the array, so the insert can move that same
 * value in. Both finish by telling the document that its indexes are stale. The queries further
 * down read behaviour, clipping and layout from the JSON.
 */
#include "model/MSLayerGroup.h"

#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostLayerFactory_p.h"

#include <algorithm>
#include <new>

namespace {

// With an allocator, a missing or non-array "layers" is replaced by an empty array. With null the
// JSON is left as it is, and the caller must handle a null result.
YLHostJson* layersArray(void* groupJson, YLHostJsonAllocator* allocator)
{
    auto* group = static_cast<YLHostJson*>(groupJson);
    auto* layers = const_cast<YLHostJson*>(YLHostJsonRead::member(group, "layers"));
    if (layers && layers->IsArray())
        return layers;
    if (!allocator)
        return nullptr;
    YLHostJsonWrite::set(group, "layers", YLHostJson(rapidjson::kArrayType), *allocator);
    return const_cast<YLHostJson*>(YLHostJsonRead::member(group, "layers"));
}

// Where the n-th layer object sits in the array (the array may hold other values the model skips).
rapidjson::SizeType arrayPosition(const YLHostJson& array, int childIndex)
{
    // For [object, null, object], child 1 is at position 2, since the null does not raise seen.
    // Child 2 does not exist there and gives 3, the size, which insertLayer takes as the end and
    // removeLayer as not found.
    int seen = 0;
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        if (!array[i].IsObject())
            continue;
        if (seen++ == childIndex)
            return i;
    }
    return array.Size();
}

// Whether moving the layer changes which symbol masters the document holds.
bool holdsSymbolMaster(const MSLayer& layer)
{
    if (dynamic_cast<const MSSymbolMaster*>(&layer))
        return true;
    const auto* group = dynamic_cast<const MSLayerGroup*>(&layer);
    if (!group)
        return false;
    // A plain group counts too when a master sits at any depth below it.
    const QList<MSLayerPtr> descendants = group->allDescendants();
    return std::any_of(descendants.begin(), descendants.end(),
                       [](const MSLayerPtr& child) { return dynamic_cast<const MSSymbolMaster*>(child.get()); });
}

} // namespace

MSLayerGroup::~MSLayerGroup()
{
    // Children that someone still holds no longer have a parent.
    for (const MSLayerPtr& child : m_layers)
        YLHostLayerFactory::setParent(*child, nullptr);
}

QList<MSLayerPtr> MSLayerGroup::layers() const
{
    return QList<MSLayerPtr>(m_layers.begin(), m_layers.end());
}

MSLayerPtr MSLayerGroup::layerAtIndex(int index) const
{
    return index >= 0 && size_t(index) < m_layers.size() ? m_layers[size_t(index)] : nullptr;
}

int MSLayerGroup::indexOfLayer(const MSLayer* layer) const
{
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (m_layers[i].get() == layer)
            return int(i);
    }
    return -1;
}

void MSLayerGroup::relinkChildren()
{
    // Children pair with the object elements in order, so both lists must already agree when this
    // runs. Deeper layers need no new address: moving a rapidjson value leaves the elements of its
    // own arrays where they are.
    YLHostJson* array = layersArray(mutableJson(), nullptr);
    size_t next = 0;
    if (array) {
        for (YLHostJson& element : array->GetArray()) {
            if (element.IsObject() && next < m_layers.size())
                YLHostModelAccess::set(*m_layers[next++], m_storage, &element);
        }
    }
}

MSLayerPtr MSLayerGroup::insertLayer(const MSLayerPtr& layer, int index)
{
    if (!layer || !m_storage)
        return nullptr;
    // A group cannot go inside itself.
    for (const MSLayer* ancestor = this; ancestor; ancestor = ancestor->parentGroup()) {
        if (ancestor == layer.get())
            return nullptr;
    }
    // Done only after the ancestor check, so an insert refused there leaves the layer in its old
    // group.
    if (layer->parentGroup())
        layer->parentGroup()->removeLayer(layer.get());

    YLHostJsonAllocator& allocator = m_storage->allocator();
    // Read after removeLayer, which may have given the layer a new JSON value.
    auto* source = YLHostLayerFactory::jsonOf(*layer);
    if (YLHostLayerFactory::storageOf(*layer) != m_storage) {
        // From another document: copy its JSON into this one.
        auto* copy = new (allocator.Malloc(sizeof(YLHostJson))) YLHostJson();
        copy->CopyFrom(*source, allocator);
        YLHostLayerFactory::rebind(*layer, m_storage, copy);
        source = copy;
    }

    YLHostJson* array = layersArray(mutableJson(), &allocator);
    // Clamped after the removal: a group of 3 that adds one of its own layers again passes 3, has
    // 2 left and inserts at 2, the top.
    index = std::clamp(index, 0, count());
    const rapidjson::SizeType position = arrayPosition(*array, index);
    array->PushBack(*source, allocator); // moves the value; the old place is left null
    // Walks the new value down from the end, keeping the others in order: for position 1, [a, b,
    // c, new] becomes [a, b, new, c] and then [a, new, b, c].
    for (rapidjson::SizeType i = array->Size() - 1; i > position; --i)
        (*array)[i].Swap((*array)[i - 1]);

    m_layers.insert(m_layers.begin() + index, layer);
    YLHostLayerFactory::setParent(*layer, this);
    relinkChildren();
    if (MSDocumentData* data = documentData())
        data->invalidateIndexes(holdsSymbolMaster(*layer));
    return layer;
}

QList<MSLayerPtr> MSLayerGroup::addLayers(const QList<MSLayerPtr>& layers)
{
    QList<MSLayerPtr> added;
    for (const MSLayerPtr& layer : layers) {
        // A refused layer is left out, so the result can be shorter than the input.
        if (MSLayerPtr inserted = addLayer(layer))
            added.append(inserted);
    }
    return added;
}

bool MSLayerGroup::removeLayer(const MSLayer* layer)
{
    const int index = indexOfLayer(layer);
    if (index < 0 || !m_storage)
        return false;
    // Keeps the layer alive through the erase below, which may drop the last other reference to
    // it.
    MSLayerPtr removed = m_layers[size_t(index)];
    YLHostJson* array = layersArray(mutableJson(), nullptr);
    if (array) {
        // Has to come before the erase from m_layers, while the index still fits both lists.
        const rapidjson::SizeType position = arrayPosition(*array, index);
        if (position < array->Size()) {
            // The removed layer keeps its JSON in the document's pool, ready to be inserted again.
            YLHostJsonAllocator& allocator = m_storage->allocator();
            auto* kept = new (allocator.Malloc(sizeof(YLHostJson))) YLHostJson();
            *kept = (*array)[position];
            array->Erase(array->Begin() + position);
            YLHostModelAccess::set(*removed, m_storage, kept);
        }
    }
    m_layers.erase(m_layers.begin() + index);
    YLHostLayerFactory::setParent(*removed, nullptr);
    relinkChildren();
    if (MSDocumentData* data = documentData())
        data->invalidateIndexes(holdsSymbolMaster(*removed));
    return true;
}

int MSLayerGroup::groupBehavior() const
{
    return int(json()["groupBehavior"].toInteger(0));
}

bool MSLayerGroup::isCanvasFrame() const
{
    if (m_fromArtboardFile)
        return true;
    // Frames and graphics count only directly under a page: behaviour 1 inside another frame gives
    // false.
    const int behavior = groupBehavior();
    return (behavior == 1 || behavior == 2) && dynamic_cast<const MSPage*>(parentGroup()) != nullptr;
}

bool MSLayerGroup::clipsContents() const
{
    if (m_fromArtboardFile)
        return true;
    // 2025 containers: 0 default (frames clip, groups do not), 1 clip, 2 never.
    const int clipping = int(json()["clippingBehavior"].toInteger(0));
    if (clipping == 1)
        return true;
    if (clipping == 2)
        return false;
    // Without an explicit 1 or 2, only behaviour 1 clips, so a graphic (2) does not.
    return groupBehavior() == 1;
}

bool MSLayerGroup::hasClickThrough() const
{
    return json()["hasClickThrough"].toBool(false);
}

bool MSLayerGroup::shouldGrowSizeOfGroupForInferredLayout() const
{
    return json()["groupLayout"].fileClass() == QLatin1String("MSImmutableInferredGroupLayout");
}

QList<MSLayerPtr> MSLayerGroup::allDescendants() const
{
    QList<MSLayerPtr> result;
    // Depth first without recursion: a stack of (group, next child).
    std::vector<std::pair<const MSLayerGroup*, size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        auto& [group, next] = stack.back();
        if (next >= group->m_layers.size()) {
            stack.pop_back();
            continue;
        }
        // next goes up before the push, because emplace_back can move the stack's storage and
        // leave the group and next references dangling. With A holding B, and C beside A, the
        // order is A, B, C.
        const MSLayerPtr& child = group->m_layers[next++];
        result.append(child);
        if (auto* childGroup = dynamic_cast<const MSLayerGroup*>(child.get()))
            stack.emplace_back(childGroup, 0);
    }
    return result;
}

std::shared_ptr<MSLayerGroup> MSLayerGroup::groupWithFrame(MSDocumentData& document, const QRectF& frame)
{
    return std::dynamic_pointer_cast<MSLayerGroup>(
        YLHostLayerFactory::create(document, "group", QStringLiteral("Group"), frame));
}
