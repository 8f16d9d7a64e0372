#pragma once

#include "Application/Asset/Model/YLAssetTreeNode.h"
#include "Application/Asset/View/Tree/YLAssetClassifyTreeNodeBoxView.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeNode.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"

#include <QPointer>
#include <QVariantMap>

class QMimeData;
class QTimer;
class YLAssetTreeMover;
class YLTreeRowView;
class YLTreeView;

// The left side of the asset home page: one node per asset type with the library's groups below.
// A click selects the group the resource pane shows; on an editable library each row has a hover
// button (add a group, or a group's add and delete menu), and a group pressed for 0.4 s is dragged
// onto another group row to move it. Insertions, removals and moves change the rows in place.
class YLAssetClassifyTreeView final : public YLKitBox, public YLAssetClassifyTreeNodeBoxViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetClassifyTreeView)

public:
    static inline const QString DragMimeType = QStringLiteral("application/x-yalvo-asset-drag");

    explicit YLAssetClassifyTreeView(QWidget* parent = nullptr);
    ~YLAssetClassifyTreeView() override;

    // The in-process drag payload {"type", "isGroup", "data"}.
    static void setPasteboardData(const QVariantMap& payload);
    // Marks a drag as this window's own: the payload is stored and the returned data names the drag.
    static QMimeData* beginInWindowDrag(QWidget* source, const QVariantMap& payload);
    // The same for a drag that brings its own data: the mark to offer under DragMimeType.
    static QByteArray markInWindowDrag(QWidget* source, const QVariantMap& payload);
    // Whether the drag is the one the process started from the target's window.
    static bool isInWindowDrag(const QMimeData* mime, const QWidget* target);
    // The drag ended: the payload no longer speaks for any drag.
    static void endInWindowDrag();
    // Runs a whole in-window drag from the source with the picture; answers the drop action.
    static Qt::DropAction execInWindowDrag(QWidget* source, const QVariantMap& payload, const QPixmap& picture,
                                           const QPoint& hotSpot);

    void createListView();
    void setHomeViewModel(YLAssetHomeViewModel* viewModel) { m_homeViewModel = viewModel; }
    YLAssetHomeViewModel* homeViewModel() const { return m_homeViewModel; }

    void updateData(const QList<YLAssetTreeNodePtr>& data);
    void insertItemAtIndex(qint32 index, const YLAssetTreeNodePtr& parent, const YLAssetTreeNodePtr& node);
    void removeItemAtIndex(qint32 index, const YLAssetTreeNodePtr& parent);
    void moveItemAtIndex(qint32 index, const YLAssetTreeNodePtr& parent, qint32 toIndex,
                         const YLAssetTreeNodePtr& toParent);
    void updateRowStyle(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    // A drop this tree's row accepted: a group move or a resource move onto `target`.
    void dropOnRow(const YLAssetTreeNodePtr& target, const QString& insertType);

    void showMoreMenu(QWidget* button);
    void handleMoreMenuAction(const QString& nodeID, int tag);

    void rowBoxMouseEntered(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) override;
    void rowBoxMouseExited(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) override;
    void rowBoxMouseDown(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) override;
    void rowBoxMouseMoved(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) override;
    void rowBoxMouseUp(const QPointF& position, YLAssetClassifyTreeNodeBoxView* view) override;

    YLTreeView* treeView() const { return m_treeView; }
    const QList<YLTreeNodePtr>& treeData() const { return m_treeData; }
    const YLTreeNodePtr& selectedTreeNode() const { return m_selectedTreeNode; }
    YLAssetTreeMover* mover() const { return m_mover; }
    bool canDraggable() const { return m_canDraggable; }

signals:
    // A group dialog of the storyboard with its parameter.
    void dialogRequested(const QString& viewControllerID, const QVariantMap& param);
    // A view-update key for the home page.
    void viewUpdateRequested(const QString& key);

private:
    static QList<YLTreeNodePtr> buildTreeData(const QList<YLAssetTreeNodePtr>& nodes, qint32 level,
                                              const YLTreeNodePtr& parent);
    static YLAssetTreeNodePtr assetNodeOf(const YLTreeNodePtr& node);
    void customRowView(const YLTreeNodePtr& node, YLTreeRowView* rowView);
    void scrollToSelection();
    void select(const YLTreeNodePtr& node);
    void startDrag(YLAssetClassifyTreeNodeBoxView* view);
    void tintRow(const YLTreeNodePtr& node, YLTreeRowView* rowView, const QColor& color);
    QVariantMap dialogParam(const YLAssetTreeNodePtr& node) const;
    void reload();

    QPointer<YLTreeView> m_treeView;
    QList<YLTreeNodePtr> m_treeData;
    YLTreeNodePtr m_selectedTreeNode;
    QPointer<YLAssetHomeViewModel> m_homeViewModel;
    YLAssetTreeMover* m_mover = nullptr;
    QPointer<QTimer> m_scrollTimer;
    bool m_canDraggable = false;
};
