#pragma once

#include "app/MSLayerArray.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class MSDocumentData;
class MSSymbolMaster;

// Layers on the pasteboard: copies of the layers taken, with copies of the symbol masters they use, so
// that they can be pasted into any document. The copies keep the object ids of what they were taken from.
class MSPasteboardLayers
{
public:
    MSPasteboardLayers() = default;
    // Copies of the layers and of the masters they use in their document (nullptr: no masters).
    static MSPasteboardLayers pasteboardLayersWithLayers(const QList<MSLayerPtr>& layers,
                                                         const MSDocumentData* document);

    bool isEmpty() const { return m_layers.isEmpty(); }
    // The layers as taken; paste fresh duplicates of them, never these.
    QList<MSLayerPtr> layers() const { return m_layers; }
    // Symbol id to master.
    QMap<QString, std::shared_ptr<MSSymbolMaster>> symbols() const { return m_symbols; }
    QMap<QString, std::shared_ptr<MSSymbolMaster>> localSymbols() const { return m_symbols; }

    // Fills a holder by hand, as an unarchived pasteboard is: hosts from 84 take a plain list of layers,
    // older ones a layer array; the masters go in under either name.
    void setLayers(const QList<MSLayerPtr>& layers) { m_layers = layers; }
    void setLayers(const MSLayerArray& layers) { m_layers = layers.layers(); }
    void setLocalSymbols(const QMap<QString, std::shared_ptr<MSSymbolMaster>>& symbols) { m_symbols = symbols; }
    void setSymbols(const QMap<QString, std::shared_ptr<MSSymbolMaster>>& symbols) { m_symbols = symbols; }

private:
    QList<MSLayerPtr> m_layers;
    QMap<QString, std::shared_ptr<MSSymbolMaster>> m_symbols;
};
