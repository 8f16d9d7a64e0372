#pragma once

#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeNode.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeRowViewDelegate.h"
#include "YLCore/YLWeakDelegate.h"

#include <QColor>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class YLClickRecognizer;

// A row of the legacy tree: icon, the label with the search text highlighted, the full label shown
// while selected or hovered, and an add button.
class YLOldTreeRowView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLOldTreeRowView)

public:
    explicit YLOldTreeRowView(const QRectF& frame, QWidget* parent = nullptr);

    const YLOldTreeNodePtr& node() const { return m_node; }
    YLOldTreeRowViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(YLOldTreeRowViewDelegate* delegate) { m_delegate.set(delegate); }
    YLKitImageView* rowIconView() const { return m_rowIconView; }
    QToolButton* addIconView() const { return m_addIconView; }
    YLKitBox* labelBoxView() const { return m_labelBoxView; }
    YLKitLabel* labelTooltipView() const { return m_labelTooltipView; }
    QColor backgroundColor() const { return m_background; }
    bool isAwaitingSecondClick() const;

    // Shows the node: it keeps it, becomes the node's row and lays itself out.
    void setData(const YLOldTreeNodePtr& node);
    void setupUI();
    // Lays out the label segments: the text split at the key, the key segments in the accent colour.
    void searchKeyStyle(const QString& key, float offsetX, float width);
    // Lays out the highlighted label again with the current search text.
    void refreshView();
    void updateRowStyle(bool selected, bool hover);
    void updateSelected(bool selected);
    void handleAddAction(QObject* sender);
    void handleMenuAction(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString currentKey() const;
    void appearanceChanged();
    void tintButtons(const QColor& color);

    YLOldTreeNodePtr m_node;
    YLWeakDelegate<YLOldTreeRowViewDelegate> m_delegate;
    QPointer<YLKitImageView> m_rowIconView;
    QPointer<QToolButton> m_addIconView;
    QPointer<YLKitBox> m_labelBoxView;
    QPointer<YLKitLabel> m_labelTooltipView;
    YLClickRecognizer* m_clicks;
    QColor m_background = Qt::transparent;
};
