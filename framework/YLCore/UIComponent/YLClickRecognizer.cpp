#include "YLCore/UIComponent/YLClickRecognizer.h"

#include "YLCore/UIComponent/YLUIKitTimings.h"

YLClickRecognizer::YLClickRecognizer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5% early; a single click must wait the whole interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (onClick)
            onClick(m_firstUp);
    });
}

void YLClickRecognizer::mouseUp(const YLMouseEvent& event)
{
    if (m_timer.isActive()) {
        m_timer.stop();
        if (onDoubleClick)
            onDoubleClick(event);
        return;
    }
    m_firstUp = event;
    m_timer.start(YLUIKitTimings::current().clickIntervalMs);
}
