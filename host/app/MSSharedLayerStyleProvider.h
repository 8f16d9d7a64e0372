/*
 * Declares a final provider that inherits its base's constructors and overrides the class name and
 * the listing of importable objects.
 */
#pragma once

#include "app/MSForeignObjectProvider.h"

// Offers a library's shared layer styles.
class MSSharedLayerStyleProvider final : public MSForeignObjectProvider
{
public:
    using MSForeignObjectProvider::MSForeignObjectProvider;
    QString className() const override { return QStringLiteral("MSSharedLayerStyleProvider"); }
    QList<MSShareableObjectReference> importableObjects(const MSAssetLibrary& library) const override;
};
