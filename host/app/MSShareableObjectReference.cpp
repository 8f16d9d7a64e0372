/*
 * Ties one shared object to the id and name of its library, and finds the object's own id and name
 * by switching on the stored kind. Each constructor fills the one payload member its kind reads
 * and leaves the others default-constructed.
 */
#include "app/MSShareableObjectReference.h"

#include "model/MSSymbolMaster.h"

MSShareableObjectReference::MSShareableObjectReference(std::shared_ptr<MSSymbolMaster> master, const QString& libraryID,
                                                       const QString& libraryName)
    : m_kind(Kind::Symbol), m_master(std::move(master)), m_libraryID(libraryID), m_libraryName(libraryName)
{
}

// styleKind must be LayerStyle or TextStyle; with Kind::Symbol, objectID() would look at the null
// m_master and return an empty string.
MSShareableObjectReference::MSShareableObjectReference(Kind styleKind, const MSSharedStyle& style,
                                                       const QString& libraryID, const QString& libraryName)
    : m_kind(styleKind), m_style(style), m_libraryID(libraryID), m_libraryName(libraryName)
{
}

MSShareableObjectReference::MSShareableObjectReference(const MSSwatch& swatch, const QString& libraryID,
                                                       const QString& libraryName)
    : m_kind(Kind::Swatch), m_swatch(swatch), m_libraryID(libraryID), m_libraryName(libraryName)
{
}

QString MSShareableObjectReference::objectID() const
{
    switch (m_kind) {
    case Kind::Symbol:
        return m_master ? m_master->objectID() : QString();
    case Kind::LayerStyle:
    case Kind::TextStyle:
        return m_style.objectID();
    case Kind::Swatch:
        return m_swatch.objectID();
    }
    // The switch has no default, so a compiler can warn when a new Kind is left out.
    return {};
}

QString MSShareableObjectReference::name() const
{
    switch (m_kind) {
    case Kind::Symbol:
        return m_master ? m_master->name() : QString();
    case Kind::LayerStyle:
    case Kind::TextStyle:
        return m_style.name();
    case Kind::Swatch:
        return m_swatch.name();
    }
    return {};
}
