#pragma once

#include "YLCore/UIComponent/YLColorViewDelegate.h"
#include "YLCore/UIComponent/YLColorViewGradient.h"
#include "YLCore/YLWeakDelegate.h"

#include <QWidget>

#include <optional>

class QGradient;

// A colour swatch: a solid colour or a linear, radial or conic gradient, with an optional border
// and rounded corners that clip it.
class YLColorView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLColorView)

public:
    explicit YLColorView(QWidget* parent = nullptr);

    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);
    const std::optional<YLColorViewGradient>& gradient() const { return m_gradient; }
    void setGradient(std::optional<YLColorViewGradient> gradient);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    YLColorViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(YLColorViewDelegate* delegate) { m_delegate.set(delegate); }

    // The brush that paints the gradient over the given bounds; none for an unknown type.
    static std::optional<QBrush> gradientBrush(const YLColorViewGradient& gradient, const QRectF& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fillColor;
    std::optional<YLColorViewGradient> m_gradient;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    QColor m_borderColor;
    YLWeakDelegate<YLColorViewDelegate> m_delegate;
};
