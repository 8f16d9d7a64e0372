#pragma once

#include "app/MSShareableObjectReference.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class MSAssetLibrary;
class MSForeignObjectProvider;

// One library's part of a collection: the library and the objects it offers.
struct MSForeignObjectCollectionEntry
{
    QPointer<MSAssetLibrary> library;
    QList<MSShareableObjectReference> objectRefs;
};

// Gathers, library by library, what a provider's document can import: one entry for every switched-on,
// valid library in the host's list that offers at least one object of the provider's kind.
class MSForeignObjectCollector
{
public:
    explicit MSForeignObjectCollector(std::shared_ptr<MSForeignObjectProvider> provider);

    // Keeps the objects the filter accepts; no filter keeps all. Libraries in list order. Raises what the
    // library list raises (YLHostException).
    using Filter = std::function<bool(const MSShareableObjectReference&)>;
    QList<MSForeignObjectCollectionEntry> buildCollectionWithFilter(const Filter& filter = {}) const;

    const std::shared_ptr<MSForeignObjectProvider>& provider() const { return m_provider; }

private:
    std::shared_ptr<MSForeignObjectProvider> m_provider;
};
