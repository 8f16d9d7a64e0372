#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "YLCore/UIComponent/YLLoadingLayer.h"

// The transparent overlay that covers a page while it waits, with a spinning arc in its centre.
class YLLoadingView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoadingView)

public:
    explicit YLLoadingView(QWidget* parent = nullptr);
    YLLoadingView(const QRect& frame, QWidget* parent);

    double duration() const { return m_duration; }
    double lineWidth() const { return m_lineWidth; }
    double loadingSize() const { return m_loadingSize; }
    YLLoadingLayer* loadingLayer() const { return m_loadingLayer; }
    QTimer* timer() const { return m_timer; }

    // Installs a fresh arc, centred in `rect`, and starts its animation; the previous arc goes.
    void drawRect(const QRectF& rect);
    void stopAnimation();

    // One animation tick: 0.005 of a cycle.
    static double nextProgress(double progress);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();

    double m_duration = 2.0;
    double m_lineWidth = 4.0;
    double m_loadingSize = 40.0;
    QPointer<YLLoadingLayer> m_loadingLayer;
    QPointer<QTimer> m_timer;
};
