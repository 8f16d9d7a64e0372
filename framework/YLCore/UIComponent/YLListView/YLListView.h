#pragma once

#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListRowViewDelegate.h"
#include "YLCore/UIComponent/YLListView/YLListViewDelegate.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLOutlineViewDataSource.h"
#include "YLCore/UIComponent/YLScrollView.h"

#include <QList>
#include <QMarginsF>
#include <QPointer>

// The flat list of the kit. It shows copies of the owner's nodes that pass its search (a
// case-sensitive substring of the label), keeps one selected node and a hover flag per node, and
// reports the rows' mouse events to its delegate, which builds and restyles every row.
// Row height, stripes and padding are read when the views are built, at the first draw.
class YLListView final : public YLKitBox, public YLOutlineViewDataSource, public YLListRowViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLListView)

public:
    explicit YLListView(QWidget* parent = nullptr);

    float rowHeight() const { return m_rowHeight; }
    // 0 gives rows of 30.
    void setRowHeight(float height) { m_rowHeight = height; }
    bool stripe() const { return m_stripe; }
    void setStripe(bool stripe) { m_stripe = stripe; }
    QMarginsF padding() const { return m_padding; }
    void setPadding(const QMarginsF& padding) { m_padding = padding; }
    // The delegate while its owner lives, else none.
    const YLListViewDelegate* delegate() const;
    void setDelegate(YLListViewDelegate delegate) { m_delegate = std::move(delegate); }

    const QList<YLListNodePtr>& sourceData() const { return m_sourceData; }
    const QList<YLListNodePtr>& displayData() const { return m_displayData; }
    QString searchKey() const { return m_searchKey; }
    const YLListNodePtr& selectedNode() const { return m_selectedNode; }
    YLOutlineView* outlineView() const { return m_outlineView; }
    YLScrollView* scrollView() const { return m_scrollView; }

    // Hands nodes over and shows all of them (the search is reset).
    void setData(const QList<YLListNodePtr>& nodes);
    // As setData, then the rows are reloaded once more.
    void updateData(const QList<YLListNodePtr>& nodes);
    void searchForKey(const QString& key);
    // Copies of the nodes whose label contains the key; every node for an empty key.
    static QList<YLListNodePtr> filterListNodeForKey(const QList<YLListNodePtr>& nodes, const QString& key);
    static YLListNodePtr copyNode(const YLListNodePtr& node);
    // Makes the first selected node the selected one and answers its id; none when no node is.
    QString findSelectedNode(const QList<YLListNodePtr>& nodes);
    // Scrolls the list so that the node's row is in view.
    void positionNodeByList(const QString& nodeID);
    void selectItem(const QString& nodeID);
    YLListRowView* getItemViewByNodeID(const QString& nodeID) const;
    YLListNodePtr getItemNodeByNodeID(const QString& nodeID) const;
    // The row for the node: the one already showing its identifier (given the node), or a new one.
    YLListRowView* makeRowViewWithIdentifier(const YLListNodePtr& node);

    // The outline view's questions.
    int outlineNumberOfChildren(const YLOutlineItem& item) override;
    YLOutlineItem outlineChild(int index, const YLOutlineItem& item) override;
    bool outlineIsItemExpandable(const YLOutlineItem& item) override;
    bool outlineShouldSelectItem(const YLOutlineItem& item) override;
    double outlineHeightOfRow(const YLOutlineItem& item) override;
    QWidget* outlineRowView(const YLOutlineItem& item) override;
    QWidget* outlineCellView(const YLOutlineItem& item) override;

    // The rows' events.
    void listRowMouseDown(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) override;
    void listRowMouseUp(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) override;
    void listRowRightMouseDown(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) override;
    void listRowRightMouseUp(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) override;
    void listRowMouseEntered(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) override;
    void listRowMouseExited(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) override;
    void listRowClickAction(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) override;
    void listRowDblClickAction(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView) override;
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildViews(int width, int height);
    void reloadRows();
    void restyle(const YLListNodePtr& node, YLListRowView* rowView);

    float m_rowHeight = 40;
    bool m_stripe = false;
    QMarginsF m_padding;
    YLListViewDelegate m_delegate;
    QList<YLListNodePtr> m_sourceData;
    QList<YLListNodePtr> m_displayData;
    QString m_searchKey;
    YLListNodePtr m_selectedNode;
    QPointer<YLOutlineView> m_outlineView;
    QPointer<YLScrollView> m_scrollView;
};
