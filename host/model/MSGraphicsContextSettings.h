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
        using namespace Qt::StringLiterals;
        return MSGraphicsContextSettings(
            QJsonObject{{u"_class"_s, u"graphicsContextSettings"_s}, {u"blendMode"_s, 0}, {u"opacity"_s, 1}},
            Detached{});
    }
};
