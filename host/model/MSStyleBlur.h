#pragma once

#include "model/MSStylePart.h"

#include <QPointF>

// A blur: type 0 Gaussian, 1 motion, 2 zoom, 3 background.
class MSStyleBlur : public MSStylePart
{
public:
    using MSStylePart::MSStylePart;
    QString className() const override { return QStringLiteral("MSStyleBlur"); }
    int type() const { return int(json()["type"].toInteger(0)); }
    double radius() const { return json()["radius"].toDouble(); }
    double motionAngle() const { return json()["motionAngle"].toDouble(); }
    double saturation() const { return json()["saturation"].toDouble(1); }
    // Unit coordinates, "{0.5, 0.5}" when the file has none.
    QPointF center() const;
    void setType(int type) { writeNumber("type", type); }
    void setRadius(double radius) { writeNumber("radius", radius); }
    void setMotionAngle(double angle) { writeNumber("motionAngle", angle); }
    void setCenter(const QPointF& center) { writePoint("center", center); }

    // A new Gaussian blur of radius 10, switched on, of no document.
    static MSStyleBlur create();
};
