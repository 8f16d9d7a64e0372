#pragma once

#include "YLCore/UIComponent/YLTreeView/YLTreeNode.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowViewDelegate.h"
#include "YLCore/YLWeakDelegate.h"

#include <QWidget>

class YLClickRecognizer;

// The row of a tree view for one node. It keeps the disclosure button when its content is rebuilt,
// turns mouse events (moves included) into the tree's row events, tells a single click from a
// double click, and offers the default tree row look.
class YLTreeRowView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLTreeRowView)

public:
    // A row of the frame's size for the node; the node's `view` becomes this row.
    YLTreeRowView(const QRectF& frame, const YLTreeNodePtr& node, QWidget* parent = nullptr);

    const YLTreeNodePtr& node() const { return m_node; }
    YLTreeRowViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(YLTreeRowViewDelegate* delegate) { m_delegate.set(delegate); }
    bool isAwaitingSecondClick() const;
    // The outline view's disclosure button inside the row, if any.
    QWidget* disclosureButton() const;

    // Rebuilds the content through the delegate; the disclosure button stays, above the new content.
    void renderView();
    // Fills the row with the default tree look for the node, indented by its level. A null row does nothing.
    static void defaultRowUI(YLTreeRowView* row, const YLTreeNodePtr& node);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    YLTreeNodePtr m_node;
    YLWeakDelegate<YLTreeRowViewDelegate> m_delegate;
    YLClickRecognizer* m_clicks;
};
