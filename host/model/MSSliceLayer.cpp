/*
 * Has the layer factory make a slice and casts it, giving null for another type.
 */
#include "model/MSSliceLayer.h"

#include "model/YLHostLayerFactory_p.h"

std::shared_ptr<MSSliceLayer> MSSliceLayer::sliceWithRect(MSDocumentData& document, const QRectF& rect)
{
    return std::dynamic_pointer_cast<MSSliceLayer>(
        YLHostLayerFactory::create(document, "slice", QStringLiteral("Slice"), rect));
}
