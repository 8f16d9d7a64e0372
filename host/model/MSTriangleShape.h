/*
 * Adds only its own class name to the shape path layer, which supplies the rest.
 */
#pragma once

#include "model/MSShapePathLayer.h"

// The path of a triangle.
class MSTriangleShape : public MSShapePathLayer
{
public:
    QString className() const override { return QStringLiteral("MSTriangleShape"); }

protected:
    using MSShapePathLayer::MSShapePathLayer;
    friend class YLHostLayerFactory;
};
