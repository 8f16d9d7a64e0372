/*
 * Has the layer factory make a rectangle layer; the cast gives null if the result is another type.
 */
#include "model/MSRectangleShape.h"

#include "model/YLHostLayerFactory_p.h"

std::shared_ptr<MSRectangleShape> MSRectangleShape::shapeWithRect(MSDocumentData& document, const QRectF& rect)
{
    return std::dynamic_pointer_cast<MSRectangleShape>(
        YLHostLayerFactory::create(document, "rectangle", QStringLiteral("Rectangle"), rect));
}
