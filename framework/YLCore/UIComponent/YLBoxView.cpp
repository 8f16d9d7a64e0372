#include "YLCore/UIComponent/YLBoxView.h"

#include "YLCore/UIComponent/YLKitCallback.h"

#include <QEnterEvent>
#include <QMouseEvent>

YLBoxView::YLBoxView(QWidget* parent) : YLKitBox(parent)
{
    setMouseTracking(true);
}

void YLBoxView::send(const YLBoxViewDelegate::Handler YLBoxViewDelegate::*operation, const YLMouseEvent& event)
{
    if (!m_delegate.owner)
        return;
    // Copied: the owner may replace the delegate, or drop this box, from inside the call.
    const YLBoxViewDelegate::Handler handler = m_delegate.*operation;
    ylSendToOwner(handler, event, this);
}

void YLBoxView::enterEvent(QEnterEvent* event)
{
    send(&YLBoxViewDelegate::handleMouseEntered, YLMouseEvent::fromEnterEvent(event));
}

void YLBoxView::leaveEvent(QEvent*)
{
    send(&YLBoxViewDelegate::handleMouseExited, YLMouseEvent::leaveFor(this));
}

void YLBoxView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    send(&YLBoxViewDelegate::handleMouseMove, YLMouseEvent::fromMouseEvent(event));
}

void YLBoxView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        send(&YLBoxViewDelegate::handleMouseDown, YLMouseEvent::fromMouseEvent(event));
    else if (event->button() == Qt::RightButton)
        send(&YLBoxViewDelegate::handleRightMouseDown, YLMouseEvent::fromMouseEvent(event));
}

void YLBoxView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const YLMouseEvent up = YLMouseEvent::fromMouseEvent(event);
    if (event->button() == Qt::RightButton) {
        send(&YLBoxViewDelegate::handleRightMouseUp, up);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    QPointer<YLBoxView> self(this);
    send(&YLBoxViewDelegate::handleMouseUp, up);
    // Every release is a click: no timing, no counting.
    if (self)
        send(&YLBoxViewDelegate::handleClick, up);
}
