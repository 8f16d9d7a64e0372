/*
 * Parses the point strings in the JSON at each call; an unreadable handle falls back to the point
 * itself, an unreadable point to (0, 0).
 */
#include "model/MSCurvePoint.h"

#include "model/YLHostGeometry.h"

QPointF MSCurvePoint::point() const
{
    return YLHostGeometry::parsePoint(json()["point"].toString()).value_or(QPointF());
}

QPointF MSCurvePoint::curveFrom() const
{
    return YLHostGeometry::parsePoint(json()["curveFrom"].toString()).value_or(point());
}

QPointF MSCurvePoint::curveTo() const
{
    return YLHostGeometry::parsePoint(json()["curveTo"].toString()).value_or(point());
}
