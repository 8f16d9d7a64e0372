#pragma once

#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListRowViewDelegate.h"
#include "YLCore/YLWeakDelegate.h"

#include <QWidget>

class YLClickRecognizer;

// The row of a list view for one displayed node. It turns mouse events into the list's row events,
// tells a single click from a double click, and offers the default row look.
class YLListRowView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLListRowView)

public:
    // A row of the frame's size for the node; the node's `view` becomes this row.
    YLListRowView(const QRectF& frame, const YLListNodePtr& node, QWidget* parent = nullptr);

    const YLListNodePtr& node() const { return m_node; }
    // Shows another node: the old node lets go of this row, the new one takes it.
    void setNode(const YLListNodePtr& node);
    YLListRowViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(YLListRowViewDelegate* delegate) { m_delegate.set(delegate); }
    // Whether a single click is pending while a second one is awaited.
    bool isAwaitingSecondClick() const;

    // Removes the row's content and has the delegate build it anew.
    void renderView();
    // Fills the row with the default look for the node: icons and label. A null row does nothing.
    static void defaultRowUI(YLListRowView* row, const YLListNodePtr& node);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    YLListNodePtr m_node;
    YLWeakDelegate<YLListRowViewDelegate> m_delegate;
    YLClickRecognizer* m_clicks;
};
