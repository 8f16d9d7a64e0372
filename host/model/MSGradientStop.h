#pragma once

#include "model/MSColor.h"
#include "model/MSStylePart.h"

// One stop of a gradient: a position from 0 to 1 and a colour.
class MSGradientStop : public MSStylePart
{
public:
    using MSStylePart::MSStylePart;
    QString className() const override { return QStringLiteral("MSGradientStop"); }
    double position() const { return json()["position"].toDouble(); }
    MSColor color() const { return MSColor::fromJson(json()["color"]); }
    void setColor(const MSColor& color) { writeColor("color", color); }
    void setPosition(double position) { writeNumber("position", position); }

    // A new stop of no document.
    static MSGradientStop create(const MSColor& color, double position)
    {
        using namespace Qt::StringLiterals;
        MSGradientStop stop(QJsonObject{{u"_class"_s, u"gradientStop"_s}}, Detached{});
        stop.setPosition(position);
        stop.setColor(color);
        return stop;
    }
};
