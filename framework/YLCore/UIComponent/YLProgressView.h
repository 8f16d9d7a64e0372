#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QWidget>

// The circular progress indicator: a grey track, an arc in the accent colour that grows clockwise
// from the top as the progress rises from 0 to 100, and optionally the percentage in the middle.
class YLProgressView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLProgressView)
    // Read by the host's scripted steps, which wait while a page's progress moves.
    Q_PROPERTY(double progress READ progress)

public:
    // 50 by 50 unless a size is set.
    explicit YLProgressView(QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    // Setting a field changes nothing on screen until the next update or redraw.
    void setProgress(double progress) { m_progress = progress; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    bool showText() const { return m_showText; }
    void setShowText(bool show) { m_showText = show; }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color) { m_fontColor = color; }
    // The track colour chosen by the appearance at the last draw; invalid before the first.
    QColor gridColor() const { return m_gridColor; }

    // Stores the percentage and redraws.
    void updateProgrss(double progress);
    void updateView();

    // The ring's geometry for the current size and line width.
    QPointF ringCenter() const;
    double ringRadius() const;
    // The arc runs counter-clockwise from the start angle to 90 degrees (the top), in degrees of
    // the usual upward y axis; the progress is limited to 0..100 for it.
    static double arcStartAngle(double progress);
    // "%d%" from the integer part of the unlimited progress, truncated towards zero.
    static QString progressText(double progress);
    // The text's font: "PingFangSC-Semibold" when that family is installed, else the default face.
    static QFont textFont(int fontSize, bool pingFangInstalled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress = 0;
    double m_lineWidth = 6;
    bool m_showText = false;
    int m_fontSize = 20;
    QColor m_fontColor;
    QColor m_gridColor;
};
