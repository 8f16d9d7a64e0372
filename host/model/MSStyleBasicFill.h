#pragma once

#include "model/MSColor.h"
#include "model/MSGradient.h"
#include "model/MSGraphicsContextSettings.h"
#include "model/MSStylePart.h"

// What fills and borders share: fill type (0 colour, 1 gradient, 4 pattern, 5 noise), colour, gradient.
class MSStyleBasicFill : public MSStylePart
{
public:
    using MSStylePart::MSStylePart;
    QString className() const override { return QStringLiteral("MSStyleBasicFill"); }
    int fillType() const { return int(json()["fillType"].toInteger(0)); }
    MSColor color() const { return MSColor::fromJson(json()["color"]); }
    MSGradient gradient() const { return part<MSGradient>("gradient"); }
    bool hasContextSettings() const { return json()["contextSettings"].isObject(); }
    MSGraphicsContextSettings contextSettings() const { return part<MSGraphicsContextSettings>("contextSettings"); }

    void setFillType(int fillType) { writeNumber("fillType", fillType); }
    void setColor(const MSColor& color) { writeColor("color", color); }
    // A copy of the gradient becomes the fill's.
    void setGradient(const MSGradient& gradient) { writePart("gradient", gradient); }

protected:
    // The keys every fill and border of the host starts with: a grey colour, the default gradient.
    static QJsonObject defaultJson(const char* fileClass);
};
