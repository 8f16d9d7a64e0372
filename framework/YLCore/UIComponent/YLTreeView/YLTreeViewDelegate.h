#pragma once

#include "YLCore/UIComponent/YLMouseEvent.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeNode.h"

#include <QPointer>

#include <functional>

// What a tree view tells its owner. Every operation is optional: an empty one is not implemented
// and is not sent. Operations are sent only while `owner` lives (not owned).
struct YLTreeViewDelegate
{
    using RowEvent = std::function<void(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)>;
    using RowBuilder = std::function<void(const YLTreeNodePtr& node, YLTreeRowView* rowView)>;

    QPointer<QObject> owner;
    RowEvent treeRowMouseDown;
    RowEvent treeRowMouseMove;
    RowEvent treeRowMouseUp;
    RowEvent treeRowRightMouseDown;
    RowEvent treeRowRightMouseUp;
    RowEvent treeRowMouseEntered;
    RowEvent treeRowMouseExited;
    RowEvent treeRowClickAction;
    RowEvent treeRowDblClickAction;
    // Builds a row's content; when it throws, the row gets the default look.
    RowBuilder customRowView;
};
