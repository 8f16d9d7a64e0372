/*
 * Copies layers, and the symbol masters they use, into a holder that does not share them with the
 * document.
 */
#include "app/MSPasteboardLayers.h"

#include "archive/MSPasteboardLayersBase.h"
#include "model/MSDocumentData.h"
#include "model/MSSymbolMaster.h"

MSPasteboardLayers MSPasteboardLayers::pasteboardLayersWithLayers(const QList<MSLayerPtr>& layers,
                                                                  const MSDocumentData* document)
{
    MSPasteboardLayers pasteboard;
    for (const MSLayerPtr& layer : layers) {
        // Ids are kept here; MSLayerPaster decides at paste time whether they clash.
        if (layer)
            pasteboard.m_layers.append(layer->duplicate(false));
    }
    if (!document)
        return pasteboard;
    for (const QString& symbolID : MSPasteboardLayersBase::usedSymbolsInContainer(layers, document)) {
        const std::shared_ptr<MSSymbolMaster> master = document->symbolWithID(symbolID);
        // A symbol the document cannot find is left out, while the layers using it are still
        // copied.
        if (!master)
            continue;
        if (auto copy = std::dynamic_pointer_cast<MSSymbolMaster>(master->duplicate(false)))
            pasteboard.m_symbols.insert(symbolID, copy);
    }
    return pasteboard;
}
