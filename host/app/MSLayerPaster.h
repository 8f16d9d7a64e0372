#pragma once

#include "app/MSLayerArray.h"

#include <QList>

class MSLayerGroup;
class MSPasteboardLayers;

// Puts pasteboard layers into a group of a document (main thread only).
class MSLayerPaster
{
public:
    // Adds the masters the layers use that the group's document lacks, then fresh duplicates of the layers
    // on top of the group's layers, in order. A duplicate keeps its object ids unless the document already
    // holds one of them. Returns the layers put in.
    static QList<MSLayerPtr> pasteLayers(const MSPasteboardLayers& layers, MSLayerGroup* destination);
};
