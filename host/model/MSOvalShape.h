/*
 * Gives an oval path its host class name; points and closed state come from the base class.
 */
#pragma once

#include "model/MSShapePathLayer.h"

// The path of an oval.
class MSOvalShape : public MSShapePathLayer
{
public:
    QString className() const override { return QStringLiteral("MSOvalShape"); }

protected:
    using MSShapePathLayer::MSShapePathLayer;
    friend class YLHostLayerFactory;
};
