/*
 * Copies the data of a mouse or enter event into a plain value, and builds the value for a leave
 * from the cursor and the current input state.
 */
#include "YLCore/UIComponent/YLMouseEvent.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

YLMouseEvent YLMouseEvent::fromMouseEvent(const QMouseEvent* event)
{
    YLMouseEvent result;
    result.type = event->type();
    result.button = event->button();
    result.buttons = event->buttons();
    result.modifiers = event->modifiers();
    result.position = event->position();
    result.globalPosition = event->globalPosition();
    return result;
}

YLMouseEvent YLMouseEvent::fromEnterEvent(const QEnterEvent* event)
{
    YLMouseEvent result;
    result.type = QEvent::Enter;
    // Held buttons and modifiers are the application's current ones; button stays NoButton, since
    // no press or release caused the event.
    result.buttons = QGuiApplication::mouseButtons();
    result.modifiers = QGuiApplication::keyboardModifiers();
    result.position = event->position();
    result.globalPosition = event->globalPosition();
    return result;
}

YLMouseEvent YLMouseEvent::leaveFor(const QWidget* view)
{
    YLMouseEvent result;
    result.type = QEvent::Leave;
    result.buttons = QGuiApplication::mouseButtons();
    result.modifiers = QGuiApplication::keyboardModifiers();
    result.globalPosition = QCursor::pos();
    // Without a view the local position is (0, 0), while the global one still holds the cursor's.
    result.position = view ? QPointF(view->mapFromGlobal(QCursor::pos())) : QPointF();
    return result;
}
