#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class YLTreeRowView;
class YLTreeNode;

using YLTreeNodePtr = std::shared_ptr<YLTreeNode>;

// One node of the owner's hierarchy shown by a tree view. The owner builds the hierarchy (levels,
// children, parents, flags) itself; the tree view shows these very nodes. Owners may subclass it.
class YLTreeNode
{
public:
    YLTreeNode() = default;
    virtual ~YLTreeNode() = default;
    YLTreeNode(const YLTreeNode&) = default;
    YLTreeNode& operator=(const YLTreeNode&) = default;

    // The key of every find, expand and collapse; forms "row-<id>" and "cell-<id>".
    QString nodeID;
    QString label;
    // Image name of the icon in the default row look; "" for none.
    QString icon;
    // Depth as the owner counts it; the default row look indents by it.
    qint32 level = 0;
    QList<YLTreeNodePtr> children;
    // Not owned.
    std::weak_ptr<YLTreeNode> parent;
    // The node can be expanded and shows a disclosure button.
    bool expandable = false;
    // Follows each expansion and collapse the outline view asks about.
    bool isExpand = false;
    bool isLeaf = false;
    // The outline view may select the node's row.
    bool selectable = false;
    bool isSelected = false;
    QVariant data;
    // The row that shows the node; not owned.
    QPointer<YLTreeRowView> view;

    // For log lines.
    virtual QString description() const;
};
