#pragma once

// Internal to the host library: builds layer objects over a document's JSON.

#include "model/MSLayer.h"
#include "model/YLHostDocumentStorage_p.h"

#include <QRectF>
#include <QSet>

class MSDocumentData;

class YLHostLayerFactory
{
public:
    struct Context
    {
        bool canvasFrames = false;    // the host reads artboards as canvas-frame groups
        QSet<QString> unknownClasses; // file classes kept as opaque layers
        int unreadableTexts = 0;      // text layers in the archived form of hosts 43-50
    };

    // The layer for one JSON object and, for groups, all its descendants.
    static MSLayerPtr wrap(const std::shared_ptr<YLHostDocumentStorage>& storage, YLHostJson* json, Context& context);
    // A new layer of a file class ("group", "rectangle", "slice"), not in any group yet, with a fresh id
    // and the keys the host writes for it.
    static MSLayerPtr create(MSDocumentData& document, const char* fileClass, const QString& name, const QRectF& frame);
    // Points a layer tree at a copy of its JSON in another (or the same) storage.
    static void rebind(MSLayer& layer, const std::shared_ptr<YLHostDocumentStorage>& storage, YLHostJson* json);
    // The storage and JSON behind a model object.
    static const std::shared_ptr<YLHostDocumentStorage>& storageOf(const MSModelObject& object);
    static YLHostJson* jsonOf(const MSModelObject& object);
    static void setParent(MSLayer& layer, MSLayerGroup* parent);
    static std::vector<MSLayerPtr>& childrenOf(MSLayerGroup& group);
};

// Gives the host library's internals the members of model objects.
class YLHostModelAccess
{
public:
    static const std::shared_ptr<YLHostDocumentStorage>& storage(const MSModelObject& object)
    {
        return object.m_storage;
    }
    static YLHostJson* json(const MSModelObject& object) { return static_cast<YLHostJson*>(object.m_json); }
    static void set(MSModelObject& object, std::shared_ptr<YLHostDocumentStorage> storage, YLHostJson* json)
    {
        object.m_storage = std::move(storage);
        object.m_json = json;
    }
};
