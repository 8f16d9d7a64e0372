/*
 * Turns one progress number into two angles and strokes the arc between them in the accent colour.
 * The setters only store a value and ask for a repaint; paintEvent works out the path anew each
 * time.
 */
#include "YLCore/UIComponent/YLLoadingLayer.h"

#include "YLCore/UIComponent/YLAppearance.h"

#include <QPainter>

#include <cmath>

namespace {

// A full turn in 0.7 of the cycle, against 0.3 at the fast rate. Each end thus makes two turns per
// cycle, and -630 degrees at progress 1 meets 90 at progress 0 without a jump.
constexpr double kSlowRate = 3600.0 / 7.0;
constexpr double kFastRate = 1200.0;

} // namespace

YLLoadingLayer::YLLoadingLayer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void YLLoadingLayer::setProgress(double progress)
{
    m_progress = progress;
    update();
}

void YLLoadingLayer::setLineWidth(double lineWidth)
{
    m_lineWidth = lineWidth;
    update();
}

double YLLoadingLayer::startAngle(double progress)
{
    // At 0.3 the start is at -270 and the end near -64, so the arc spans about 206 degrees and
    // keeps that length until 0.7.
    return progress <= 0.3 ? 90.0 - kFastRate * progress : -270.0 - kSlowRate * (progress - 0.3);
}

double YLLoadingLayer::endAngle(double progress)
{
    return progress <= 0.7 ? 90.0 - kSlowRate * progress : -270.0 - kFastRate * (progress - 0.7);
}

QPainterPath YLLoadingLayer::arcPath(double progress, double side, double lineWidth)
{
    const double start = startAngle(progress);
    // Counter-clockwise from the start angle round to the end angle.
    double sweep = std::fmod(endAngle(progress) - start, 360.0);
    // fmod keeps the sign of the difference, and a negative sweep would make arcTo run clockwise.
    if (sweep < 0)
        sweep += 360.0;
    const double radius = side / 2.0 - lineWidth / 2.0;
    const QRectF circle(side / 2.0 - radius, side / 2.0 - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(circle, start);
    path.arcTo(circle, start, sweep);
    return path;
}

void YLLoadingLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The arc's angles count counter-clockwise with y up; Qt's arcs do the same on screen.
    QPen pen(YLAppearance::instance()->accentColor(), m_lineWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawPath(arcPath(m_progress, width(), m_lineWidth));
}
