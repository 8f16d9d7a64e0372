#include "model/YLHostLayerFactory_p.h"

#include "model/MSArtboardGroup.h"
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
    YLHostOpaqueLayer(std::shared_ptr<YLHostDocumentStorage> storage, void* json) : MSLayer(std::move(storage), json) {}
};

bool classIs(const YLHostJson* fileClass, const char* name)
{
    return fileClass && fileClass->IsString() && std::strcmp(fileClass->GetString(), name) == 0;
}

} // namespace

MSLayerPtr YLHostLayerFactory::wrap(const std::shared_ptr<YLHostDocumentStorage>& storage, YLHostJson* json, Context& context)
{
    const YLHostJson* fileClass = YLHostJsonRead::member(json, "_class");
    MSLayerPtr layer;
    MSLayerGroup* group = nullptr;
    auto makeGroup = [&](auto* created) {
        group = created;
        layer.reset(created);
    };
    if (classIs(fileClass, "group")) makeGroup(new MSLayerGroup(storage, json));
    else if (classIs(fileClass, "artboard")) {
        if (context.canvasFrames) {
            auto* frame = new MSLayerGroup(storage, json);
            frame->m_fromArtboardFile = true;
            makeGroup(frame);
        } else {
            makeGroup(new MSArtboardGroup(storage, json));
        }
    }
    else if (classIs(fileClass, "symbolMaster")) makeGroup(new MSSymbolMaster(storage, json));
    else if (classIs(fileClass, "page")) makeGroup(new MSPage(storage, json));
    else if (classIs(fileClass, "shapeGroup")) makeGroup(new MSShapeGroup(storage, json));
    else if (classIs(fileClass, "shapePath")) layer.reset(new MSShapePathLayer(storage, json));
    else if (classIs(fileClass, "rectangle")) layer.reset(new MSRectangleShape(storage, json));
    else if (classIs(fileClass, "oval")) layer.reset(new MSOvalShape(storage, json));
    else if (classIs(fileClass, "triangle")) layer.reset(new MSTriangleShape(storage, json));
    else if (classIs(fileClass, "star")) layer.reset(new MSStarShape(storage, json));
    else if (classIs(fileClass, "polygon")) layer.reset(new MSPolygonShape(storage, json));
    else if (classIs(fileClass, "text")) {
        auto* text = new MSTextLayer(storage, json);
        layer.reset(text);
        if (text->isTextUnreadable()) ++context.unreadableTexts;
    }
    else if (classIs(fileClass, "bitmap")) layer.reset(new MSBitmapLayer(storage, json));
    else if (classIs(fileClass, "symbolInstance")) layer.reset(new MSSymbolInstance(storage, json));
    else if (classIs(fileClass, "slice")) layer.reset(new MSSliceLayer(storage, json));
    else if (classIs(fileClass, "MSImmutableHotspotLayer")) layer.reset(new MSHotspotLayer(storage, json));
    else {
        context.unknownClasses.insert(YLHostJsonRead::toString(fileClass));
        layer.reset(new YLHostOpaqueLayer(storage, json));
    }

    if (group) {
        auto* children = const_cast<YLHostJson*>(YLHostJsonRead::member(json, "layers"));
        if (children && children->IsArray()) {
            group->m_layers.reserve(children->Size());
            for (YLHostJson& child : children->GetArray()) {
                if (!child.IsObject()) continue;
                MSLayerPtr wrapped = wrap(storage, &child, context);
                wrapped->m_parent = group;
                group->m_layers.push_back(std::move(wrapped));
            }
        }
    }
    return layer;
}

void YLHostLayerFactory::rebind(MSLayer& layer, const std::shared_ptr<YLHostDocumentStorage>& storage, YLHostJson* json)
{
    YLHostModelAccess::set(layer, storage, json);
    auto* group = dynamic_cast<MSLayerGroup*>(&layer);
    if (!group) return;
    auto* children = const_cast<YLHostJson*>(YLHostJsonRead::member(json, "layers"));
    size_t next = 0;
    if (children && children->IsArray()) {
        for (YLHostJson& child : children->GetArray()) {
            if (!child.IsObject() || next >= group->m_layers.size()) continue;
            rebind(*group->m_layers[next++], storage, &child);
        }
    }
}

const std::shared_ptr<YLHostDocumentStorage>& YLHostLayerFactory::storageOf(const MSModelObject& object)
{
    return YLHostModelAccess::storage(object);
}

YLHostJson* YLHostLayerFactory::jsonOf(const MSModelObject& object) { return YLHostModelAccess::json(object); }

void YLHostLayerFactory::setParent(MSLayer& layer, MSLayerGroup* parent) { layer.m_parent = parent; }

std::vector<MSLayerPtr>& YLHostLayerFactory::childrenOf(MSLayerGroup& group) { return group.m_layers; }
