/*
 * Declares a final provider with its base's constructors, overriding the class name and the method
 * that lists a library's objects.
 */
#pragma once

#include "app/MSForeignObjectProvider.h"

// Offers a library's shared text styles.
class MSSharedTextStyleProvider final : public MSForeignObjectProvider
{
public:
    using MSForeignObjectProvider::MSForeignObjectProvider;
    QString className() const override { return QStringLiteral("MSSharedTextStyleProvider"); }
    QList<MSShareableObjectReference> importableObjects(const MSAssetLibrary& library) const override;
};
