#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

class MSLayer;
class MSShapePathLayer;

// Outlines of shape layers, in the layer's own coordinates (0, 0 to width, height).
namespace YLHostShapePath {

// A corner style of newer documents: 0 rounded, 1 smooth, 2 angled, 3 inside square, 4 inside arc.
enum class CornerStyle { Rounded = 0, Smooth = 1, Angled = 2, InsideSquare = 3, InsideArc = 4 };

struct Vertex
{
    QPointF point;
    QPointF curveFrom; // the control point leaving this vertex
    QPointF curveTo;   // the control point arriving at this vertex
    bool hasCurveFrom = false;
    bool hasCurveTo = false;
    double cornerRadius = 0;
};

// A path through vertices (already in layer coordinates). Straight corners with a radius are cut by
// the corner style; radii are clamped so that neighbouring corners do not overlap.
QPainterPath pathFromVertices(const QList<Vertex>& vertices, bool closed, CornerStyle style = CornerStyle::Rounded);

// The outline of a shape layer at a size (its frame's, or another when the layer is resized):
// its points with curves and corner radii from the points, the old single radius, or the style's corners.
QPainterPath pathForShape(const MSShapePathLayer& layer, const QSizeF& size);

// A rounded rectangle with radii for the top-left, top-right, bottom-right and bottom-left corners.
QPainterPath roundedRect(const QSizeF& size, const QList<double>& radii, CornerStyle style = CornerStyle::Rounded);

// The four radii of a style's "corners" (newer documents), or nothing.
QList<double> styleCornerRadii(const MSLayer& layer);
CornerStyle styleCornerStyle(const MSLayer& layer);

// Joins a path to another by a boolean operation: 0 union, 1 subtract, 2 intersect, 3 difference;
// -1 (none) appends it, so the winding rule decides.
QPainterPath combine(const QPainterPath& base, const QPainterPath& path, int operation);

} // namespace YLHostShapePath
