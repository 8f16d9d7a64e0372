/*
 * Builds the tree of layer objects that sits on top of a document's JSON. wrap() chooses a C++
 * class from "_class" and recurses through "layers", rebind() points an existing tree at another
 * JSON tree of the same shape, and create() writes the JSON for a new layer and sends it through
 * wrap(). Layers refer to their JSON node by pointer, so the node must stay in place while they
 * use it. Each group's list of layers follows the order of the objects in its JSON array, and
 * rebind() depends on that.
 */
#include "model/YLHostLayerFactory_p.h"

#include "model/MSArtboardGroup.h"
#include "model/MSDocumentData.h"
#include "model/MSBitmapLayer.h"
#include "model/MSHotspotLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSOvalShape.h"
#include "model/MSPage.h"
#include "model/MSPolygonShape.h"
#include "model/MSRectangleShape.h"
#include "model/MSShapeGroup.h"
#include "model/MSShapePathLayer.h"
#include "model/MSSliceLayer.h"
#include "model/MSStarShape.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"
#include "model/MSTriangleShape.h"

#include <cstring>

namespace {

// An opaque layer for file classes this host does not know.
class YLHostOpaqueLayer final : public MSLayer
{
public:
    // Adds nothing to MSLayer. It gives an unknown object a place among its siblings, so that
    // positions still match the JSON.
    YLHostOpaqueLayer(const std::shared_ptr<YLHostDocumentStorage>& storage, void* json) : MSLayer(storage, json) {}
};

// An exact, case-sensitive match. A missing or non-string class matches nothing and so ends in the
// opaque branch of wrap().
bool classIs(const YLHostJson* fileClass, const char* name)
{
    return fileClass && fileClass->IsString() && std::strcmp(fileClass->GetString(), name) == 0;
}

} // namespace

// The result is never null. Its parent is left for the caller to set, as the recursion does for
// children. One context is passed through the whole recursion, so its counts and class names cover
// the entire subtree.
MSLayerPtr YLHostLayerFactory::wrap(const std::shared_ptr<YLHostDocumentStorage>& storage, YLHostJson* json,
                                    Context& context)
{
    const YLHostJson* fileClass = YLHostJsonRead::member(json, "_class");
    MSLayerPtr layer;
    MSLayerGroup* group = nullptr;
    // Keeps two pointers to the same object: layer owns it, and group gives typed access for
    // adding the children below. A class created without this helper gets no children, even if its
    // JSON has "layers".
    auto makeGroup = [&](auto* created) {
        group = created;
        layer.reset(created);
    };
    if (classIs(fileClass, "group"))
        makeGroup(new MSLayerGroup(storage, json));
    else if (classIs(fileClass, "artboard")) {
        // With canvasFrames set, an artboard becomes a plain group carrying a mark of where it
        // came from. The JSON still says "artboard", and symbol masters are not affected by the
        // switch.
        if (context.canvasFrames) {
            auto* frame = new MSLayerGroup(storage, json);
            frame->m_fromArtboardFile = true;
            makeGroup(frame);
        } else {
            makeGroup(new MSArtboardGroup(storage, json));
        }
    } else if (classIs(fileClass, "symbolMaster"))
        makeGroup(new MSSymbolMaster(storage, json));
    else if (classIs(fileClass, "page"))
        makeGroup(new MSPage(storage, json));
    else if (classIs(fileClass, "shapeGroup"))
        makeGroup(new MSShapeGroup(storage, json));
    else if (classIs(fileClass, "shapePath"))
        layer.reset(new MSShapePathLayer(storage, json));
    else if (classIs(fileClass, "rectangle"))
        layer.reset(new MSRectangleShape(storage, json));
    else if (classIs(fileClass, "oval"))
        layer.reset(new MSOvalShape(storage, json));
    else if (classIs(fileClass, "triangle"))
        layer.reset(new MSTriangleShape(storage, json));
    else if (classIs(fileClass, "star"))
        layer.reset(new MSStarShape(storage, json));
    else if (classIs(fileClass, "polygon"))
        layer.reset(new MSPolygonShape(storage, json));
    else if (classIs(fileClass, "text")) {
        // The typed pointer is needed for the check, but layer takes ownership first.
        auto* text = new MSTextLayer(storage, json);
        layer.reset(text);
        if (text->isTextUnreadable())
            ++context.unreadableTexts;
    } else if (classIs(fileClass, "bitmap"))
        layer.reset(new MSBitmapLayer(storage, json));
    else if (classIs(fileClass, "symbolInstance"))
        layer.reset(new MSSymbolInstance(storage, json));
    else if (classIs(fileClass, "slice"))
        layer.reset(new MSSliceLayer(storage, json));
    else if (classIs(fileClass, "MSImmutableHotspotLayer"))
        layer.reset(new MSHotspotLayer(storage, json));
    else {
        // A layer without a string "_class" is recorded under an empty name.
        context.unknownClasses.insert(YLHostJsonRead::toString(fileClass));
        layer.reset(new YLHostOpaqueLayer(storage, json));
    }

    if (group) {
        // member() hands out const pointers; the cast is valid because json itself was passed as
        // mutable.
        auto* children = const_cast<YLHostJson*>(YLHostJsonRead::member(json, "layers"));
        if (children && children->IsArray()) {
            group->m_layers.reserve(children->Size());
            for (YLHostJson& child : children->GetArray()) {
                // Entries that are not objects get no layer. For [object, 7, object] the group
                // holds two layers, and its layer 1 belongs to JSON element 2. rebind() has to
                // skip by the same rule.
                if (!child.IsObject())
                    continue;
                MSLayerPtr wrapped = wrap(storage, &child, context);
                // Set before the move, which leaves wrapped empty.
                wrapped->m_parent = group;
                group->m_layers.push_back(std::move(wrapped));
            }
        }
    }
    return layer;
}

// Keeps the layer objects themselves, so pointers to them stay good while their data moves to
// another tree, such as a deep copy. The new JSON must list the same layers in the same order:
// pairing is by position, and neither class nor ID is compared.
void YLHostLayerFactory::rebind(MSLayer& layer, const std::shared_ptr<YLHostDocumentStorage>& storage, YLHostJson* json)
{
    YLHostModelAccess::set(layer, storage, json);
    auto* group = dynamic_cast<MSLayerGroup*>(&layer);
    if (!group)
        return;
    auto* children = const_cast<YLHostJson*>(YLHostJsonRead::member(json, "layers"));
    // Counts layers, not JSON elements, so it advances only when an object is paired.
    size_t next = 0;
    if (children && children->IsArray()) {
        for (YLHostJson& child : children->GetArray()) {
            // The size test keeps next inside the list when the JSON has more objects than the
            // group has layers.
            if (!child.IsObject() || next >= group->m_layers.size())
                continue;
            rebind(*group->m_layers[next++], storage, &child);
        }
    }
}

// Copy the shared pointer if the storage must outlive the object or a later rebind().
const std::shared_ptr<YLHostDocumentStorage>& YLHostLayerFactory::storageOf(const MSModelObject& object)
{
    return YLHostModelAccess::storage(object);
}

YLHostJson* YLHostLayerFactory::jsonOf(const MSModelObject& object)
{
    return YLHostModelAccess::json(object);
}

// Changes the child's side only. The lists of the old and new parent have to be updated through
// childrenOf().
void YLHostLayerFactory::setParent(MSLayer& layer, MSLayerGroup* parent)
{
    layer.m_parent = parent;
}

// The list is open to change, but editing it touches neither the children's parent nor the JSON
// "layers" array. Keep all three in step, or the next rebind() pairs layers with the wrong nodes.
std::vector<MSLayerPtr>& YLHostLayerFactory::childrenOf(MSLayerGroup& group)
{
    return group.m_layers;
}

namespace {

// The allocator makes rapidjson copy the bytes; without it the value would point into utf8, which
// dies on return.
YLHostJson text(const QString& value, YLHostJsonAllocator& allocator)
{
    const QByteArray utf8 = value.toUtf8();
    return YLHostJson(utf8.constData(), rapidjson::SizeType(utf8.size()), allocator);
}

// A corner with straight sides: both curve ends lie on the point itself and both curve flags are
// off.
YLHostJson curvePoint(const char* point, YLHostJsonAllocator& allocator)
{
    YLHostJson json(rapidjson::kObjectType);
    json.AddMember("_class", "curvePoint", allocator);
    json.AddMember("cornerRadius", 0, allocator);
    // Literals such as the keys are stored by reference, but point is a plain pointer, so each use
    // is copied into the allocator.
    json.AddMember("curveFrom", YLHostJson(point, allocator), allocator);
    json.AddMember("curveMode", 1, allocator);
    json.AddMember("curveTo", YLHostJson(point, allocator), allocator);
    json.AddMember("hasCurveFrom", false, allocator);
    json.AddMember("hasCurveTo", false, allocator);
    json.AddMember("point", YLHostJson(point, allocator), allocator);
    return json;
}

} // namespace

// Builds the keys shared by all layers first, then those of the given class; a class without a
// branch below gets the shared ones alone. The new layer belongs to no group yet: adding it to a
// parent's list and to the parent's "layers" array is up to the caller.
MSLayerPtr YLHostLayerFactory::create(MSDocumentData& document, const char* fileClass, const QString& name,
                                      const QRectF& frame)
{
    const std::shared_ptr<YLHostDocumentStorage>& storage = YLHostModelAccess::storage(document);
    // Without storage there is no allocator to build in, so callers must be ready for null.
    if (!storage)
        return nullptr;
    YLHostJsonAllocator& allocator = storage->allocator();
    // A slice is the one class written without a "style".
    const bool styled = std::strcmp(fileClass, "slice") != 0;
    // Built in the allocator's memory and not on the stack, because the layer goes on pointing at
    // this node after the function returns.
    auto* json = new (allocator.Malloc(sizeof(YLHostJson))) YLHostJson(rapidjson::kObjectType);
    // Copied, since the caller's string need not outlive this call.
    json->AddMember("_class", YLHostJson(fileClass, allocator), allocator);
    json->AddMember("do_objectID", text(MSDocumentData::generateObjectID(), allocator), allocator);
    json->AddMember("booleanOperation", -1, allocator);
    YLHostJson exportOptions(rapidjson::kObjectType);
    exportOptions.AddMember("_class", "exportOptions", allocator);
    exportOptions.AddMember("exportFormats", YLHostJson(rapidjson::kArrayType), allocator);
    exportOptions.AddMember("includedLayerIds", YLHostJson(rapidjson::kArrayType), allocator);
    exportOptions.AddMember("layerOptions", 0, allocator);
    exportOptions.AddMember("shouldTrim", false, allocator);
    // AddMember moves the value and leaves exportOptions null, so its members must be added before
    // this line. The same holds for each nested object below.
    json->AddMember("exportOptions", exportOptions, allocator);
    // Position and size are not written here; setFrame() receives them once the layer exists.
    YLHostJson rect(rapidjson::kObjectType);
    rect.AddMember("_class", "rect", allocator);
    rect.AddMember("constrainProportions", false, allocator);
    json->AddMember("frame", rect, allocator);
    json->AddMember("isFixedToViewport", false, allocator);
    json->AddMember("isFlippedHorizontal", false, allocator);
    json->AddMember("isFlippedVertical", false, allocator);
    json->AddMember("isLocked", false, allocator);
    json->AddMember("isVisible", true, allocator);
    json->AddMember("layerListExpandedType", 0, allocator);
    json->AddMember("name", text(name, allocator), allocator);
    json->AddMember("nameIsFixed", false, allocator);
    json->AddMember("resizingConstraint", 63, allocator);
    json->AddMember("resizingType", 0, allocator);
    json->AddMember("rotation", 0, allocator);
    json->AddMember("shouldBreakMaskChain", false, allocator);
    if (styled) {
        YLHostJson style(rapidjson::kObjectType);
        style.AddMember("_class", "style", allocator);
        // The style gets an ID of its own, separate from the layer's.
        style.AddMember("do_objectID", text(MSDocumentData::generateObjectID(), allocator), allocator);
        style.AddMember("endMarkerType", 0, allocator);
        style.AddMember("miterLimit", 10, allocator);
        style.AddMember("startMarkerType", 0, allocator);
        style.AddMember("windingRule", 1, allocator);
        style.AddMember("borders", YLHostJson(rapidjson::kArrayType), allocator);
        style.AddMember("fills", YLHostJson(rapidjson::kArrayType), allocator);
        style.AddMember("shadows", YLHostJson(rapidjson::kArrayType), allocator);
        style.AddMember("innerShadows", YLHostJson(rapidjson::kArrayType), allocator);
        json->AddMember("style", style, allocator);
    }
    const bool master = std::strcmp(fileClass, "symbolMaster") == 0;
    if (master) {
        // A master carries the keys of an artboard besides its symbol's.
        json->AddMember("hasClickThrough", true, allocator);
        YLHostJson layout(rapidjson::kObjectType);
        layout.AddMember("_class", "MSImmutableFreeformGroupLayout", allocator);
        json->AddMember("groupLayout", layout, allocator);
        json->AddMember("layers", YLHostJson(rapidjson::kArrayType), allocator);
        json->AddMember("allowsOverrides", true, allocator);
        YLHostJson white(rapidjson::kObjectType);
        white.AddMember("_class", "color", allocator);
        white.AddMember("alpha", 1, allocator);
        white.AddMember("blue", 1, allocator);
        white.AddMember("green", 1, allocator);
        white.AddMember("red", 1, allocator);
        json->AddMember("backgroundColor", white, allocator);
        json->AddMember("hasBackgroundColor", false, allocator);
        json->AddMember("includeBackgroundColorInExport", true, allocator);
        json->AddMember("includeBackgroundColorInInstance", false, allocator);
        json->AddMember("includeInCloudUpload", true, allocator);
        json->AddMember("isFlowHome", false, allocator);
        json->AddMember("overrideProperties", YLHostJson(rapidjson::kArrayType), allocator);
        json->AddMember("resizesContent", false, allocator);
        // A new master gets its own symbol ID at once, distinct from its object ID.
        json->AddMember("symbolID", text(MSDocumentData::generateObjectID(), allocator), allocator);
    } else if (std::strcmp(fileClass, "symbolInstance") == 0) {
        json->AddMember("overrideValues", YLHostJson(rapidjson::kArrayType), allocator);
        json->AddMember("scale", 1, allocator);
        // An empty string: the instance names no master until a caller sets one.
        json->AddMember("symbolID", YLHostJson(rapidjson::kStringType), allocator);
        json->AddMember("horizontalSpacing", 0, allocator);
        json->AddMember("verticalSpacing", 0, allocator);
    } else if (std::strcmp(fileClass, "group") == 0) {
        json->AddMember("hasClickThrough", false, allocator);
        YLHostJson layout(rapidjson::kObjectType);
        layout.AddMember("_class", "MSImmutableFreeformGroupLayout", allocator);
        json->AddMember("groupLayout", layout, allocator);
        // Present though empty, so wrap() finds an array and the group starts with no children.
        json->AddMember("layers", YLHostJson(rapidjson::kArrayType), allocator);
    } else if (std::strcmp(fileClass, "rectangle") == 0) {
        json->AddMember("edited", false, allocator);
        json->AddMember("isClosed", true, allocator);
        json->AddMember("pointRadiusBehaviour", 1, allocator);
        YLHostJson points(rapidjson::kArrayType);
        // The points go round the unit square one side at a time, from {0, 0} over {1, 0} and {1,
        // 1} to {0, 1}, and "isClosed" joins the last to the first. Another order could make the
        // sides cross.
        for (const char* point : {"{0, 0}", "{1, 0}", "{1, 1}", "{0, 1}"})
            points.PushBack(curvePoint(point, allocator), allocator);
        json->AddMember("points", points, allocator);
        json->AddMember("fixedRadius", 0, allocator);
        json->AddMember("hasConvertedToNewRoundCorners", true, allocator);
        json->AddMember("needsConvertionToNewRoundCorners", false, allocator);
    } else if (std::strcmp(fileClass, "slice") == 0) {
        // The colour below is stored even though this flag turns it off.
        json->AddMember("hasBackgroundColor", false, allocator);
        YLHostJson white(rapidjson::kObjectType);
        white.AddMember("_class", "color", allocator);
        white.AddMember("alpha", 1, allocator);
        white.AddMember("blue", 1, allocator);
        white.AddMember("green", 1, allocator);
        white.AddMember("red", 1, allocator);
        json->AddMember("backgroundColor", white, allocator);
    }
    // A fresh context, so what wrap() notes about this one layer is dropped on return. The
    // storage's canvasFrames is carried over so that a new "artboard" gets the same C++ class as a
    // loaded one.
    Context context;
    context.canvasFrames = storage->canvasFrames;
    MSLayerPtr layer = wrap(storage, json, context);
    // Needs no null check, because wrap() always returns a layer.
    layer->setFrame(frame);
    return layer;
}
