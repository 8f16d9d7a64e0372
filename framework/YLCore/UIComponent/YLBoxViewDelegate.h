#pragma once

#include "YLCore/UIComponent/YLMouseEvent.h"

#include <QPointer>

#include <functional>

class YLBoxView;

// What a mouse-tracking box tells its owner. Every operation is optional: an empty one is not
// implemented and is not sent. Operations are sent only while `owner` lives (not owned).
struct YLBoxViewDelegate
{
    using Handler = std::function<void(const YLMouseEvent& event, YLBoxView* view)>;

    QPointer<QObject> owner;
    Handler handleMouseEntered;
    Handler handleMouseExited;
    Handler handleMouseMove;
    Handler handleMouseDown;
    Handler handleMouseUp;
    Handler handleClick;
    Handler handleRightMouseDown;
    Handler handleRightMouseUp;
    // Declared for owners; the box never sends it.
    Handler handleDblClick;
};
