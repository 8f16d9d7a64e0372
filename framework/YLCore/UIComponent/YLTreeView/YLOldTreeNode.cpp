/*
 * Builds a one-line text of a node, giving only the number of its children.
 */
#include "YLCore/UIComponent/YLTreeView/YLOldTreeNode.h"

QString YLOldTreeNode::description() const
{
    return QStringLiteral("<YLOldTreeNode nodeID = %1, label = %2, level = %3, children = %4>")
        .arg(nodeID, label)
        .arg(level)
        .arg(children.size());
}
