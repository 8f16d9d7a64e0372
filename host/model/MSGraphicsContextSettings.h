#pragma once

#include "model/MSStylePart.h"

// Opacity and blend mode of a style or a fill.
class MSGraphicsContextSettings : public MSStylePart
{
public:
    using MSStylePart::MSStylePart;
    QString className() const override { return QStringLiteral("MSGraphicsContextSettings"); }
    double opacity() const { return json()["opacity"].toDouble(1); }
    int blendMode() const { return int(json()["blendMode"].toInteger(0)); }
};
