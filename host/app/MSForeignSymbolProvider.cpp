/*
 * Turns each symbol master of a library's document into a reference carrying the library's id and
 * name. A library without a document gives an empty list.
 */
#include "app/MSForeignSymbolProvider.h"

#include "app/MSAssetLibrary.h"
#include "model/MSDocumentData.h"
#include "model/MSSymbolMaster.h"

QList<MSShareableObjectReference> MSForeignSymbolProvider::importableObjects(const MSAssetLibrary& library) const
{
    QList<MSShareableObjectReference> objects;
    if (MSDocumentData* data = library.document()) {
        for (const std::shared_ptr<MSSymbolMaster>& master : data->allSymbols())
            objects.append(MSShareableObjectReference(master, library.libraryID(), library.name()));
    }
    return objects;
}
