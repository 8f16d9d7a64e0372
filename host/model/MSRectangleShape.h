#pragma once

#include "model/MSShapePathLayer.h"

// The path of a rectangle.
class MSRectangleShape : public MSShapePathLayer
{
public:
    QString className() const override { return QStringLiteral("MSRectangleShape"); }

protected:
    using MSShapePathLayer::MSShapePathLayer;
    friend class YLHostLayerFactory;
};
