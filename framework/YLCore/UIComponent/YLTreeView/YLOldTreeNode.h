#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class YLOldTreeRowView;
class YLOldTreeNode;

using YLOldTreeNodePtr = std::shared_ptr<YLOldTreeNode>;

// A node of the legacy tree: the fields of the tree node and two flags of its own.
class YLOldTreeNode
{
public:
    QString nodeID;
    QString label;
    QString icon;
    qint32 level = 0;
    QList<YLOldTreeNodePtr> children;
    std::weak_ptr<YLOldTreeNode> parent;
    bool expandable = false;
    bool isExpand = false;
    bool isLeaf = false;
    bool selectable = false;
    bool isSelected = false;
    QVariant data;
    // The row shows its add button while the mouse is inside it.
    bool showAddIcon = false;
    // Carried by copies; the tree does not read it.
    bool showDeleteIcon = false;
    // The row that shows the node; not owned.
    QPointer<YLOldTreeRowView> view;

    QString description() const;
};
