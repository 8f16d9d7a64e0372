/*
 * Turns the points of a shape layer into a QPainterPath and joins such paths by boolean
 * operations. pathForShape scales the points to the requested size, settles where the corner radii
 * come from and hands the vertices to pathFromVertices, which roundedRect uses too. That function
 * works in two passes: it first cuts the qualifying corners back along their edges, then walks the
 * segments between the cut points and draws a corner wherever a segment ends at a cut one. No
 * state is kept between calls.
 */
#include "render/YLHostShapePath.h"

#include "model/MSRectangleShape.h"
#include "model/MSShapePathLayer.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace YLHostShapePath {

namespace {

double length(const QPointF& vector)
{
    return std::hypot(vector.x(), vector.y());
}

bool isStraightCorner(const Vertex& vertex)
{
    return !vertex.hasCurveFrom && !vertex.hasCurveTo;
}

// The control point leaving `from` towards `to`, or `from` itself for a straight segment.
QPointF controlFrom(const Vertex& from)
{
    return from.hasCurveFrom ? from.curveFrom : from.point;
}
// Falling back to the point itself lets the caller recognise a straight segment by comparing
// control points with vertices.
QPointF controlTo(const Vertex& to)
{
    return to.hasCurveTo ? to.curveTo : to.point;
}

// A corner after cutting. While `cut` is false the other fields are unset, and the vertex itself
// ends one segment and starts the next.
struct Corner
{
    bool cut = false;
    QPointF enter; // where the corner's curve starts (on the incoming edge)
    QPointF leave; // where it ends (on the outgoing edge)
    QPointF point;
    double radius = 0;
    double sweep = 0; // the turn of the path at the corner, in radians
};

} // namespace

QPainterPath pathFromVertices(const QList<Vertex>& vertices, bool closed, CornerStyle style)
{
    QPainterPath path;
    const int count = int(vertices.size());
    if (count == 0)
        return path;

    // Corners with a radius, cut back along both edges; each edge gives at most half to each corner.
    QList<Corner> corners(count);
    for (int i = 0; i < count; ++i) {
        const Vertex& vertex = vertices[i];
        if (vertex.cornerRadius <= 0 || !isStraightCorner(vertex))
            continue;
        // The ends of an open path have a single edge each, so there is nothing to cut between.
        if (!closed && (i == 0 || i == count - 1))
            continue;
        const Vertex& previous = vertices[(i + count - 1) % count];
        const Vertex& next = vertices[(i + 1) % count];
        // Cut points are measured along straight edges, so a curve on either side leaves the
        // corner sharp.
        if (!isStraightCorner(previous) && previous.hasCurveFrom)
            continue;
        if (!isStraightCorner(next) && next.hasCurveTo)
            continue;
        const QPointF toPrevious = previous.point - vertex.point;
        const QPointF toNext = next.point - vertex.point;
        const double lengthPrevious = length(toPrevious);
        const double lengthNext = length(toNext);
        // Coincident points give no direction and would divide by zero below.
        if (lengthPrevious <= 0 || lengthNext <= 0)
            continue;
        const QPointF a = toPrevious / lengthPrevious;
        const QPointF b = toNext / lengthNext;
        // Rounding can push the dot product slightly past 1 or -1, where acos gives NaN.
        const double cosine = std::clamp(a.x() * b.x() + a.y() * b.y(), -1.0, 1.0);
        const double interior = std::acos(cosine);
        // Near 0 the path folds back on itself and the tangent below goes to zero; near π it runs
        // straight on and has no corner to cut.
        if (interior < 1e-3 || interior > M_PI - 1e-3)
            continue;
        const double tangent = std::tan(interior / 2);
        double radius = vertex.cornerRadius;
        // An arc of radius r touches both edges at r / tan(interior / 2) from the corner: a radius
        // of 10 cuts back 10 at a right angle and about 17.3 at 60 degrees.
        double distance = radius / tangent;
        // With edges of 100 and 12, a radius of 10 at a right angle is cut back 6, which leaves
        // the other 6 to the neighbour.
        const double limit = std::min(lengthPrevious, lengthNext) / 2;
        if (distance > limit) {
            distance = limit;
            radius = distance * tangent;
        }
        Corner& corner = corners[i];
        corner.cut = true;
        corner.point = vertex.point;
        corner.enter = vertex.point + a * distance;
        corner.leave = vertex.point + b * distance;
        corner.radius = radius;
        corner.sweep = M_PI - interior;
    }

    auto startOf = [&](int i) { return corners[i].cut ? corners[i].leave : vertices[i].point; };
    auto endOf = [&](int i) { return corners[i].cut ? corners[i].enter : vertices[i].point; };

    auto drawCorner = [&](const Corner& corner) {
        switch (style) {
        case CornerStyle::Angled:
            path.lineTo(corner.leave);
            break;
        case CornerStyle::InsideSquare: {
            // A square notch: from each cut point straight in, meeting inside the corner.
            const QPointF inner = corner.enter + corner.leave - corner.point;
            // For the corner (100, 0) of a square with sides of 100, cut back by 10, enter is (90,
            // 0), leave is (100, 10) and inner is (90, 10).
            path.lineTo(inner);
            path.lineTo(corner.leave);
            break;
        }
        case CornerStyle::InsideArc: {
            const QPointF inner = corner.enter + corner.leave - corner.point;
            const double k = 4.0 / 3 * std::tan(corner.sweep / 4) / std::tan(corner.sweep / 2);
            // The handles have the rounded corner's length but aim at the inner point, so the
            // curve bends into the shape.
            path.cubicTo(corner.enter + (inner - corner.enter) * k, corner.leave + (inner - corner.leave) * k,
                         corner.leave);
            break;
        }
        case CornerStyle::Rounded:
        case CornerStyle::Smooth: {
            // A circular arc as one cubic: handles of 4/3·tan(θ/4)·r along the edges.
            const double k = 4.0 / 3 * std::tan(corner.sweep / 4) / std::tan(corner.sweep / 2);
            // From enter to the corner it is r·tan(θ/2), so dividing by that tangent makes k a
            // fraction of this distance, about 0.552 at a right angle.
            path.cubicTo(corner.enter + (corner.point - corner.enter) * k,
                         corner.leave + (corner.point - corner.leave) * k, corner.leave);
            break;
        }
        }
    };

    // A closed path starts behind the cut of vertex 0; its last segment comes back to that vertex
    // and draws the corner, which ends exactly here.
    path.moveTo(startOf(0));
    const int segments = closed ? count : count - 1;
    for (int s = 0; s < segments; ++s) {
        const int from = s;
        const int to = (s + 1) % count;
        const QPointF c1 = controlFrom(vertices[from]);
        const QPointF c2 = controlTo(vertices[to]);
        const QPointF end = endOf(to);
        // Segments touching a cut corner take the line branch, since neither end has a control
        // point there. A curve therefore starts and ends at the vertices themselves.
        if (c1 == vertices[from].point && c2 == vertices[to].point)
            path.lineTo(end);
        else
            path.cubicTo(c1, c2, end);
        if (corners[to].cut && (closed || to != 0))
            drawCorner(corners[to]);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// A short list is filled up with its last value: [8] gives 8 four times, [4, 8] gives 4, 8, 8, 8.
QList<double> styleCornerRadii(const MSLayer& layer)
{
    const YLHostJsonView radii = layer.json()["style"]["corners"]["radii"];
    if (!radii.isArray() || radii.size() == 0)
        return {};
    QList<double> result;
    for (int i = 0; i < radii.size(); ++i)
        result.append(radii.at(i).toDouble());
    while (result.size() < 4)
        result.append(result.last());
    return result;
}

CornerStyle styleCornerStyle(const MSLayer& layer)
{
    // The range is checked before the cast, so an unknown number falls back to rounded corners.
    const qint64 style = layer.json()["style"]["corners"]["style"].toInteger(0);
    return style >= 0 && style <= 4 ? CornerStyle(style) : CornerStyle::Rounded;
}

// Missing and negative radii give sharp corners. Oversized ones are limited by pathFromVertices:
// 50 on a 20 by 20 square becomes 10.
QPainterPath roundedRect(const QSizeF& size, const QList<double>& radii, CornerStyle style)
{
    const double w = size.width();
    const double h = size.height();
    QList<Vertex> vertices(4);
    const QPointF points[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].point = points[i];
        vertices[i].cornerRadius = i < radii.size() ? std::max(0.0, radii[i]) : 0;
    }
    return pathFromVertices(vertices, true, style);
}

QPainterPath pathForShape(const MSShapePathLayer& layer, const QSizeF& size)
{
    const QList<MSCurvePoint> points = layer.points();
    QList<Vertex> vertices;
    vertices.reserve(points.size());
    const double w = size.width();
    const double h = size.height();
    // Points are stored as fractions of the frame: (0.5, 0.25) at 200 by 100 becomes (100, 25).
    // Radii are not scaled.
    auto scaled = [w, h](const QPointF& unitPoint) { return QPointF(unitPoint.x() * w, unitPoint.y() * h); };
    bool anyRadius = false;
    CornerStyle style = CornerStyle::Rounded;
    for (const MSCurvePoint& point : points) {
        Vertex vertex;
        vertex.point = scaled(point.point());
        // Straight points may still carry control points equal to the point; only real curves count.
        const bool straight = point.curveMode() == 1;
        vertex.hasCurveFrom = !straight && point.hasCurveFrom();
        vertex.hasCurveTo = !straight && point.hasCurveTo();
        vertex.curveFrom = scaled(point.curveFrom());
        vertex.curveTo = scaled(point.curveTo());
        vertex.cornerRadius = point.cornerRadius();
        anyRadius = anyRadius || vertex.cornerRadius > 0;
        // One style serves the whole path, so the last point with a non-zero style decides.
        if (point.cornerStyle() > 0 && point.cornerStyle() <= 4)
            style = CornerStyle(point.cornerStyle());
        vertices.append(vertex);
    }
    const bool isRectangle = layer.isKindOfClass(QStringLiteral("MSRectangleShape")) && vertices.size() == 4;
    // Radii on the points win over the style's corners, and those over the single fixed radius. A
    // rectangle whose point count is no longer four keeps to its points.
    if (isRectangle && !anyRadius) {
        QList<double> radii = styleCornerRadii(layer);
        if (!radii.isEmpty()) {
            style = styleCornerStyle(layer);
        } else if (layer.fixedRadius() > 0) {
            radii = {layer.fixedRadius(), layer.fixedRadius(), layer.fixedRadius(), layer.fixedRadius()};
        }
        for (int i = 0; i < 4 && i < radii.size(); ++i)
            vertices[i].cornerRadius = radii[i];
    }
    QPainterPath path = pathFromVertices(vertices, layer.isClosed(), style);
    // Set explicitly because a new QPainterPath fills by the odd-even rule.
    path.setFillRule(layer.style().windingRule() == 0 ? Qt::WindingFill : Qt::OddEvenFill);
    return path;
}

QPainterPath combine(const QPainterPath& base, const QPainterPath& path, int operation)
{
    switch (operation) {
    case -1: {
        // No operation: the outlines join one path, filled by its winding rule.
        QPainterPath joined = base;
        joined.addPath(path);
        return joined;
    }
    case 1:
        return base.subtracted(path);
    case 2:
        return base.intersected(path);
    case 3:
        // What either path covers alone: spans 0 to 10 and 5 to 15 leave 0 to 5 and 10 to 15.
        return base.subtracted(path).united(path.subtracted(base));
    default:
        return base.united(path);
    }
}

} // namespace YLHostShapePath
