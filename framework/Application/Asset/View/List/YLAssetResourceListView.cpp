/*
 * Shows the selected group's resources as child tiles and lets the user reorder them by dragging.
 * updateView rebuilds the tiles, lays them out and then caches the group's items, type and row and
 * column counts, and the drag handlers work from that cache. A drag runs from handleDragStart,
 * which records the source tile and puts up a marker, through handleDragMove, which turns the
 * distance moved into an insert index, to dropEvent and draggingEnded, which send the new order.
 * The group's own list changes only after a successful reply. Positions are worked out by
 * YLAssetResourceGridLayout, with y counted upwards from the grid's bottom.
 */
#include "Application/Asset/View/List/YLAssetResourceListView.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/View/List/Item/YLAssetColorItemView.h"
#include "Application/Asset/View/List/Item/YLAssetComponentItemView.h"
#include "Application/Asset/View/List/Item/YLAssetFontItemView.h"
#include "Application/Asset/View/List/Item/YLAssetIconItemView.h"
#include "Application/Asset/View/List/Item/YLAssetImageItemView.h"
#include "Application/Asset/View/List/Item/YLAssetLayerItemView.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetResourceGridLayout.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/UIComponent/YLViewGeometry.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QJsonObject>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

// Returns null for a type that has no tile class, which createView takes as the sign to stop.
YLAssetBaseItemView* makeItemView(quint64 type, QWidget* parent)
{
    switch (type) {
    case YLAssetTypeColor:
    case YLAssetTypeAllColor:
        return new YLAssetColorItemView(parent);
    case YLAssetTypeFontStyle:
        return new YLAssetFontItemView(parent);
    case YLAssetTypeLayerStyle:
        return new YLAssetLayerItemView(parent);
    case YLAssetTypeComponent:
        return new YLAssetComponentItemView(parent);
    case YLAssetTypeIcon:
        return new YLAssetIconItemView(parent);
    case YLAssetTypeImage:
        return new YLAssetImageItemView(parent);
    default:
        return nullptr;
    }
}

} // namespace

YLAssetResourceListView::YLAssetResourceListView(QWidget* parent) : YLKitBox(parent)
{
    setObjectName(u"resourceListView"_s);
    // Qt delivers the drag and drop events handled below only to a widget that accepts drops.
    setAcceptDrops(true);
}

YLAssetResourceListView::~YLAssetResourceListView() = default;

void YLAssetResourceListView::setHomeViewModel(YLAssetHomeViewModel* model)
{
    m_homeViewModel = model;
}

QRectF YLAssetResourceListView::frameOf(const QWidget* view) const
{
    return YLViewGeometry::frameOf(view);
}

// createView has to come first, because the layout and the row count are both worked out from the
// tiles it made. m_items holds the whole group rather than the tiles that pass the search, so
// under a filter it can be longer than m_itemViews.
void YLAssetResourceListView::updateView()
{
    const YLAssetTreeNodePtr group = m_homeViewModel ? m_homeViewModel->selectedGroup() : nullptr;
    createView(group);
    updateLayout(group);
    m_items = group ? *group->items : YLAssetItems();
    m_type = group ? group->type : YLAssetTypeUnknown;
    // A font list has one row per tile. m_colNum keeps its earlier value here, as the font branch
    // of handleDragMove does not read it.
    if (m_type == YLAssetTypeFontStyle) {
        m_rowNum = qint32(m_itemViews.size());
    } else {
        m_colNum = YLAssetResourceGridLayout::columns(width());
        m_rowNum = YLAssetResourceGridLayout::rows(m_type, m_itemViews.size(), width());
    }
}

void YLAssetResourceListView::createView(const YLAssetTreeNodePtr& group)
{
    for (YLAssetBaseItemView* view : std::as_const(m_itemViews)) {
        // deleteLater destroys the tile only once control is back in the event loop, so it is
        // hidden now to keep it from showing among the new ones.
        view->hide();
        view->deleteLater();
    }
    m_itemViews.clear();
    if (!group || !m_homeViewModel)
        return;
    const YLAssetItems& items = *group->items;
    const QList<qsizetype> shown =
        YLAssetResourceGridLayout::visibleIndexes(items, m_homeViewModel->isSearch(), m_homeViewModel->searchKey());
    // Each index is a position in the group's full list, so a filtered grid still pairs every tile
    // with its own record.
    for (qsizetype index : shown) {
        YLAssetBaseItemView* view = makeItemView(group->type, this);
        // The type is the same for the whole group, so one null means that no tile can be made for
        // the rest either.
        if (!view)
            return;
        // The width is kept from going negative in a narrow grid: 300 gives a font tile of 260,
        // and 30 gives 0.
        if (group->type == YLAssetTypeFontStyle)
            view->resize(std::max(0, width() - 40), 80);
        else
            view->resize(80, 100);
        view->delegate = this;
        view->delegateOwner = this;
        view->homeViewModel = m_homeViewModel;
        view->data = items.at(index);
        view->renderView();
        view->show();
        m_itemViews.append(view);
    }
}

// The height is worked out before any tile is placed, because the frames are measured from the
// bottom and setFrame needs the container's height to place them.
void YLAssetResourceListView::updateLayout(const YLAssetTreeNodePtr& group)
{
    const quint64 type = group ? group->type : YLAssetTypeUnknown;
    const double w = width();
    const double h = YLAssetResourceGridLayout::height(type, m_itemViews.size(), w);
    // Handing back the present x and y keeps the grid's origin in the parent while its height
    // follows the number of tiles.
    if (QWidget* parent = parentWidget())
        YLViewGeometry::setFrame(
            this, QRectF(YLViewGeometry::frameOf(this).x(), YLViewGeometry::frameOf(this).y(), w, h), parent->height());
    resize(int(w), int(h));
    const QList<QRectF> frames = YLAssetResourceGridLayout::frames(type, m_itemViews.size(), w);
    for (qsizetype i = 0; i < m_itemViews.size(); ++i)
        YLViewGeometry::setFrame(m_itemViews.at(i), frames.at(i), h);
}

// May run more than once for a drag. Clearing the pointer makes a second call do nothing and makes
// handleDragMove ignore later moves.
void YLAssetResourceListView::removeMarker()
{
    if (m_auxiView) {
        m_auxiView->hide();
        m_auxiView->deleteLater();
    }
    m_auxiView = nullptr;
}

void YLAssetResourceListView::handleDragStart(const QPointF& point, YLAssetBaseItemView* sourceItem)
{
    removeMarker();
    m_dragItemView = sourceItem;
    auto* marker = new YLKitBox(this);
    marker->setObjectName(u"insertMarker"_s);
    marker->setCornerRadius(2);
    marker->setFillColor(palette().color(QPalette::Highlight));
    m_auxiView = marker;
    // The font marker is a level bar 4 high; the tile marker is an upright bar of 4 by 80, parked
    // far outside the grid until the first move gives it a place.
    if (m_type == YLAssetTypeFontStyle)
        YLViewGeometry::setFrame(marker, QRectF(20, 0, std::max(0, width() - 40), 4), height());
    else
        marker->setGeometry(-10000, -10000, 4, 80);
    marker->show();
    m_startLocation = point;
    m_sourceItemFrame = sourceItem ? frameOf(sourceItem) : QRectF();
    m_sourceItemCenter = m_sourceItemFrame.center();
    // The item count stands for "not found" and remains when there is no source tile or its _id is
    // not in m_items. With 5 items that is 5, one past the last index.
    m_sourceItemIndex = qint32(m_items.size());
    if (sourceItem) {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items.at(i).value(u"_id"_s) == sourceItem->data.value(u"_id"_s)) {
                m_sourceItemIndex = qint32(i);
                break;
            }
        }
    }
    // An index from an earlier drag must not be sent for a drag that never moved.
    m_insertIndex = -1;
    // Under a filter a place among the tiles is not a place in the full list, so the marker still
    // follows the drag but no order is sent. Search mode with an empty key does not count as a
    // filter.
    const bool filtered = m_homeViewModel && m_homeViewModel->isSearch() && !m_homeViewModel->searchKey().isEmpty();
    m_dragTracked = !filtered;
}

// Moves the tile's old centre by the distance the pointer has travelled, so it makes no difference
// where the tile was gripped. A centre of (100, 200) with the pointer going from (500, 500) to
// (530, 520) becomes (130, 180).
void YLAssetResourceListView::handleDragMove(const QPointF& point, YLAssetBaseItemView* sourceItem)
{
    if (sourceItem != m_dragItemView || !m_auxiView)
        return;
    const double cx = m_sourceItemCenter.x() + (point.x() - m_startLocation.x());
    // Screen y grows downwards, the grid's upwards.
    const double cy = m_sourceItemCenter.y() - (point.y() - m_startLocation.y());
    if (m_type == YLAssetTypeFontStyle) {
        m_insertIndex = YLAssetResourceGridLayout::fontInsertIndex(cy, m_rowNum);
        YL_LOG(u"font insert index: %1"_s.arg(m_insertIndex));
        const QPointF origin = YLAssetResourceGridLayout::fontMarkerOrigin(m_insertIndex, m_rowNum);
        const QRectF frame = frameOf(m_auxiView);
        YLViewGeometry::setFrame(m_auxiView, QRectF(frame.x(), origin.y(), frame.width(), frame.height()), height());
        return;
    }
    // The index and the marker's origin are worked out from the same values, so the marker shows
    // the place that will be sent.
    m_insertIndex = YLAssetResourceGridLayout::tileInsertIndex(cx, cy, m_rowNum, m_colNum, m_items.size());
    const QPointF origin = YLAssetResourceGridLayout::tileMarkerOrigin(cx, cy, m_rowNum, m_colNum, m_items.size());
    YLViewGeometry::setFrame(m_auxiView, QRectF(origin.x(), origin.y(), 4, 80), height());
}

void YLAssetResourceListView::handleDragEnd(const QPointF& point, YLAssetBaseItemView* sourceItem)
{
    Q_UNUSED(point);
    Q_UNUSED(sourceItem);
    removeMarker();
}

// A drag from another application has a null source, so without the check on m_dragItemView two
// nulls would compare as equal.
bool YLAssetResourceListView::isOwnDrag(const QObject* source) const
{
    return m_dragTracked && m_dragItemView && source == m_dragItemView;
}

void YLAssetResourceListView::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (mime && (mime->hasFormat(u"application/pdf"_s) || mime->hasFormat(u"image/tiff"_s)))
        event->acceptProposedAction();
}

void YLAssetResourceListView::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
    // The event's position is local to the grid, while handleDragMove measures from a start point
    // in screen coordinates.
    if (auto* item = qobject_cast<YLAssetBaseItemView*>(event->source()); item && item == m_dragItemView)
        handleDragMove(mapToGlobal(event->position()), item);
}

void YLAssetResourceListView::dropEvent(QDropEvent* event)
{
    // Taken here, so the grid's own tiles never land in the document; reordering decides below.
    if (isOwnDrag(event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        draggingEnded();
    } else {
        event->ignore();
    }
}

// The tracked flag is cleared at once, so one drag sends at most one order even if this is called
// again.
void YLAssetResourceListView::draggingEnded()
{
    removeMarker();
    YL_LOG(u"insert index: %1"_s.arg(m_insertIndex));
    const bool tracked = m_dragTracked;
    m_dragTracked = false;
    if (!tracked || !m_dragItemView || !m_homeViewModel || !m_homeViewModel->selectedGroup())
        return;
    // The result lists old indexes in their new order: for items A, B, C the order 1, 2, 0 gives
    // B, C, A. An empty result means there is nothing to send.
    const auto order = YLAssetResourceGridLayout::reorder(m_items.size(), m_sourceItemIndex, m_insertIndex);
    if (!order)
        return;
    YLAssetItems list;
    QVariantList recordList;
    QVariantList orders;
    for (qsizetype index : *order) {
        list.append(m_items.at(index));
        recordList.append(m_items.at(index));
        orders.append(m_items.at(index).value(u"_id"_s));
    }
    YLAssetHomeViewModel& model = *m_homeViewModel;
    // The callback holds this group by value, so the reply updates the group that was sorted even
    // if another one is selected by then.
    const YLAssetTreeNodePtr group = model.selectedGroup();
    QVariantMap params = YLAssetTreeEditing::baseParams(model);
    QString collectionID = group->_id;
    // A type node stands for its first group.
    if (group->_id == YLAssetHelper::getAssetTypeToString(group->type) && !group->children.isEmpty())
        collectionID = group->children.first()->_id;
    params.insert(u"collectionID"_s, collectionID);
    params.insert(u"orders"_s, orders);
    // Made at the first reorder and then reused; the grid is its parent and deletes it.
    if (!m_api)
        m_api = new YLAssetApi(model.request(), this);
    emit model.loadingChanged(true);
    m_api->sortResource(
        params, this,
        [this, group, list, recordList](const QJsonValue& reply) {
            if (!m_homeViewModel)
                return;
            // Comes before the success check, so that a refused reply ends the loading state too.
            emit m_homeViewModel->loadingChanged(false);
            if (!YLReplyEnvelope(reply).isSuccess())
                return;
            // The group's list is shared with its type node, so both see the new order.
            *group->items = list;
            group->data.insert(u"items"_s, recordList);
            emit m_homeViewModel->updateView(ASSET_UPDATE_VIEW_HOME_LIST, {});
        },
        [this](const YLError&) {
            if (m_homeViewModel)
                emit m_homeViewModel->loadingChanged(false);
        });
}
