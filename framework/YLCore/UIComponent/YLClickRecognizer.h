#pragma once

#include "YLCore/UIComponent/YLMouseEvent.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Tells a single click from a double click by mouse-ups: a second mouse-up while the click interval
// of the first is pending is a double click; otherwise the first is reported as a single click
// once the interval has passed. Idle and waiting are its only states.
class YLClickRecognizer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLClickRecognizer)

public:
    explicit YLClickRecognizer(QObject* parent = nullptr);

    // Given the first mouse-up, after the interval.
    std::function<void(const YLMouseEvent& event)> onClick;
    // Given the second mouse-up, at once.
    std::function<void(const YLMouseEvent& event)> onDoubleClick;

    void mouseUp(const YLMouseEvent& event);
    bool isWaiting() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    YLMouseEvent m_firstUp;
};
