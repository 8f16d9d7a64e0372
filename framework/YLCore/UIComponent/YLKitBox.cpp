/*
 * Paints a rounded box from four stored values whose setters each schedule a repaint. Painting
 * fills the shape first and strokes the border over it, and returns early when neither would show.
 */
#include "YLCore/UIComponent/YLKitBox.h"

#include <QPainter>
#include <QPainterPath>

YLKitBox::YLKitBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void YLKitBox::setFillColor(const QColor& color)
{
    m_fillColor = color;
    update();
}

void YLKitBox::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void YLKitBox::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void YLKitBox::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void YLKitBox::paintEvent(QPaintEvent*)
{
    const bool fill = m_fillColor.isValid() && m_fillColor.alpha() > 0;
    const bool border = m_borderWidth > 0 && m_borderColor.isValid() && m_borderColor.alpha() > 0;
    if (!fill && !border)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path, so the path moves in by half the border width. A border of 2
    // on a 100 by 40 box gives a path of 98 by 38 at (1, 1).
    const QRectF bounds =
        QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2, -m_borderWidth / 2);
    QPainterPath path;
    path.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    if (fill)
        painter.fillPath(path, m_fillColor);
    if (border) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(path);
    }
}
