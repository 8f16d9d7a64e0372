#pragma once

#include "model/MSSharedStyle.h"
#include "model/MSSwatch.h"

#include <QString>

#include <memory>

class MSSymbolMaster;

// A shareable object a library offers: a symbol master, a shared layer or text style, or a swatch,
// with the library it comes from. The object stays readable while the reference lives.
class MSShareableObjectReference
{
public:
    enum class Kind { Symbol, LayerStyle, TextStyle, Swatch };

    MSShareableObjectReference(std::shared_ptr<MSSymbolMaster> master, const QString& libraryID,
                               const QString& libraryName);
    MSShareableObjectReference(Kind styleKind, const MSSharedStyle& style, const QString& libraryID,
                               const QString& libraryName);
    MSShareableObjectReference(const MSSwatch& swatch, const QString& libraryID, const QString& libraryName);

    QString className() const { return QStringLiteral("MSShareableObjectReference"); }
    Kind kind() const { return m_kind; }
    // The shared object's id in its library's document and its name.
    QString objectID() const;
    QString name() const;
    QString libraryID() const { return m_libraryID; }
    QString libraryName() const { return m_libraryName; }

    // The object itself, by kind; empty for the other kinds.
    std::shared_ptr<MSSymbolMaster> symbolMaster() const { return m_master; }
    MSSharedStyle sharedStyle() const { return m_style; }
    MSSwatch swatch() const { return m_swatch; }

private:
    Kind m_kind;
    std::shared_ptr<MSSymbolMaster> m_master;
    MSSharedStyle m_style;
    MSSwatch m_swatch;
    QString m_libraryID;
    QString m_libraryName;
};
