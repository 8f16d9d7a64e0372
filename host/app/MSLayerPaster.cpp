/*
 * Adds missing symbol masters to the destination's document first, then duplicates the layers into
 * the group, so the masters are there when the layers arrive.
 */
#include "app/MSLayerPaster.h"

#include "app/MSPasteboardLayers.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolMaster.h"

QList<MSLayerPtr> MSLayerPaster::pasteLayers(const MSPasteboardLayers& layers, MSLayerGroup* destination)
{
    QList<MSLayerPtr> pasted;
    if (!destination)
        return pasted;
    MSDocumentData* document = destination->documentData();
    if (document) {
        const QMap<QString, std::shared_ptr<MSSymbolMaster>> symbols = layers.symbols();
        for (auto it = symbols.cbegin(); it != symbols.cend(); ++it) {
            // A master the document already has under this id wins over the pasteboard's.
            if (document->symbolWithID(it.key()))
                continue;
            if (auto master = std::dynamic_pointer_cast<MSSymbolMaster>(it.value()->duplicate(false)))
                document->addSymbolMaster(master);
        }
    }
    for (const MSLayerPtr& layer : layers.layers()) {
        // Checked layer by layer, after the earlier copies went in.
        const bool clashes = document && document->layerWithID(layer->objectID());
        MSLayerPtr copy = layer->duplicate(clashes);
        // A copy the group refuses is left out of the result.
        if (destination->addLayer(copy))
            pasted.append(copy);
    }
    return pasted;
}
