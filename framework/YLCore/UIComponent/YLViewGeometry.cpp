/*
 * Flips rectangles between bottom-left and top-left origins, to place child widgets and read them
 * back.
 */
#include "YLCore/UIComponent/YLViewGeometry.h"

#include <QWidget>

namespace YLViewGeometry {

QRectF fromBottomLeft(const QRectF& frame, qreal containerHeight)
{
    // In a container 100 high, y 10 with height 20 becomes 70; flipping again gives 10, so
    // frameOf() reuses it.
    return QRectF(frame.x(), containerHeight - frame.y() - frame.height(), frame.width(), frame.height());
}

void setFrame(QWidget* view, const QRectF& frame, qreal containerHeight)
{
    view->setGeometry(fromBottomLeft(frame, containerHeight).toRect());
}

QRectF frameOf(const QWidget* view)
{
    const qreal height = view->parentWidget() ? view->parentWidget()->height() : view->height();
    return fromBottomLeft(QRectF(view->geometry()), height);
}

} // namespace YLViewGeometry
