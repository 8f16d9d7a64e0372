/*
 * Builds the JSON of a new drop or inner shadow.
 */
#include "model/MSStyleShadow.h"

using namespace Qt::StringLiterals;

MSStyleShadow MSStyleShadow::create(bool inner)
{
    QJsonObject shadow{
        {u"_class"_s, inner ? u"innerShadow"_s : u"shadow"_s},
        {u"isEnabled"_s, true},
        {u"blurRadius"_s, 4},
        {u"color"_s,
         QJsonObject{{u"_class"_s, u"color"_s}, {u"alpha"_s, 0.5}, {u"blue"_s, 0}, {u"green"_s, 0}, {u"red"_s, 0}}},
        {u"contextSettings"_s,
         QJsonObject{{u"_class"_s, u"graphicsContextSettings"_s}, {u"blendMode"_s, 0}, {u"opacity"_s, 1}}},
        {u"offsetX"_s, 0},
        {u"offsetY"_s, 2},
        {u"spread"_s, 0}};
    // The JSON has no isInnerShadow key, so the flag passed here is what makes isInnerShadow()
    // true for a new inner shadow.
    return MSStyleShadow(shadow, inner);
}
