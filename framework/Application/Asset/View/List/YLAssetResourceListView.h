#pragma once

#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/Model/YLAssetTreeNode.h"
#include "Application/Asset/View/List/Item/YLAssetBaseItemView.h"
#include "YLCore/UIComponent/YLKitBox.h"

#include <QList>
#include <QPointer>

class YLAssetApi;

// The grid of the selected group's resources, filtered by the search text, and the drop target
// that reorders them.
class YLAssetResourceListView final : public YLKitBox, public YLAssetBaseItemViewDelegate
{
    Q_OBJECT

public:
    explicit YLAssetResourceListView(QWidget* parent = nullptr);
    ~YLAssetResourceListView() override;

    void setHomeViewModel(YLAssetHomeViewModel* model);
    void updateView();
    void createView(const YLAssetTreeNodePtr& group);
    void updateLayout(const YLAssetTreeNodePtr& group);

    void handleDragStart(const QPointF& point, YLAssetBaseItemView* sourceItem) override;
    void handleDragMove(const QPointF& point, YLAssetBaseItemView* sourceItem) override;
    void handleDragEnd(const QPointF& point, YLAssetBaseItemView* sourceItem) override;
    // Sends the order the drag made, when a drag this grid followed ended on it.
    void draggingEnded();

    const QList<YLAssetBaseItemView*>& itemViews() const { return m_itemViews; }
    QWidget* auxiView() const { return m_auxiView; }
    qint32 insertIndex() const { return m_insertIndex; }
    qint32 colNum() const { return m_colNum; }
    qint32 rowNum() const { return m_rowNum; }
    // Frame of a child with the origin at the grid's bottom left.
    QRectF frameOf(const QWidget* view) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void removeMarker();
    bool isOwnDrag(const QObject* source) const;

    QPointer<YLAssetHomeViewModel> m_homeViewModel;
    YLAssetItems m_items;
    QList<YLAssetBaseItemView*> m_itemViews;
    QPointer<YLAssetBaseItemView> m_dragItemView;
    QPointer<QWidget> m_auxiView;
    QPointF m_startLocation;
    QRectF m_sourceItemFrame;
    QPointF m_sourceItemCenter;
    qint32 m_sourceItemIndex = 0;
    qint32 m_insertIndex = -1;
    qint32 m_colNum = 1;
    qint32 m_rowNum = 0;
    quint64 m_type = 0;
    // A reorder is sent only for a drag this grid saw start, without a search filter.
    bool m_dragTracked = false;
    YLAssetApi* m_api = nullptr;
};
