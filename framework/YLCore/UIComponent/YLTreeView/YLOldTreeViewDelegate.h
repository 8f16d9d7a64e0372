#pragma once

#include "YLCore/UIComponent/YLMouseEvent.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeNode.h"

class QObject;

// What the legacy tree tells its owner; every operation is sent whenever a delegate is set.
// Implemented by QObjects (held without owning).
class YLOldTreeViewDelegate
{
public:
    virtual ~YLOldTreeViewDelegate() = default;
    virtual void rowAddAction(QObject* sender, const YLOldTreeNodePtr& node) = 0;
    virtual void rowMenuAction(QObject* sender, const YLOldTreeNodePtr& node) = 0;
    virtual void rowClickAction(const YLMouseEvent& event, const YLOldTreeNodePtr& node) = 0;
    virtual void selectChange(const YLOldTreeNodePtr& node) = 0;
};
