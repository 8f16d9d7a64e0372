#pragma once

#include "Application/Lint/Model/YLLintResultLayerNode.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeNode.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <memory>

class YLTreeRowView;

Q_DECLARE_METATYPE(std::shared_ptr<YLLintResultLayerNode>)

// Who opens a layer's detail when its row is clicked.
class YLLintResultTreeViewDelegate
{
public:
    virtual ~YLLintResultTreeViewDelegate() = default;
    virtual void openLayerDetail(const std::shared_ptr<YLLintResultLayerNode>& node) = 0;
};

// The results by layer: every checked artboard with its groups and layers, each row with the
// layer's type icon, its name and a badge for the errors inside it.
class YLLintResultTreeView final : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultTreeView)

public:
    explicit YLLintResultTreeView(const QRect& frame, QWidget* parent = nullptr);
    ~YLLintResultTreeView() override;

    YLTreeView* treeView() const { return m_treeView; }
    YLLintMainViewModel* viewModel() const { return m_viewModel; }
    void setViewModel(YLLintMainViewModel* viewModel) { m_viewModel = viewModel; }
    // Not owned; the owner must outlive the view or clear it.
    void setDelegate(YLLintResultTreeViewDelegate* delegate) { m_delegate = delegate; }
    const YLTreeNodePtr& selectedNode() const { return m_selectedNode; }

    // Rebuilds the rows from the top-level layer nodes and opens every node.
    void updateData(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerNodes);
    static QList<YLTreeNodePtr> buildTreeData(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerNodes,
                                              qint32 level);
    // The layer node a tree node shows.
    static std::shared_ptr<YLLintResultLayerNode> layerNodeOf(const YLTreeNodePtr& node);

private:
    void createListView();
    void customRowView(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void treeRowMouseEntered(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void treeRowMouseExited(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void treeRowMouseUp(const YLTreeNodePtr& node, YLTreeRowView* rowView);

    QPointer<YLTreeView> m_treeView;
    QPointer<YLLintMainViewModel> m_viewModel;
    YLLintResultTreeViewDelegate* m_delegate = nullptr;
    YLTreeNodePtr m_selectedNode;
};
