/*
 * Edits a symbol master's JSON and follows the links between masters and instances, which run by
 * symbolID through the document data. New instances and converted masters are tied to their master
 * by that id alone, so whatever writes it has to keep the document's lookup in step. The setters
 * do nothing when the layer has no JSON.
 */
#include "model/MSSymbolMaster.h"

#include "model/MSDocumentData.h"
#include "model/MSSymbolInstance.h"
#include "model/YLHostLayerFactory_p.h"
#include "model/YLHostDocumentStorage_p.h"

#include <QSet>

QList<std::shared_ptr<MSSymbolMaster>> MSSymbolMaster::nestedSymbols() const
{
    QList<std::shared_ptr<MSSymbolMaster>> found;
    MSDocumentData* data = documentData();
    if (!data)
        return found;
    // Seeded with this master's own id, so it never appears in its own result, even when a nested
    // master uses it again.
    QSet<QString> seen{symbolID()};
    // Plain pointers are enough here: the nested masters are kept alive by the shared pointers in
    // the found list.
    QList<const MSSymbolMaster*> pending{this};
    // Breadth over masters, so a master that uses itself through others ends.
    while (!pending.isEmpty()) {
        const MSSymbolMaster* master = pending.takeFirst();
        for (const MSLayerPtr& layer : master->allDescendants()) {
            auto* instance = dynamic_cast<const MSSymbolInstance*>(layer.get());
            if (!instance || seen.contains(instance->symbolID()))
                continue;
            // Marked before the lookup, so an id whose master is missing is looked up once,
            // however many instances carry it.
            seen.insert(instance->symbolID());
            if (std::shared_ptr<MSSymbolMaster> nested = data->symbolWithID(instance->symbolID())) {
                found.append(nested);
                pending.append(nested.get());
            }
        }
    }
    return found;
}

std::shared_ptr<MSSymbolInstance> MSSymbolMaster::newSymbolInstance() const
{
    MSDocumentData* data = documentData();
    if (!data)
        return nullptr;
    auto instance = std::dynamic_pointer_cast<MSSymbolInstance>(
        YLHostLayerFactory::create(*data, "symbolInstance", name(), frame().rect()));
    if (instance)
        YLHostJsonWrite::setString(YLHostLayerFactory::jsonOf(*instance), "symbolID", symbolID(),
                                   YLHostLayerFactory::storageOf(*instance)->allocator());
    return instance;
}

namespace {

YLHostJson* masterJson(const MSSymbolMaster& master)
{
    return YLHostLayerFactory::jsonOf(master);
}

std::shared_ptr<MSSymbolMaster> convertedMaster(const std::shared_ptr<MSSymbolMaster>& master)
{
    if (!master)
        return nullptr;
    auto converted = std::dynamic_pointer_cast<MSSymbolMaster>(master->duplicate(true));
    // The copy needs an id of its own: with the source's symbolID, two masters would answer to the
    // id by which instances find theirs.
    if (converted)
        converted->setSymbolID(MSDocumentData::generateObjectID());
    return converted;
}

} // namespace

void MSSymbolMaster::setSymbolID(const QString& symbolID)
{
    YLHostJson* json = masterJson(*this);
    if (!json)
        return;
    YLHostJsonWrite::setString(json, "symbolID", symbolID, YLHostLayerFactory::storageOf(*this)->allocator());
    // The document's indexes may still list this master under the old id, so they are dropped
    // after the new one is written.
    if (MSDocumentData* data = documentData())
        data->invalidateIndexes(true);
}

void MSSymbolMaster::setHasBackgroundColor(bool has)
{
    if (YLHostJson* json = masterJson(*this))
        YLHostJsonWrite::setBool(json, "hasBackgroundColor", has, YLHostLayerFactory::storageOf(*this)->allocator());
}

void MSSymbolMaster::setBackgroundColor(const MSColor& color)
{
    YLHostJson* json = masterJson(*this);
    if (!json)
        return;
    // Taken only once the JSON is known to exist, because on the main thread asking for the
    // allocator counts as an edit of the document.
    YLHostJsonAllocator& allocator = YLHostLayerFactory::storageOf(*this)->allocator();
    // The colour is built whole and replaces the old one, so a swatchID of the previous colour
    // does not linger when the new one has none.
    YLHostJson value(rapidjson::kObjectType);
    value.AddMember("_class", "color", allocator);
    value.AddMember("alpha", color.alpha(), allocator);
    value.AddMember("blue", color.blue(), allocator);
    value.AddMember("green", color.green(), allocator);
    value.AddMember("red", color.red(), allocator);
    if (!color.swatchID().isEmpty()) {
        const QByteArray swatch = color.swatchID().toUtf8();
        // The bytes are copied into the pool because the local array ends with this block; the
        // literals above can be referred to as they are.
        value.AddMember("swatchID", YLHostJson(swatch.constData(), rapidjson::SizeType(swatch.size()), allocator),
                        allocator);
    }
    YLHostJsonWrite::set(json, "backgroundColor", std::move(value), allocator);
}

void MSSymbolMaster::setIncludeBackgroundColorInExport(bool include)
{
    if (YLHostJson* json = masterJson(*this))
        YLHostJsonWrite::setBool(json, "includeBackgroundColorInExport", include,
                                 YLHostLayerFactory::storageOf(*this)->allocator());
}

void MSSymbolMaster::setIncludeBackgroundColorInInstance(bool include)
{
    if (YLHostJson* json = masterJson(*this))
        YLHostJsonWrite::setBool(json, "includeBackgroundColorInInstance", include,
                                 YLHostLayerFactory::storageOf(*this)->allocator());
}

std::shared_ptr<MSSymbolMaster> MSSymbolMaster::convertSymbolToFrame(const std::shared_ptr<MSSymbolMaster>& master)
{
    return convertedMaster(master);
}

std::shared_ptr<MSSymbolMaster> MSSymbolMaster::convertSymbolToArtboard(const std::shared_ptr<MSSymbolMaster>& master)
{
    return convertedMaster(master);
}
