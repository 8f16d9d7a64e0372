#pragma once

#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLMouseEvent.h"

#include <QPointer>

#include <functional>

// What a list view tells its owner. Every operation is optional: an empty one is not implemented
// and is not sent. Operations are sent only while `owner` lives (not owned).
struct YLListViewDelegate
{
    using RowEvent = std::function<void(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView)>;
    using RowBuilder = std::function<void(const YLListNodePtr& node, YLListRowView* rowView)>;

    QPointer<QObject> owner;
    // After a click has moved the selection.
    std::function<void(const YLListNodePtr& node)> selectChange;
    RowEvent listRowMouseDown;
    RowEvent listRowMouseUp;
    RowEvent listRowRightMouseDown;
    RowEvent listRowRightMouseUp;
    // After the hover restyle.
    RowEvent listRowMouseEntered;
    RowEvent listRowMouseExited;
    // A single click, before the selection moves.
    RowEvent listRowClickAction;
    RowEvent listRowDblClickAction;
    // Builds a row's content; when it throws, the row gets the default look.
    RowBuilder customRowView;
    // Restyles a row whose hover or selection state changed.
    RowBuilder customRowStyle;
};
