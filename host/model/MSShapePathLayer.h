#pragma once

#include "model/MSCurvePoint.h"
#include "model/MSStyledLayer.h"

// A vector path; the shape classes (rectangle, oval, ...) derive from it.
class MSShapePathLayer : public MSStyledLayer
{
public:
    QString className() const override { return QStringLiteral("MSShapePathLayer"); }
    // The points in the host's order. Files before format 101 keep them under "path".
    QList<MSCurvePoint> points() const;
    bool isClosed() const;
    // Rectangles of older files: one radius for every corner.
    double fixedRadius() const { return json()["fixedRadius"].toDouble(0); }

protected:
    using MSStyledLayer::MSStyledLayer;
    friend class YLHostLayerFactory;
};
