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
    void setOpacity(double opacity) { writeNumber("opacity", opacity); }
    void setBlendMode(int blendMode) { writeNumber("blendMode", blendMode); }

    // New settings (opacity 1, normal blending) of no document.
    static MSGraphicsContextSettings create()
    {
        return MSGraphicsContextSettings(
            QJsonObject{{QStringLiteral("_class"), QStringLiteral("graphicsContextSettings")},
                        {QStringLiteral("blendMode"), 0},
                        {QStringLiteral("opacity"), 1}},
            Detached{});
    }
};
