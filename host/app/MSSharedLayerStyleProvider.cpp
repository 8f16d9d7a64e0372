/*
 * Wraps each layer style of a library's document in a reference of kind LayerStyle that carries
 * the library's id and name.
 */
#include "app/MSSharedLayerStyleProvider.h"

#include "app/MSAssetLibrary.h"
#include "model/MSDocumentData.h"

QList<MSShareableObjectReference> MSSharedLayerStyleProvider::importableObjects(const MSAssetLibrary& library) const
{
    QList<MSShareableObjectReference> objects;
    // Without a document the list stays empty.
    if (MSDocumentData* data = library.document()) {
        for (const MSSharedStyle& style : data->layerStyles())
            objects.append(MSShareableObjectReference(MSShareableObjectReference::Kind::LayerStyle, style,
                                                      library.libraryID(), library.name()));
    }
    return objects;
}
