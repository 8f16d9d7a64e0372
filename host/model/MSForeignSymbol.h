#pragma once

#include "model/MSModelObject.h"

#include <memory>

class MSSymbolMaster;

// A library symbol used by the document: the local copy of the master and where it comes from.
class MSForeignSymbol : public MSModelObject
{
public:
    MSForeignSymbol() = default;
    MSForeignSymbol(const std::shared_ptr<YLHostDocumentStorage>& storage, const void* json,
                    std::shared_ptr<MSSymbolMaster> master)
        : MSModelObject(storage, const_cast<void*>(json)), m_master(std::move(master))
    {
    }

    QString className() const override { return QStringLiteral("MSForeignSymbol"); }
    QString libraryID() const { return json()["libraryID"].toString(); }
    QString sourceLibraryName() const { return json()["sourceLibraryName"].toString(); }
    // The document's copy of the master.
    std::shared_ptr<MSSymbolMaster> symbolMaster() const { return m_master; }
    // The master in the library when it was imported, as stored.
    YLHostJsonView originalMaster() const { return json()["originalMaster"]; }

private:
    std::shared_ptr<MSSymbolMaster> m_master;
};
