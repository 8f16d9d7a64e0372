#include "YLCore/UIComponent/YLColorView.h"

#include <QBrush>
#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

void addStops(QGradient& target, const YLColorViewGradient& gradient)
{
    QGradientStops stops;
    for (const YLColorViewGradientStop& stop : gradient.stops)
        stops.append({std::clamp(stop.location, 0.0, 1.0), stop.color});
    // Qt wants the stops in order of location; equal locations keep their given order.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    target.setStops(stops);
}

} // namespace

YLColorView::YLColorView(QWidget* parent) : QWidget(parent) {}

void YLColorView::setFillColor(const QColor& color)
{
    m_fillColor = color;
    update();
}

void YLColorView::setGradient(std::optional<YLColorViewGradient> gradient)
{
    m_gradient = std::move(gradient);
    update();
}

void YLColorView::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void YLColorView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void YLColorView::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

std::optional<QBrush> YLColorView::gradientBrush(const YLColorViewGradient& gradient, const QRectF& bounds)
{
    const QPointF from(bounds.left() + gradient.from.x() * bounds.width(),
                       bounds.top() + gradient.from.y() * bounds.height());
    const QPointF to(bounds.left() + gradient.to.x() * bounds.width(),
                     bounds.top() + gradient.to.y() * bounds.height());
    switch (gradient.gradientType) {
    case YLColorViewGradient::Linear: {
        QLinearGradient linear(from, to);
        addStops(linear, gradient);
        return QBrush(linear);
    }
    case YLColorViewGradient::Radial: {
        // An ellipse around `from` whose radii reach `to` along each axis; when one axis is flat the
        // distance between the points makes it a circle.
        qreal radiusX = std::abs(to.x() - from.x());
        qreal radiusY = std::abs(to.y() - from.y());
        if (radiusX <= 0 || radiusY <= 0)
            radiusX = radiusY = std::hypot(to.x() - from.x(), to.y() - from.y());
        if (radiusX <= 0)
            radiusX = radiusY = 1e-3;
        QRadialGradient radial(QPointF(0, 0), radiusX);
        addStops(radial, gradient);
        QBrush brush(radial);
        QTransform transform;
        transform.translate(from.x(), from.y());
        transform.scale(1, radiusY / radiusX);
        brush.setTransform(transform);
        return brush;
    }
    case YLColorViewGradient::Conic: {
        // Always around the centre, starting towards the right edge, turning counter-clockwise on
        // screen as the bottom-up layers of the desktop draw it.
        QConicalGradient conic(bounds.center(), 0);
        addStops(conic, gradient);
        return QBrush(conic);
    }
    default:
        return std::nullopt;
    }
}

void YLColorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);

    if (m_gradient) {
        // The fill is ignored under a gradient; the background stays clear.
        if (const auto brush = gradientBrush(*m_gradient, bounds))
            painter.fillRect(bounds, *brush);
    } else if (m_fillColor.isValid()) {
        painter.fillRect(bounds, m_fillColor);
    }

    if (m_borderWidth > 0 && m_borderColor.isValid()) {
        // The border lies inside the bounds, over the content, following the corners.
        QPainterPath outer;
        outer.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
        const qreal inset = std::min(m_borderWidth, std::min(bounds.width(), bounds.height()) / 2);
        QPainterPath inner;
        const qreal innerRadius = std::max(0.0, m_cornerRadius - inset);
        inner.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), innerRadius, innerRadius);
        painter.fillPath(outer.subtracted(inner), m_borderColor);
    }
}
