#pragma once

#include "model/MSModelObject.h"

#include <QRectF>

// A rectangle of doubles: a layer's frame (in its parent's coordinates) or any rectangle a caller builds
// with `new` and `setRect:`. A value: changing it does not move a layer (use MSLayer::setFrame).
class MSRect : public MSModelObject
{
public:
    MSRect() = default;
    explicit MSRect(const QRectF& rect) : m_rect(rect) {}
    MSRect(double x, double y, double width, double height) : m_rect(x, y, width, height) {}

    QString className() const override { return QStringLiteral("MSRect"); }

    double x() const { return m_rect.x(); }
    double y() const { return m_rect.y(); }
    double width() const { return m_rect.width(); }
    double height() const { return m_rect.height(); }
    QRectF rect() const { return m_rect; }
    void setRect(const QRectF& rect) { m_rect = rect; }
    void setX(double x) { m_rect.moveLeft(x); }
    void setY(double y) { m_rect.moveTop(y); }
    void setWidth(double width) { m_rect.setWidth(width); }
    void setHeight(double height) { m_rect.setHeight(height); }

    bool operator==(const MSRect& other) const { return m_rect == other.m_rect; }

private:
    QRectF m_rect;
};
