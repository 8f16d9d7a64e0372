/*
 * Shows a spinning arc over its parent, driven by a timer that moves the arc's progress on by one
 * step per tick. The arc is built on the first show and built again on each later resize, starting
 * from progress 0.
 */
#include "YLCore/UIComponent/YLLoadingView.h"

#include "YLCore/UIComponent/YLLoadingLayer.h"
#include "YLCore/YLTimings.h"

YLLoadingView::YLLoadingView(QWidget* parent) : QWidget(parent)
{
    setupUI();
}

YLLoadingView::YLLoadingView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    setupUI();
}

void YLLoadingView::setupUI()
{
    // Transparent, but it covers the page so that its controls take no clicks while it waits.
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("loadingView"));
}

double YLLoadingView::nextProgress(double progress)
{
    progress += 0.005;
    // Subtracting keeps the overshoot, so 0.998 goes to 1.003 and then 0.003, and the turn stays
    // even.
    if (progress > 1.0)
        progress -= 1.0;
    return progress;
}

void YLLoadingView::drawRect(const QRectF& rect)
{
    if (m_loadingLayer)
        delete m_loadingLayer.data();
    stopAnimation();

    auto* layer = new YLLoadingLayer(this);
    layer->setProgress(0);
    layer->setLineWidth(m_lineWidth);
    // Only the size of `rect` counts: 400 by 300 puts the arc of 40 at 180, 130.
    layer->setGeometry(QRectF((rect.width() - m_loadingSize) / 2.0, (rect.height() - m_loadingSize) / 2.0,
                              m_loadingSize, m_loadingSize)
                           .toRect());
    layer->show();
    m_loadingLayer = layer;

    auto* timer = new QTimer(this);
    // With the layer as context, the connection ends when the layer is deleted, so no tick reaches
    // a dead arc.
    connect(timer, &QTimer::timeout, layer, [layer] { layer->setProgress(nextProgress(layer->progress())); });
    timer->start(YLTimings::current().loadingTick);
    m_timer = timer;
}

void YLLoadingView::stopAnimation()
{
    if (m_timer) {
        m_timer->stop();
        delete m_timer.data();
        m_timer = nullptr;
    }
}

void YLLoadingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loadingLayer)
        drawRect(rect());
}

void YLLoadingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the first show there is no arc to centre again; showEvent builds it at the size then
    // in force.
    if (m_loadingLayer)
        drawRect(rect());
}
