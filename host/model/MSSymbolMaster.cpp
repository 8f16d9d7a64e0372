#include "model/MSSymbolMaster.h"

#include "model/MSDocumentData.h"
#include "model/MSSymbolInstance.h"
#include "model/YLHostLayerFactory_p.h"

#include <QSet>

QList<std::shared_ptr<MSSymbolMaster>> MSSymbolMaster::nestedSymbols() const
{
    QList<std::shared_ptr<MSSymbolMaster>> found;
    MSDocumentData* data = documentData();
    if (!data)
        return found;
    QSet<QString> seen{symbolID()};
    QList<const MSSymbolMaster*> pending{this};
    // Breadth over masters, so a master that uses itself through others ends.
    while (!pending.isEmpty()) {
        const MSSymbolMaster* master = pending.takeFirst();
        for (const MSLayerPtr& layer : master->allDescendants()) {
            auto* instance = dynamic_cast<const MSSymbolInstance*>(layer.get());
            if (!instance || seen.contains(instance->symbolID()))
                continue;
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
