#pragma once

#include <QEvent>
#include <QPointF>

class QEnterEvent;
class QMouseEvent;
class QWidget;

// A mouse event as the kit hands it to delegates. Qt's events live only during their delivery,
// and a click is reported after its mouse-up has been delivered, so the kit keeps this copy.
struct YLMouseEvent
{
    QEvent::Type type = QEvent::None;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    QPointF position;       // in the view that received the event
    QPointF globalPosition; // on the screen

    static YLMouseEvent fromMouseEvent(const QMouseEvent* event);
    static YLMouseEvent fromEnterEvent(const QEnterEvent* event);
    // A leave event carries no position: the cursor's, mapped into the view.
    static YLMouseEvent leaveFor(const QWidget* view);
};
