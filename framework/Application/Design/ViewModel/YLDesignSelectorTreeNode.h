#pragma once

#include "YLCore/UIComponent/YLTreeView/YLTreeNode.h"

#include <memory>

// A node of the app or group selector: its row shows an add button under the pointer when `showAddIcon` is set.
class YLDesignSelectorTreeNode : public YLTreeNode
{
public:
    bool showAddIcon = false;
};

using YLDesignSelectorTreeNodePtr = std::shared_ptr<YLDesignSelectorTreeNode>;
