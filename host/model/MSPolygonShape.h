/*
 * Gives a polygon path its host class name; reading the points is left to the base class.
 */
#pragma once

#include "model/MSShapePathLayer.h"

// The path of a polygon.
class MSPolygonShape : public MSShapePathLayer
{
public:
    QString className() const override { return QStringLiteral("MSPolygonShape"); }

protected:
    using MSShapePathLayer::MSShapePathLayer;
    friend class YLHostLayerFactory;
};
