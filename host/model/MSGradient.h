#pragma once

#include "model/MSGradientStop.h"
#include "model/MSStylePart.h"

#include <QList>
#include <QPointF>

// A gradient: type 0 linear, 1 radial, 2 angular; ends in unit coordinates of the layer, as stored.
class MSGradient : public MSStylePart
{
public:
    using MSStylePart::MSStylePart;
    QString className() const override { return QStringLiteral("MSGradient"); }
    int gradientType() const { return int(json()["gradientType"].toInteger(0)); }
    QPointF from() const;
    QPointF to() const;
    double elipseLength() const { return json()["elipseLength"].toDouble(); }
    QList<MSGradientStop> stops() const;
};
