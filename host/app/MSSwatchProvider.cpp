/*
 * Wraps each swatch of a library's document in a reference carrying the library's id and name;
 * without a document the list is empty.
 */
#include "app/MSSwatchProvider.h"

#include "app/MSAssetLibrary.h"
#include "model/MSDocumentData.h"

QList<MSShareableObjectReference> MSSwatchProvider::importableObjects(const MSAssetLibrary& library) const
{
    QList<MSShareableObjectReference> objects;
    if (MSDocumentData* data = library.document()) {
        for (const MSSwatch& swatch : data->allSwatches())
            objects.append(MSShareableObjectReference(swatch, library.libraryID(), library.name()));
    }
    return objects;
}
