#pragma once

#include "model/MSStyleBasicFill.h"

// A fill of a style. Pattern fills refer to an image ("image" in the JSON).
class MSStyleFill : public MSStyleBasicFill
{
public:
    using MSStyleBasicFill::MSStyleBasicFill;
    QString className() const override { return QStringLiteral("MSStyleFill"); }
    int patternFillType() const { return int(json()["patternFillType"].toInteger(0)); }
    double patternTileScale() const { return json()["patternTileScale"].toDouble(1); }
    double noiseIntensity() const { return json()["noiseIntensity"].toDouble(); }

    // A new colour fill, switched on, of no document.
    static MSStyleFill create()
    {
        using namespace Qt::StringLiterals;
        QJsonObject fill = defaultJson("fill");
        fill.insert(u"noiseIndex"_s, 0);
        fill.insert(u"noiseIntensity"_s, 0);
        fill.insert(u"patternFillType"_s, 1);
        fill.insert(u"patternTileScale"_s, 1);
        return MSStyleFill(fill, Detached{});
    }
};
