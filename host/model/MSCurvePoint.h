#pragma once

#include "model/MSStylePart.h"

#include <QPointF>

// A point of a shape path, in unit coordinates of the layer's frame.
class MSCurvePoint : public MSStylePart
{
public:
    using MSStylePart::MSStylePart;
    QString className() const override { return QStringLiteral("MSCurvePoint"); }
    QPointF point() const;
    QPointF curveFrom() const;
    QPointF curveTo() const;
    bool hasCurveFrom() const { return json()["hasCurveFrom"].toBool(false); }
    bool hasCurveTo() const { return json()["hasCurveTo"].toBool(false); }
    double cornerRadius() const { return json()["cornerRadius"].toDouble(0); }
    // 1 straight, 2 mirrored, 3 asymmetric, 4 disconnected.
    int curveMode() const { return int(json()["curveMode"].toInteger(1)); }
    int cornerStyle() const { return int(json()["cornerStyle"].toInteger(0)); }
};
