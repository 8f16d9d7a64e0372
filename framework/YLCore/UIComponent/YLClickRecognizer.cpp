#include "YLCore/UIComponent/YLClickRecognizer.h"

#include "YLCore/UIComponent/YLUIKitTimings.h"

YLClickRecognizer::YLClickRecognizer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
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
