#pragma once

#include <QPainterPath>
#include <QWidget>

// The spinner's arc for a progress between 0 and 1: head and tail travel round the circle at
// different speeds, so the arc grows and shrinks while it turns.
class YLLoadingLayer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoadingLayer)

public:
    explicit YLLoadingLayer(QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    // Redraws the arc.
    void setProgress(double progress);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double lineWidth);

    // Angles in degrees, 0 along the positive x axis, counter-clockwise positive.
    static double startAngle(double progress);
    static double endAngle(double progress);
    // The arc in a square of the given side (lower-left origin), centred, its radius inset by half the line.
    static QPainterPath arcPath(double progress, double side, double lineWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress = 0;
    double m_lineWidth = 4.0;
};
