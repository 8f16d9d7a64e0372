#pragma once

#include "YLCore/UIComponent/YLMouseEvent.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeNode.h"

class QObject;

// How a legacy tree row reports to its tree, and where it reads the search text it highlights.
// Implemented by QObjects (held without owning).
class YLOldTreeRowViewDelegate
{
public:
    virtual ~YLOldTreeRowViewDelegate() = default;
    virtual QString searchKey() const = 0;
    virtual void treeRowMouseUp(const YLMouseEvent& event, const YLOldTreeNodePtr& node) = 0;
    virtual void treeRowMouseEntered(const YLMouseEvent& event, const YLOldTreeNodePtr& node) = 0;
    virtual void treeRowMouseExited(const YLMouseEvent& event, const YLOldTreeNodePtr& node) = 0;
    virtual void treeRowAddAction(QObject* sender, const YLOldTreeNodePtr& node) = 0;
    virtual void treeRowMenuAction(QObject* sender, const YLOldTreeNodePtr& node) = 0;
    virtual void treeRowClickAction(const YLMouseEvent& event, const YLOldTreeNodePtr& node) = 0;
    virtual void treeRowDblClickAction(const YLMouseEvent& event, const YLOldTreeNodePtr& node) = 0;
};
