#pragma once

#include <QColor>
#include <QWidget>

// The kit's box: a view that paints an optional fill and border with rounded corners. Boxes of the
// kit are of the custom type: no title, no border and a clear fill unless set.
class YLKitBox : public QWidget
{
    Q_OBJECT

public:
    explicit YLKitBox(QWidget* parent = nullptr);

    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fillColor;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
    qreal m_cornerRadius = 0;
};
