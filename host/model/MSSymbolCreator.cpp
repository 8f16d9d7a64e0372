/*
 * Turns layers of one group into a symbol: a master takes the layers over and an instance stands
 * in their place. The group and the document data come from the first layer. Bounds and indices
 * are gathered while the layers are still in the group, then master and instance are made, and
 * only then are the layers moved.
 */
#include "model/MSSymbolCreator.h"

#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostLayerFactory_p.h"

#include <algorithm>

std::shared_ptr<MSSymbolInstance> MSSymbolCreator::createSymbolFromLayers(const QList<std::shared_ptr<MSLayer>>& layers,
                                                                          const QString& name, bool onSymbolsPage)
{
    if (layers.isEmpty() || !layers.first())
        return nullptr;
    MSLayerGroup* parent = layers.first()->parentGroup();
    MSDocumentData* data = layers.first()->documentData();
    if (!parent || !data)
        return nullptr;
    QList<std::shared_ptr<MSLayer>> moved;
    QRectF bounds;
    int topIndex = -1;
    for (const std::shared_ptr<MSLayer>& layer : layers) {
        // A duplicate would count twice in moved.size() and put the instance too low.
        if (!layer || layer->parentGroup() != parent || moved.contains(layer))
            continue;
        moved.append(layer);
        bounds = bounds.isNull() ? layer->rect() : bounds.united(layer->rect());
        // With layers 1, 3 and 4 chosen, the top index is 4 and the instance goes to 4 - 2 = 2,
        // above layers 0 and 2, which stay.
        topIndex = std::max(topIndex, layer->indexInParent());
    }
    // Layers below the top one leave the group too, so the instance takes the top one's place.
    const int instanceIndex = topIndex - int(moved.size() - 1);
    // Has to run before the removals, while indexInParent() still gives the places in the group.
    std::sort(moved.begin(), moved.end(),
              [](const auto& a, const auto& b) { return a->indexInParent() < b->indexInParent(); });

    std::shared_ptr<MSLayerGroup> home;
    QPointF masterOrigin = bounds.topLeft();
    if (onSymbolsPage) {
        std::shared_ptr<MSPage> page = data->symbolsPageCreatingIfNeeded();
        if (!page)
            return nullptr;
        // Right of what the page already holds, so masters never overlap.
        double right = 0;
        // Tells an empty page from one that ends left of 0: a right edge of -50 gives 50, not 100.
        bool any = false;
        for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
            right = any ? std::max(right, layer->rect().right()) : layer->rect().right();
            any = true;
        }
        masterOrigin = QPointF(any ? right + 100 : 0, 0);
        home = page;
    }
    auto master = std::dynamic_pointer_cast<MSSymbolMaster>(
        YLHostLayerFactory::create(*data, "symbolMaster", name, QRectF(masterOrigin, bounds.size())));
    auto instance =
        std::dynamic_pointer_cast<MSSymbolInstance>(YLHostLayerFactory::create(*data, "symbolInstance", name, bounds));
    // No layer has left the group yet, so a failure here keeps them where they were.
    if (!master || !instance)
        return nullptr;
    YLHostJsonWrite::setString(YLHostLayerFactory::jsonOf(*instance), "symbolID", master->symbolID(),
                               YLHostLayerFactory::storageOf(*instance)->allocator());

    // The list keeps each layer alive while it has no group. Frames become relative to the bounds:
    // (120, 80) with bounds from (100, 50) gives (20, 30).
    for (const std::shared_ptr<MSLayer>& layer : moved) {
        const QRectF frame = layer->rect();
        parent->removeLayer(layer.get());
        layer->setFrame(frame.translated(-bounds.topLeft()));
        master->addLayer(layer);
    }
    parent->insertLayer(instance, instanceIndex);
    if (home)
        home->addLayer(master);
    else
        parent->insertLayer(master, instanceIndex + 1);
    return instance;
}
