/*
 * Builds the JSON that MSStyleFill::create() and MSStyleBorder::create() start from before they
 * insert their own keys.
 */
#include "model/MSStyleBasicFill.h"

using namespace Qt::StringLiterals;

QJsonObject MSStyleBasicFill::defaultJson(const char* fileClass)
{
    const double grey = 0.847;
    // The gradient is there although fillType is 0, so a later switch to 1 finds one.
    return QJsonObject{
        {u"_class"_s, QString::fromLatin1(fileClass)},
        {u"isEnabled"_s, true},
        {u"fillType"_s, 0},
        {u"color"_s,
         QJsonObject{
             {u"_class"_s, u"color"_s}, {u"alpha"_s, 1}, {u"blue"_s, grey}, {u"green"_s, grey}, {u"red"_s, grey}}},
        {u"contextSettings"_s,
         QJsonObject{{u"_class"_s, u"graphicsContextSettings"_s}, {u"blendMode"_s, 0}, {u"opacity"_s, 1}}},
        {u"gradient"_s, MSGradient::defaultJson()}};
}
