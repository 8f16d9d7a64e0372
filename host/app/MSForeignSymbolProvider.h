#pragma once

#include "app/MSForeignObjectProvider.h"

// Offers a library's symbol masters (its own, not those it uses from other libraries).
class MSForeignSymbolProvider final : public MSForeignObjectProvider
{
public:
    using MSForeignObjectProvider::MSForeignObjectProvider;
    QString className() const override { return QStringLiteral("MSForeignSymbolProvider"); }
    QList<MSShareableObjectReference> importableObjects(const MSAssetLibrary& library) const override;
};
