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
        QJsonObject fill = defaultJson("fill");
        fill.insert(QStringLiteral("noiseIndex"), 0);
        fill.insert(QStringLiteral("noiseIntensity"), 0);
        fill.insert(QStringLiteral("patternFillType"), 1);
        fill.insert(QStringLiteral("patternTileScale"), 1);
        return MSStyleFill(fill, Detached{});
    }
};
