/*
 * Arranges the selected group's header above either its list or the empty-group view, in one
 * scrolling column. createView builds the widgets once, and updateView then refreshes them, picks
 * the body, and sizes and places everything again. Positions are worked out from the column's
 * bottom edge upwards, so a larger y is higher on screen, and YLViewGeometry::setFrame receives
 * the column height to place them. The size and the view model must be set before createView.
 */
#include "Application/Asset/View/List/YLAssetResourceBoxView.h"

#include "Application/Asset/View/List/YLAssetResourceEmptyView.h"
#include "Application/Asset/View/List/YLAssetResourceHeaderView.h"
#include "Application/Asset/View/List/YLAssetResourceListView.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/UIComponent/YLViewGeometry.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

YLAssetResourceBoxView::YLAssetResourceBoxView(QWidget* parent) : YLKitBox(parent)
{
    setObjectName(u"resourceBoxView"_s);
}

YLAssetResourceBoxView::~YLAssetResourceBoxView() = default;

QRectF YLAssetResourceBoxView::frameInColumn(const QWidget* view) const
{
    return YLViewGeometry::frameOf(view);
}

void YLAssetResourceBoxView::createView()
{
    const int w = width();
    const int h = height();
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(u"resourceScrollView"_s);
    m_scrollView->setGeometry(0, 0, w, h);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // updateView sizes the column by hand, so the scroll area must not stretch it.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_boxView = new QWidget;
    m_boxView->setObjectName(u"resourceColumn"_s);
    // A provisional height; updateView replaces it once a group is selected. The scroll area takes
    // ownership of the column through setWidget.
    m_boxView->resize(w, h + 400);
    m_scrollView->setWidget(m_boxView);
    m_boxView->hide();

    m_headerView = new YLAssetResourceHeaderView(m_boxView);
    m_headerView->resize(w, 100);
    // The children receive the model held at this moment. A later setHomeViewModel on this view
    // does not reach them.
    m_headerView->setHomeViewModel(m_homeViewModel);
    m_headerView->createView();
    m_emptyView = new YLAssetResourceEmptyView(m_boxView);
    m_emptyView->resize(200, 200);
    m_emptyView->move(std::max(0, (w - 200) / 2), 0);
    m_emptyView->setHomeViewModel(m_homeViewModel);
    m_emptyView->createView();
    m_listView = new YLAssetResourceListView(m_boxView);
    m_listView->resize(w, 100);
    m_listView->setHomeViewModel(m_homeViewModel);
}

void YLAssetResourceBoxView::updateView()
{
    if (!m_boxView)
        return;
    const YLAssetTreeNodePtr group = m_homeViewModel ? m_homeViewModel->selectedGroup() : nullptr;
    if (!group) {
        m_boxView->hide();
        return;
    }
    m_boxView->show();
    // The header and the list are refreshed before their heights are read, since the header
    // resizes itself to fit its description.
    m_headerView->updateView();
    m_listView->updateView();
    const bool empty = !group->items || group->items->isEmpty();
    const int hH = m_headerView->height();
    const int lH = m_listView->height();
    const int eH = m_emptyView->height();
    const int sH = m_scrollView->height();
    int columnHeight = 0;
    int headerY = 0;
    int bodyY = 0;
    QWidget* body = nullptr;
    if (empty) {
        m_emptyView->show();
        m_listView->hide();
        body = m_emptyView;
        // The empty view keeps at least 40 pixels above and below. With a header of 100, an empty
        // view of 200 and a viewport of 600, needed is 380, so the column fills the viewport, the
        // header sits at 500 and the body at (600 - 100 - 200) / 2 = 150, centred in the space
        // left.
        const int needed = hH + 40 + eH + 40;
        if (needed < sH) {
            columnHeight = sH;
            headerY = sH - hH;
            bodyY = (sH - hH - eH) / 2;
        } else {
            columnHeight = needed;
            headerY = needed - hH;
            bodyY = 40;
        }
    } else {
        m_emptyView->hide();
        m_listView->show();
        body = m_listView;
        const int needed = hH + lH;
        if (needed < sH) {
            columnHeight = sH;
            headerY = sH - hH;
            // Keeps a short list directly under the header: with heights 600, 100 and 200 the list
            // starts at 300 and its top edge meets the header's bottom at 500.
            bodyY = sH - hH - lH;
        } else {
            columnHeight = needed;
            headerY = needed - hH;
            bodyY = 0;
        }
    }
    m_boxView->resize(m_scrollView->width(), columnHeight);
    YLViewGeometry::setFrame(m_headerView, QRectF(0, headerY, m_headerView->width(), hH), columnHeight);
    YLViewGeometry::setFrame(body, QRectF(body->x(), bodyY, body->width(), body->height()), columnHeight);
    // The top of the column.
    m_scrollView->verticalScrollBar()->setValue(0);
}
