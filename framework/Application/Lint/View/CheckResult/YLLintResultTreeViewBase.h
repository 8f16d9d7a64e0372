#pragma once

#include "Application/Lint/Model/YLLintResultLayerNode.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeNode.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <memory>

class YLTreeRowView;

Q_DECLARE_METATYPE(std::shared_ptr<YLLintResultLayerNode>)

// The results by layer: every checked artboard with its groups and layers, each row with the
// layer's type icon, its name and a badge for the errors inside it. The lint window and the lint
// step of an upload show the same tree; each tells its own page when a row was released.
class YLLintResultTreeViewBase : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultTreeViewBase)

public:
    explicit YLLintResultTreeViewBase(const QRect& frame, QWidget* parent = nullptr);
    ~YLLintResultTreeViewBase() override;

    YLTreeView* treeView() const { return m_treeView; }
    const YLTreeNodePtr& selectedNode() const { return m_selectedNode; }

    // Rebuilds the rows from the top-level layer nodes and opens every node.
    void updateData(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerNodes);
    static QList<YLTreeNodePtr> buildTreeData(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerNodes,
                                              qint32 level);
    // The layer node a tree node shows.
    static std::shared_ptr<YLLintResultLayerNode> layerNodeOf(const YLTreeNodePtr& node);

protected:
    // A row was released: its layer's detail is wanted.
    virtual void layerReleased(const std::shared_ptr<YLLintResultLayerNode>& node) = 0;

private:
    void createListView();
    void customRowView(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void treeRowMouseEntered(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void treeRowMouseExited(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void treeRowMouseUp(const YLTreeNodePtr& node, YLTreeRowView* rowView);

    QPointer<YLTreeView> m_treeView;
    YLTreeNodePtr m_selectedNode;
};
