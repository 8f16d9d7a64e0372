#pragma once

#include "app/MSShareableObjectReference.h"
#include "model/MSDocument.h"

#include <QList>
#include <QPointer>
#include <QString>

class MSAssetLibrary;

// What a document can import from libraries, for one kind of shareable object. The four providers
// (symbols, layer styles, text styles, swatches) differ only in what they take from a library.
class MSForeignObjectProvider
{
public:
    explicit MSForeignObjectProvider(MSDocument* document) : m_document(document) {}
    virtual ~MSForeignObjectProvider() = default;

    virtual QString className() const = 0;
    MSDocument* document() const { return m_document; }
    // The library's objects of this provider's kind, in the library document's order.
    virtual QList<MSShareableObjectReference> importableObjects(const MSAssetLibrary& library) const = 0;

private:
    QPointer<MSDocument> m_document; // the document that would import; not owned
};
