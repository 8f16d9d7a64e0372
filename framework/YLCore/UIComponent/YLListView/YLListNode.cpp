/*
 * Formats a node's identifier, label, index and selection flag for log lines.
 */
#include "YLCore/UIComponent/YLListView/YLListNode.h"

QString YLListNode::description() const
{
    return QStringLiteral("<YLListNode nodeID = %1, label = %2, index = %3, isSelected = %4>")
        .arg(nodeID, label)
        .arg(index)
        .arg(isSelected ? 1 : 0);
}
