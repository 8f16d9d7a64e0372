/*
 * Formats a node for log lines, giving its child count, not its children.
 */
#include "YLCore/UIComponent/YLTreeView/YLTreeNode.h"

QString YLTreeNode::description() const
{
    return QStringLiteral("<YLTreeNode nodeID = %1, label = %2, level = %3, children = %4>")
        .arg(nodeID, label)
        .arg(level)
        .arg(children.size());
}
