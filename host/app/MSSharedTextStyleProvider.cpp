/*
 * Wraps each text style of a library's document in a reference whose kind, TextStyle, tells it
 * apart from a layer style.
 */
#include "app/MSSharedTextStyleProvider.h"

#include "app/MSAssetLibrary.h"
#include "model/MSDocumentData.h"

QList<MSShareableObjectReference> MSSharedTextStyleProvider::importableObjects(const MSAssetLibrary& library) const
{
    QList<MSShareableObjectReference> objects;
    // Without a document the result is an empty list.
    if (MSDocumentData* data = library.document()) {
        for (const MSSharedStyle& style : data->layerTextStyles())
            objects.append(MSShareableObjectReference(MSShareableObjectReference::Kind::TextStyle, style,
                                                      library.libraryID(), library.name()));
    }
    return objects;
}
