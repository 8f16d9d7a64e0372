#pragma once

#include "model/MSShapePathLayer.h"

// The path of a rectangle.
class MSRectangleShape : public MSShapePathLayer
{
public:
    QString className() const override { return QStringLiteral("MSRectangleShape"); }

    // A new rectangle for the given document; insert it with insertLayer/addLayer.
    static std::shared_ptr<MSRectangleShape> shapeWithRect(MSDocumentData& document, const QRectF& rect);

protected:
    using MSShapePathLayer::MSShapePathLayer;
    friend class YLHostLayerFactory;
};
