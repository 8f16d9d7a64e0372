/*
 * Computes rectangles for layers in canvas coordinates. getAbsoluteInfluenceRect starts from the
 * outline box of getAbsoluteRect and widens it by borders, then shadows, then blur, each step
 * working on the rectangle the one before left. The other functions join the bounds of child
 * records already parsed, or give the upright box around a rectangle or path turned about its
 * centre.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadGetLayerBounds.h"

#include "Application/Common/YLSketchVersionHelper.h"

#include "model/MSLayer.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Thresholds parsed once: the walks compare with them for every layer.
const YLSketchVersion kFramesRelease = YLSketchVersionHelper::parseSketchVersionWithString(QStringLiteral("2025.1.1"));

// Shadows and blurs are drawn in the layer's rotated space; near 45 degrees their reach on the canvas grows.
double rotationDivisor(double rotation)
{
    // Splitting off the fraction lets the whole degrees be reduced with an integer remainder. For
    // 50.5 this gives 5 + 0.5 = 5.5 and a divisor of cos 5.5° = 0.995; multiples of 45 give
    // exactly 1. The reduced angle stays between -45 and 45, so the divisor is never below about
    // 0.707 and dividing by it never meets zero.
    const double whole = std::trunc(rotation);
    const long long degrees = static_cast<long long>(whole);
    const double reduced = double(degrees % 45) + (rotation - whole);
    return reduced != 0 ? std::cos(reduced * std::numbers::pi / 180) : 1.0;
}

} // namespace

QRectF YLDesignUploadGetLayerBounds::getAbsoluteRect(const MSLayer* layer)
{
    if (!layer)
        return {};
    return layer->pathForAbsoluteRect().boundingRect();
}

QRectF YLDesignUploadGetLayerBounds::getAbsoluteInfluenceRect(const MSLayer* layer)
{
    QRectF rect = getAbsoluteRect(layer);
    // A null layer has an empty rectangle by now, and a layer that is not an MSStyledLayer has its
    // plain outline box.
    if (!layer || !layer->isKindOfClass(QStringLiteral("MSStyledLayer")))
        return rect;
    const double divisor = rotationDivisor(layer->absoluteRotation());
    const MSStyle style = layer->style();
    if (!style.isValid())
        return rect;

    double border = 0;
    for (const MSStyleBorder& item : style.borders()) {
        if (!item.isEnabled())
            continue;
        // Position 0 reaches out by half the thickness, position 2 by all of it, and other
        // positions add nothing. The widest border wins, they are not summed: thickness 4 at
        // position 0 and thickness 3 at position 2 give max(2, 3) = 3.
        if (item.position() == 0)
            border = std::max(border, item.thickness() / 2);
        else if (item.position() == 2)
            border = std::max(border, item.thickness());
    }
    if (border > 0) {
        const double grow = std::abs(border / divisor);
        rect.adjust(-grow, -grow, grow, grow);
    }

    double left = rect.left();
    double top = rect.top();
    double right = rect.right();
    double bottom = rect.bottom();
    // Each shadow is measured from rect, which stays unchanged during the loop, so shadows do not
    // stack; every side keeps its farthest reach. With divisor 1, offsetX 10, blur radius 4 and
    // spread 2, the reach is 6: the left side stays, as 10 - 6 is above 0, and the right side
    // moves out by 16.
    for (const MSStyleShadow& shadow : style.shadows()) {
        if (!shadow.isEnabled())
            continue;
        const double dx = shadow.offsetX() / divisor;
        const double dy = shadow.offsetY() / divisor;
        const double spread = std::max(0.0, (shadow.blurRadius() + shadow.spread()) / divisor);
        left = std::min(left, rect.left() + std::min(0.0, dx - spread));
        right = std::max(right, rect.right() + std::max(0.0, dx + spread));
        top = std::min(top, rect.top() + std::min(0.0, dy - spread));
        bottom = std::max(bottom, rect.bottom() + std::max(0.0, dy + spread));
    }
    rect = QRectF(QPointF(left, top), QPointF(right, bottom));

    double blur = 0;
    // From this version on the style is read as a list of blurs, of which the widest counts;
    // before it there is a single blur.
    if (YLSketchVersionHelper::instance().isGreateAndEqual(kFramesRelease)) {
        if (const std::optional<QList<MSStyleBlur>> blurs = style.blurs()) {
            for (const MSStyleBlur& item : *blurs) {
                if (!item.isEnabled() || item.type() == 3)
                    continue;
                const double factor = item.type() == 2 ? 8 : 6;
                blur = std::max(blur, std::abs(factor * item.radius() / divisor));
            }
        }
    } else if (const std::optional<MSStyleBlur> item = style.blur()) {
        if (item->isEnabled() && item->type() >= 0 && item->type() <= 2) {
            const double factor = item->type() == 2 ? 8 : 6;
            blur = std::abs(factor * item->radius() / divisor);
        }
    }
    // Half the blur goes to each side: type 0 with radius 10 and divisor 1 gives 60, so every edge
    // moves out by 30. With no blur this changes nothing.
    rect.adjust(-blur / 2, -blur / 2, blur / 2, blur / 2);
    return rect;
}

QRectF YLDesignUploadGetLayerBounds::getAbsoluteRectByChildren(const QList<YLModelLayerDataPtr>& children)
{
    // The seeds lie far outside usual coordinates, so the first counted child replaces them. If no
    // child counts, they remain and the width and height come out as -19999999998, a rectangle for
    // which QRectF::isValid() is false.
    double left = 9999999999.0;
    double top = 9999999999.0;
    double right = -9999999999.0;
    double bottom = -9999999999.0;
    for (const YLModelLayerDataPtr& child : children) {
        // Masks do not widen the union. A child without bounds still takes part, with a default
        // YLModelLayerBound.
        if (!child || (child->basic && child->basic->type == QStringLiteral("mask")))
            continue;
        const YLModelLayerBound bounds = child->bounds.value_or(YLModelLayerBound());
        left = std::min(left, bounds.left);
        top = std::min(top, bounds.top);
        right = std::max(right, bounds.left + bounds.width);
        bottom = std::max(bottom, bounds.top + bounds.height);
    }
    return QRectF(left, top, right - left, bottom - top);
}

QRectF YLDesignUploadGetLayerBounds::getRotateRect(const QRectF& rect, double rotate)
{
    if (rotate == 0)
        return rect;
    const double angle = rotate * std::numbers::pi / 180;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const QPointF centre = rect.center();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const QPointF corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i].x() - centre.x();
        const double dy = corners[i].y() - centre.y();
        // Turns the corner about the centre. A 100 by 50 rectangle at the origin turned by 90
        // degrees has its centre at (50, 25) and becomes 50 by 100 at (25, -25).
        const double x = centre.x() + dx * cosine - dy * sine;
        const double y = centre.y() + dx * sine + dy * cosine;
        // The first corner sets all four limits, so their initial zeros never count as a point.
        if (i == 0 || x < minX)
            minX = x;
        if (i == 0 || y < minY)
            minY = y;
        if (i == 0 || x > maxX)
            maxX = x;
        if (i == 0 || y > maxY)
            maxY = y;
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QRectF YLDesignUploadGetLayerBounds::getPathRotatedBoundingBoxByCenter(const QPainterPath& path, double rotate)
{
    const QRectF box = path.boundingRect();
    if (rotate == 0)
        return box;
    QTransform transform;
    // QTransform applies the last call first: the path's centre moves to the origin, the path
    // turns there, then it moves back. The path itself is turned rather than its box, so the
    // result can be tighter than getRotateRect's, as for a circle at 45 degrees.
    transform.translate(box.center().x(), box.center().y());
    transform.rotate(rotate);
    transform.translate(-box.center().x(), -box.center().y());
    return transform.map(path).boundingRect();
}
