/*
 * Declares what a row sends to its list: mouse events, recognized clicks and the request for
 * content. Each call passes the node together with the row showing it.
 */
#pragma once

#include "YLCore/UIComponent/YLListView/YLListNode.h"

#include "YLCore/UIComponent/YLMouseEvent.h"

// How a list row reports to its list. Every operation is required; the list view implements them.
// Implemented by QObjects (held without owning).
class YLListRowViewDelegate
{
public:
    virtual ~YLListRowViewDelegate() = default;
    virtual void listRowMouseDown(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) = 0;
    // Sent for the left button only, before the click recognizer sees the same release.
    virtual void listRowMouseUp(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) = 0;
    virtual void listRowRightMouseDown(const YLMouseEvent& event, const YLListNodePtr& node,
                                       YLListRowView* rowView) = 0;
    virtual void listRowRightMouseUp(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) = 0;
    virtual void listRowMouseEntered(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) = 0;
    virtual void listRowMouseExited(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) = 0;
    // Comes from the click recognizer, so it follows the mouse-up that caused it.
    virtual void listRowClickAction(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) = 0;
    virtual void listRowDblClickAction(const YLMouseEvent& event, const YLListNodePtr& node,
                                       YLListRowView* rowView) = 0;
    // Called by renderView once the row's old children are removed, so the implementation builds
    // into an empty row.
    virtual void customRowView(const YLListNodePtr& node, YLListRowView* rowView) = 0;
};
