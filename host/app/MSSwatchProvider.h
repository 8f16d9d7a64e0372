/*
 * Declares a final provider that takes its constructors from the base and overrides its class name
 * and object listing.
 */
#pragma once

#include "app/MSForeignObjectProvider.h"

// Offers a library's colour swatches.
class MSSwatchProvider final : public MSForeignObjectProvider
{
public:
    using MSForeignObjectProvider::MSForeignObjectProvider;
    QString className() const override { return QStringLiteral("MSSwatchProvider"); }
    QList<MSShareableObjectReference> importableObjects(const MSAssetLibrary& library) const override;
};
