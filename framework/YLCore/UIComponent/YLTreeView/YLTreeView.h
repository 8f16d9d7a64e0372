#pragma once

#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLOutlineViewDataSource.h"
#include "YLCore/UIComponent/YLScrollView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeNode.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowViewDelegate.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeViewDelegate.h"

#include <QList>
#include <QMarginsF>
#include <QPointer>

// The tree of the kit. It shows the owner's own nodes, without filtering or copying them and
// without a selection of its own, expands, collapses and finds nodes by id, and reports every row
// event to its delegate, which builds every row. Frame, row height, indentation and padding are
// read by renderTreeView().
class YLTreeView final : public YLKitBox, public YLOutlineViewDataSource, public YLTreeRowViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLTreeView)

public:
    explicit YLTreeView(QWidget* parent = nullptr);

    float rowHeight() const { return m_rowHeight; }
    void setRowHeight(float height) { m_rowHeight = height; }
    float indentation() const { return m_indentation; }
    void setIndentation(float indentation) { m_indentation = indentation; }
    // How far each row's disclosure button is moved right.
    float collapseIconLeft() const { return m_collapseIconLeft; }
    void setCollapseIconLeft(float left) { m_collapseIconLeft = left; }
    QMarginsF padding() const { return m_padding; }
    void setPadding(const QMarginsF& padding) { m_padding = padding; }
    // The delegate while its owner lives, else none.
    const YLTreeViewDelegate* delegate() const;
    void setDelegate(YLTreeViewDelegate delegate) { m_delegate = std::move(delegate); }
    const QList<YLTreeNodePtr>& sourceData() const { return m_sourceData; }
    YLOutlineView* outlineView() const { return m_outlineView; }
    YLScrollView* scrollView() const { return m_scrollView; }

    // Builds (or rebuilds) the outline and scroll views from the current frame and settings.
    void renderTreeView();
    // Replaces the roots; shown at the next reload.
    void setData(const QList<YLTreeNodePtr>& roots);
    // Replaces the roots and reloads.
    void updateData(const QList<YLTreeNodePtr>& roots);
    YLTreeNodePtr getItemNodeByNodeID(const QString& nodeID) const;
    // The first node with the id, parents before children and an earlier sibling's subtree first.
    static YLTreeNodePtr findNodeByID(const QList<YLTreeNodePtr>& nodes, const QString& nodeID);
    YLTreeRowView* getItemViewByNodeID(const QString& nodeID) const;
    // Expands or collapses the node with the id (with its descendants when asked); an unknown id
    // does nothing.
    void expandItem(const QString& nodeID, bool expandChildren);
    void collapseItem(const QString& nodeID, bool collapseChildren);

    // The outline view's questions.
    int outlineNumberOfChildren(const YLOutlineItem& item) override;
    YLOutlineItem outlineChild(int index, const YLOutlineItem& item) override;
    bool outlineIsItemExpandable(const YLOutlineItem& item) override;
    bool outlineShouldExpandItem(const YLOutlineItem& item) override;
    bool outlineShouldCollapseItem(const YLOutlineItem& item) override;
    bool outlineShouldSelectItem(const YLOutlineItem& item) override;
    double outlineHeightOfRow(const YLOutlineItem& item) override;
    QWidget* outlineRowView(const YLOutlineItem& item) override;
    QWidget* outlineCellView(const YLOutlineItem& item) override;

    // The rows' events, passed on to the delegate.
    void treeRowMouseDown(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) override;
    void treeRowMouseMove(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) override;
    void treeRowMouseUp(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) override;
    void treeRowRightMouseDown(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) override;
    void treeRowRightMouseUp(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) override;
    void treeRowMouseEntered(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) override;
    void treeRowMouseExited(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) override;
    void treeRowClickAction(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) override;
    void treeRowDblClickAction(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView) override;
    void customRowView(const YLTreeNodePtr& node, YLTreeRowView* rowView) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void send(const YLTreeViewDelegate::RowEvent YLTreeViewDelegate::*operation, const YLMouseEvent& event,
              const YLTreeNodePtr& node, YLTreeRowView* rowView);

    float m_rowHeight = 34;
    float m_indentation = 0;
    float m_collapseIconLeft = 0;
    QMarginsF m_padding;
    YLTreeViewDelegate m_delegate;
    QList<YLTreeNodePtr> m_sourceData;
    QPointer<YLOutlineView> m_outlineView;
    QPointer<YLScrollView> m_scrollView;
};
