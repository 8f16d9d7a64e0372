/*
 * Connects a tree row to its tree: the row forwards its mouse events and asks for its content
 * through the same interface. Each call names the node and the row, so one tree can serve all its
 * rows.
 */
#pragma once

#include "YLCore/UIComponent/YLTreeView/YLTreeNode.h"

#include "YLCore/UIComponent/YLMouseEvent.h"

// How a tree row reports to its tree. Every operation is required; the tree view implements them.
// Implemented by QObjects (held without owning).
class YLTreeRowViewDelegate
{
public:
    virtual ~YLTreeRowViewDelegate() = default;
    virtual void treeRowMouseDown(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) = 0;
    virtual void treeRowMouseMove(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) = 0;
    // Sent for the left button, before the release can count as a click.
    virtual void treeRowMouseUp(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) = 0;
    virtual void treeRowRightMouseDown(const YLMouseEvent& event, const YLTreeNodePtr& node,
                                       YLTreeRowView* rowView) = 0;
    virtual void treeRowRightMouseUp(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) = 0;
    virtual void treeRowMouseEntered(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) = 0;
    virtual void treeRowMouseExited(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) = 0;
    // Comes from the row's click recognizer, not directly from a Qt event.
    virtual void treeRowClickAction(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) = 0;
    virtual void treeRowDblClickAction(const YLMouseEvent& event, const YLTreeNodePtr& node,
                                       YLTreeRowView* rowView) = 0;
    // Called by renderView after the old content is cleared; the implementation adds the new
    // widgets to rowView and should leave its disclosure button in place.
    virtual void customRowView(const YLTreeNodePtr& node, YLTreeRowView* rowView) = 0;
};
