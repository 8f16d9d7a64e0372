/*
 * Reads a blur's centre from its stored text and builds the JSON of a new blur.
 */
#include "model/MSStyleBlur.h"

#include "model/YLHostGeometry.h"

using namespace Qt::StringLiterals;

// A text that parsePoint can't read also gives the middle, (0.5, 0.5).
QPointF MSStyleBlur::center() const
{
    return YLHostGeometry::parsePoint(json()["center"].toString()).value_or(QPointF(0.5, 0.5));
}

MSStyleBlur MSStyleBlur::create()
{
    // The centre is stored as text, the form center() parses.
    return MSStyleBlur(QJsonObject{{u"_class"_s, u"blur"_s},
                                   {u"isEnabled"_s, true},
                                   {u"center"_s, u"{0.5, 0.5}"_s},
                                   {u"motionAngle"_s, 0},
                                   {u"radius"_s, 10},
                                   {u"saturation"_s, 1},
                                   {u"type"_s, 0}},
                       Detached{});
}
