#pragma once

#include "model/MSStyleBasicFill.h"

// A border of a style: position 0 centre, 1 inside, 2 outside; thickness in points.
class MSStyleBorder : public MSStyleBasicFill
{
public:
    using MSStyleBasicFill::MSStyleBasicFill;
    QString className() const override { return QStringLiteral("MSStyleBorder"); }
    int position() const { return int(json()["position"].toInteger(0)); }
    double thickness() const { return json()["thickness"].toDouble(1); }
    void setPosition(int position) { writeNumber("position", position); }
    void setThickness(double thickness) { writeNumber("thickness", thickness); }

    // A new colour border, switched on, inside, one point thick, of no document.
    static MSStyleBorder create()
    {
        using namespace Qt::StringLiterals;
        QJsonObject border = defaultJson("border");
        border.insert(u"position"_s, 1);
        border.insert(u"thickness"_s, 1);
        return MSStyleBorder(border, Detached{});
    }
};
