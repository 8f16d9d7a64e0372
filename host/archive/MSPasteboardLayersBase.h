#pragma once

#include "app/MSLayerArray.h"

#include <QList>
#include <QSet>
#include <QString>

class MSDocumentData;

// What layers on the pasteboard depend on.
class MSPasteboardLayersBase
{
public:
    // The symbol ids the layers use, directly, inside groups, through symbol swaps in overrides, and
    // through the masters of those symbols in the document (local or library), each once.
    static QSet<QString> usedSymbolsInContainer(const QList<MSLayerPtr>& layers, const MSDocumentData* document);
    // The form older hosts take: the layers as a layer array.
    static QSet<QString> usedSymbolsInContainer(const MSLayerArray& layers, const MSDocumentData* document)
    {
        return usedSymbolsInContainer(layers.layers(), document);
    }
};
