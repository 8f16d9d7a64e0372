/*
 * Gives a star path its host class name; its geometry is read by the base class.
 */
#pragma once

#include "model/MSShapePathLayer.h"

// The path of a star.
class MSStarShape : public MSShapePathLayer
{
public:
    QString className() const override { return QStringLiteral("MSStarShape"); }

protected:
    using MSShapePathLayer::MSShapePathLayer;
    friend class YLHostLayerFactory;
};
