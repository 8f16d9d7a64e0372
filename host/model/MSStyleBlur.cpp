#include "model/MSStyleBlur.h"

#include "model/YLHostGeometry.h"

QPointF MSStyleBlur::center() const
{
    return YLHostGeometry::parsePoint(json()["center"].toString()).value_or(QPointF(0.5, 0.5));
}
