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
    void setGradientType(int type) { writeNumber("gradientType", type); }
    void setFrom(const QPointF& point) { writePoint("from", point); }
    void setTo(const QPointF& point) { writePoint("to", point); }
    void setElipseLength(double length) { writeNumber("elipseLength", length); }
    // Copies of the stops become the gradient's, exactly these.
    void setStops(const QList<MSGradientStop>& stops) { writeParts("stops", pointers(stops)); }

    // A new linear gradient from top to bottom, white to black, of no document.
    static MSGradient create();
    // The file JSON of create().
    static QJsonObject defaultJson();
};
