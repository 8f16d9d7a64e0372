/*
 * Draws a filled triangle whose direction depends on one flag and whose colour is looked up at
 * each paint. The setters store their value and schedule a repaint. A change of the shared
 * appearance also schedules one, so an untinted button picks up the new label colour.
 */
#include "YLCore/UIComponent/YLDisclosureButton.h"

#include "YLCore/UIComponent/YLAppearance.h"

#include <QPainter>
#include <QPainterPath>

YLDisclosureButton::YLDisclosureButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    connect(YLAppearance::instance(), &YLAppearance::changed, this, qOverload<>(&QWidget::update));
}

void YLDisclosureButton::setExpanded(bool expanded)
{
    m_expanded = expanded;
    update();
}

void YLDisclosureButton::setTintColor(std::optional<QColor> color)
{
    m_tint = std::move(color);
    update();
}

QColor YLDisclosureButton::tintColor() const
{
    return m_tint.value_or(YLAppearance::instance()->labelColor());
}

void YLDisclosureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    // A quarter of the shorter side. At 16 by 16 it is 4 around the centre (8, 8), so the expanded
    // triangle has its corners at (4, 6), (12, 6) and (8, 12).
    const qreal s = std::min(width(), height()) / 4.0;
    QPainterPath triangle;
    if (m_expanded) {
        triangle.moveTo(c.x() - s, c.y() - s / 2);
        triangle.lineTo(c.x() + s, c.y() - s / 2);
        triangle.lineTo(c.x(), c.y() + s);
    } else {
        triangle.moveTo(c.x() - s / 2, c.y() - s);
        triangle.lineTo(c.x() + s, c.y());
        triangle.lineTo(c.x() - s / 2, c.y() + s);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, tintColor());
}
