/*
 * Walks the host's library list, asks the provider what each enabled and valid library offers, and
 * groups the accepted objects by library.
 */
#include "app/MSForeignObjectCollector.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"
#include "app/MSForeignObjectProvider.h"

MSForeignObjectCollector::MSForeignObjectCollector(std::shared_ptr<MSForeignObjectProvider> provider)
    : m_provider(std::move(provider))
{
}

QList<MSForeignObjectCollectionEntry> MSForeignObjectCollector::buildCollectionWithFilter(const Filter& filter) const
{
    QList<MSForeignObjectCollectionEntry> collection;
    if (!m_provider)
        return collection;
    for (MSAssetLibrary* library : AppController::sharedInstance()->librariesController()->libraries()) {
        if (!library->enabled() || !library->valid())
            continue;
        MSForeignObjectCollectionEntry entry{library, {}};
        for (const MSShareableObjectReference& object : m_provider->importableObjects(*library)) {
            // The filter is tested before the call because calling an empty std::function throws.
            if (!filter || filter(object))
                entry.objectRefs.append(object);
        }
        // A library whose objects were all rejected gets no entry, so callers never meet an empty
        // objectRefs.
        if (!entry.objectRefs.isEmpty())
            collection.append(entry);
    }
    return collection;
}
