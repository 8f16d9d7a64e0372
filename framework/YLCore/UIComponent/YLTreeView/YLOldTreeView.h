#pragma once

#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLOutlineViewDataSource.h"
#include "YLCore/UIComponent/YLScrollView.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeNode.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeRowViewDelegate.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeViewDelegate.h"
#include "YLCore/YLWeakDelegate.h"

#include <QList>
#include <QPointer>

// The older tree of the kit, with search built in: it keeps the branches that lead to matches,
// shows a tip when nothing is shown, highlights the search text in each row, selects a node on a
// click, expands or collapses it on a double click, and brings the selected node into view.
class YLOldTreeView final : public YLKitBox, public YLOutlineViewDataSource, public YLOldTreeRowViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLOldTreeView)

public:
    // 300 by 400 unless a size is set.
    explicit YLOldTreeView(QWidget* parent = nullptr);

    QString searchKey() const override { return m_searchKey; }
    QString treeEmptyTips() const { return m_treeEmptyTips; }
    void setTreeEmptyTips(const QString& tips) { m_treeEmptyTips = tips; }
    QString searchEmptyTips() const { return m_searchEmptyTips; }
    void setSearchEmptyTips(const QString& tips) { m_searchEmptyTips = tips; }
    const QList<YLOldTreeNodePtr>& sourceData() const { return m_sourceData; }
    const QList<YLOldTreeNodePtr>& displayData() const { return m_displayData; }
    const YLOldTreeNodePtr& selectedNode() const { return m_selectedNode; }
    YLKitLabel* emptyTipsView() const { return m_emptyTipsView; }
    YLOutlineView* outlineView() const { return m_outlineView; }
    YLScrollView* scrollView() const { return m_scrollView; }
    YLOldTreeViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(YLOldTreeViewDelegate* delegate) { m_delegate.set(delegate); }

    void setData(const QList<YLOldTreeNodePtr>& roots);
    void updateData(const QList<YLOldTreeNodePtr>& roots);
    void searchForKey(const QString& key, bool expandable);
    // The branches leading to nodes whose label contains the key; a matching node keeps its children.
    static QList<YLOldTreeNodePtr> filterTreeNodeForKey(const QList<YLOldTreeNodePtr>& nodes, const QString& key);
    static YLOldTreeNodePtr copyNode(const YLOldTreeNodePtr& node);
    QString findSelectedNode(const QList<YLOldTreeNodePtr>& nodes);
    // Expands the node's ancestors, then scrolls a page per step until its row exists.
    void positionNodeByTree(const QString& nodeID);
    void selectItem(const QString& nodeID);

    int outlineNumberOfChildren(const YLOutlineItem& item) override;
    YLOutlineItem outlineChild(int index, const YLOutlineItem& item) override;
    bool outlineIsItemExpandable(const YLOutlineItem& item) override;
    bool outlineShouldExpandItem(const YLOutlineItem& item) override;
    bool outlineShouldCollapseItem(const YLOutlineItem& item) override;
    bool outlineShouldSelectItem(const YLOutlineItem& item) override;
    double outlineHeightOfRow(const YLOutlineItem& item) override;
    QWidget* outlineRowView(const YLOutlineItem& item) override;
    QWidget* outlineCellView(const YLOutlineItem& item) override;

    void treeRowMouseUp(const YLMouseEvent& event, const YLOldTreeNodePtr& node) override;
    void treeRowMouseEntered(const YLMouseEvent& event, const YLOldTreeNodePtr& node) override;
    void treeRowMouseExited(const YLMouseEvent& event, const YLOldTreeNodePtr& node) override;
    void treeRowAddAction(QObject* sender, const YLOldTreeNodePtr& node) override;
    void treeRowMenuAction(QObject* sender, const YLOldTreeNodePtr& node) override;
    void treeRowClickAction(const YLMouseEvent& event, const YLOldTreeNodePtr& node) override;
    void treeRowDblClickAction(const YLMouseEvent& event, const YLOldTreeNodePtr& node) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildViews(int width, int height);

    QString m_searchKey;
    QString m_treeEmptyTips;
    QString m_searchEmptyTips;
    QList<YLOldTreeNodePtr> m_sourceData;
    QList<YLOldTreeNodePtr> m_displayData;
    YLOldTreeNodePtr m_selectedNode;
    QPointer<YLKitLabel> m_emptyTipsView;
    QPointer<YLOutlineView> m_outlineView;
    QPointer<YLScrollView> m_scrollView;
    YLWeakDelegate<YLOldTreeViewDelegate> m_delegate;
};
