#pragma once

#include "model/MSStylePart.h"

#include <QList>

// Dashes, caps and joins of a style's borders.
class MSStyleBorderOptions : public MSStylePart
{
public:
    using MSStylePart::MSStylePart;
    QString className() const override { return QStringLiteral("MSStyleBorderOptions"); }
    QList<double> dashPattern() const;
    int lineCapStyle() const { return int(json()["lineCapStyle"].toInteger(0)); }
    int lineJoinStyle() const { return int(json()["lineJoinStyle"].toInteger(0)); }
    void setDashPattern(const QList<double>& dashes);
    void setLineCapStyle(int style) { writeNumber("lineCapStyle", style); }
    void setLineJoinStyle(int style) { writeNumber("lineJoinStyle", style); }

    // New options (no dashes, butt caps, miter joins) of no document.
    static MSStyleBorderOptions create();
};
