#pragma once

#include <QRectF>

class QWidget;

// Frames in the kit are given with the origin at the bottom-left of the containing view, y upwards;
// Qt puts it at the top-left. These convert at the widget edge.
namespace YLViewGeometry {

// The Qt rectangle of a frame given bottom-left inside a container of the given height.
QRectF fromBottomLeft(const QRectF& frame, qreal containerHeight);
// Places a child by a bottom-left frame inside its parent (or inside a container of that height).
void setFrame(QWidget* view, const QRectF& frame, qreal containerHeight);
// The child's frame with the origin at the parent's bottom-left.
QRectF frameOf(const QWidget* view);

} // namespace YLViewGeometry
