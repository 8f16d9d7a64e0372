/*
 * Shows a flat list of nodes in an outline view inside a scroll view. Data set by the owner is
 * filtered by the search key into copies, and the outline view pulls rows from those copies
 * through the data source methods. Both inner views are built at the first paint, so until then
 * data is only stored and lookups of rows find nothing. Row events arrive here and go on to the
 * owner's optional callbacks, with hover and selection recorded on the displayed copies along the
 * way. Callbacks may delete the list or a row, so code that continues after one checks guarded
 * pointers first.
 */
#include "YLCore/UIComponent/YLListView/YLListView.h"

#include "Application/Common/YLLog.h"
#include "YLCore/UIComponent/YLKitCallback.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLScrollView.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"

#include <QScrollBar>
#include <QTimer>

namespace {

YLListNodePtr nodeOf(const YLOutlineItem& item)
{
    // The cast is unchecked. It holds because outlineChild hands out nothing but list nodes.
    return std::static_pointer_cast<YLListNode>(item);
}

QString rowIdentifier(const YLListNodePtr& node)
{
    return QStringLiteral("row-") + (node ? node->nodeID : QString());
}

// A row taken out of the list no longer shows its node.
bool isLive(const YLListRowView* row)
{
    return row && !YLSubviews::isRemoved(row);
}

} // namespace

YLListView::YLListView(QWidget* parent) : YLKitBox(parent) {}

const YLListViewDelegate* YLListView::delegate() const
{
    // The callbacks count as a delegate only while their owner is set, so callers test the result
    // before each use.
    return m_delegate.owner ? &m_delegate : nullptr;
}

void YLListView::setData(const QList<YLListNodePtr>& nodes)
{
    // The full list is kept so that later searches start from it and not from an earlier result.
    // The empty key then drops any search in force and shows every node that is not null.
    m_sourceData = nodes;
    searchForKey(QStringLiteral(""));
}

void YLListView::updateData(const QList<YLListNodePtr>& nodes)
{
    setData(nodes);
    reloadRows();
}

void YLListView::searchForKey(const QString& key)
{
    m_searchKey = key;
    m_displayData = filterListNodeForKey(m_sourceData, key);
    reloadRows();
}

// Matching is case-sensitive: "Re" finds "Report" but not "report". Null nodes are dropped, which
// lets the other methods read the displayed nodes without a null check. The result holds copies,
// so hover and selection changes in the list do not reach the owner's nodes.
QList<YLListNodePtr> YLListView::filterListNodeForKey(const QList<YLListNodePtr>& nodes, const QString& key)
{
    QList<YLListNodePtr> result;
    for (const YLListNodePtr& node : nodes) {
        if (!node)
            continue;
        if (key.isEmpty() || (!node->label.isNull() && node->label.contains(key, Qt::CaseSensitive)))
            result.append(copyNode(node));
    }
    return result;
}

YLListNodePtr YLListView::copyNode(const YLListNodePtr& node)
{
    // The hover flag and the row link keep their defaults, because no row shows the new copy yet.
    auto copy = std::make_shared<YLListNode>();
    copy->index = node->index;
    copy->label = node->label;
    copy->nodeID = node->nodeID;
    copy->prefixIcon = node->prefixIcon;
    copy->suffixIcon = node->suffixIcon;
    copy->data = node->data;
    copy->disabled = node->disabled;
    copy->isSelected = node->isSelected;
    return copy;
}

// Returns the identifier of the first selected node and remembers that node, so that the next
// click can deselect it. A null string means none is selected. A selected node without an
// identifier gives an empty, non-null string, and the caller relies on that difference.
QString YLListView::findSelectedNode(const QList<YLListNodePtr>& nodes)
{
    for (const YLListNodePtr& node : nodes) {
        if (node && node->isSelected) {
            m_selectedNode = node;
            return node->nodeID.isNull() ? QStringLiteral("") : node->nodeID;
        }
    }
    return QString();
}

void YLListView::positionNodeByList(const QString& nodeID)
{
    if (!m_outlineView || !m_scrollView)
        return;
    int row = -1;
    for (int i = 0; i < m_displayData.size(); ++i) {
        if (m_displayData[i]->nodeID == nodeID) {
            row = i;
            break;
        }
    }
    if (row < 0)
        return;
    const QRectF rect = m_outlineView->rectOfRow(row);
    // The row's centre with half its height as margin covers the whole row. A row from y 120 to
    // 150 gives y 135 and margin 15.
    m_scrollView->ensureVisible(0, int(rect.center().y()), 0, int(rect.height() / 2));
}

void YLListView::selectItem(const QString& nodeID)
{
    // Only scrolls to the node; the selection flags and the remembered node stay as they are.
    positionNodeByList(nodeID);
}

YLListRowView* YLListView::getItemViewByNodeID(const QString& nodeID) const
{
    if (!m_outlineView)
        return nullptr;
    return qobject_cast<YLListRowView*>(m_outlineView->rowViewWithIdentifier(QStringLiteral("row-") + nodeID));
}

YLListNodePtr YLListView::getItemNodeByNodeID(const QString& nodeID) const
{
    // Searches the displayed copies, so a node hidden by the search is not found.
    for (const YLListNodePtr& node : m_displayData) {
        if (node->nodeID == nodeID)
            return node;
    }
    return nullptr;
}

YLListRowView* YLListView::makeRowViewWithIdentifier(const YLListNodePtr& node)
{
    const QString identifier = rowIdentifier(node);
    if (m_outlineView) {
        if (auto* existing = qobject_cast<YLListRowView*>(m_outlineView->rowViewWithIdentifier(identifier))) {
            // A row kept from earlier data shows the fresh copy, so clicks and lookups agree.
            if (existing->node() != node) {
                // The node must change before rendering, since renderView passes the row's current
                // node to the owner.
                existing->setNode(node);
                existing->renderView();
            }
            return existing;
        }
    }
    auto* row = new YLListRowView(QRectF(0, 0, width(), m_rowHeight), node, m_outlineView);
    row->setObjectName(identifier);
    // The delegate has to be set before renderView, which asks it for the content and would
    // otherwise leave the row empty.
    row->setDelegate(this);
    row->renderView();
    return row;
}

int YLListView::outlineNumberOfChildren(const YLOutlineItem& item)
{
    // The null item is the root and holds all displayed nodes; a node itself has no children.
    return item ? 0 : int(m_displayData.size());
}

YLOutlineItem YLListView::outlineChild(int index, const YLOutlineItem& item)
{
    if (item || index < 0 || index >= m_displayData.size())
        return nullptr;
    return m_displayData[index];
}

bool YLListView::outlineIsItemExpandable(const YLOutlineItem&)
{
    return false;
}

bool YLListView::outlineShouldSelectItem(const YLOutlineItem&)
{
    return true;
}

double YLListView::outlineHeightOfRow(const YLOutlineItem&)
{
    // A height of 0 falls back to 30.
    return m_rowHeight == 0 ? 30 : m_rowHeight;
}

QWidget* YLListView::outlineRowView(const YLOutlineItem& item)
{
    return makeRowViewWithIdentifier(nodeOf(item));
}

QWidget* YLListView::outlineCellView(const YLOutlineItem& item)
{
    const YLListNodePtr node = nodeOf(item);
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("cell-") + (node ? node->nodeID : QString()));
    return cell;
}

void YLListView::restyle(const YLListNodePtr& node, YLListRowView* rowView)
{
    // Lets the owner adapt the row after a hover or selection flag changed, so callers set the
    // flag first.
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->customRowStyle, node, rowView);
}

void YLListView::listRowMouseDown(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView)
{
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->listRowMouseDown, event, node, rowView);
}

void YLListView::listRowMouseUp(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView)
{
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->listRowMouseUp, event, node, rowView);
}

void YLListView::listRowRightMouseDown(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView)
{
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->listRowRightMouseDown, event, node, rowView);
}

void YLListView::listRowRightMouseUp(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView)
{
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->listRowRightMouseUp, event, node, rowView);
}

void YLListView::listRowMouseEntered(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView)
{
    if (!node)
        return;
    node->isHover = true;
    // Restyling runs the owner's code, which may delete the row. The second callback then gets a
    // null row instead of a dangling pointer.
    QPointer<YLListRowView> row(rowView);
    restyle(node, rowView);
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->listRowMouseEntered, event, node, row.data());
}

void YLListView::listRowMouseExited(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView)
{
    if (!node)
        return;
    node->isHover = false;
    QPointer<YLListRowView> row(rowView);
    restyle(node, rowView);
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->listRowMouseExited, event, node, row.data());
}

void YLListView::listRowClickAction(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView)
{
    if (!node)
        return;
    QPointer<YLListView> self(this);
    QPointer<YLListRowView> row(rowView);
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->listRowClickAction, event, node, rowView);
    if (!self)
        return;
    YL_LOG(QStringLiteral("name = %1").arg(node->label));

    // The local copy keeps the earlier node alive while the owner's code runs. Its row is restyled
    // only if it still exists and has not been taken out of the list.
    if (const YLListNodePtr previous = m_selectedNode) {
        previous->isSelected = false;
        if (isLive(previous->view))
            restyle(previous, previous->view);
        if (!self)
            return;
    }
    // Selecting comes after clearing the earlier node because both may be the same: clicking the
    // selected node again turns its flag off, then on, and still reports the change.
    m_selectedNode = node;
    node->isSelected = true;
    restyle(node, row);
    if (!self)
        return;
    // The delegate is fetched again, as the callbacks above may have removed it.
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->selectChange, node);
}

void YLListView::listRowDblClickAction(const YLMouseEvent& event, const YLListNodePtr& node, YLListRowView* rowView)
{
    YL_LOG(node ? node->description() : QStringLiteral("(null)"));
    if (const YLListViewDelegate* d = delegate())
        ylSendToOwner(d->listRowDblClickAction, event, node, rowView);
}

void YLListView::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    const YLListViewDelegate* d = delegate();
    if (!d || !d->customRowView)
        return;
    // The builder is copied so that it outlives a change of the delegate made while it runs. It is
    // called directly because ylSendToOwner would swallow the exception that triggers the default
    // look.
    const YLListViewDelegate::RowBuilder builder = d->customRowView;
    try {
        builder(node, rowView);
    } catch (...) {
        // The owner's row failed: whatever it had built gives way to the default look.
        YLSubviews::removeAll(rowView);
        YLListRowView::defaultRowUI(rowView, node);
    }
}

void YLListView::paintEvent(QPaintEvent* event)
{
    YLKitBox::paintEvent(event);
    // Building waits for the first paint and uses the size the list has by then. Later paints find
    // the outline view and skip this.
    if (!m_outlineView)
        buildViews(width(), height());
}

void YLListView::resizeEvent(QResizeEvent* event)
{
    YLKitBox::resizeEvent(event);
    if (m_scrollView)
        m_scrollView->setGeometry(rect());
}

void YLListView::buildViews(int width, int height)
{
    auto* outline = new YLOutlineView;
    outline->setObjectName(QStringLiteral("outlineView"));
    outline->setColumnWidth(width, true);
    outline->setUsesAlternatingRowBackgroundColors(m_stripe);
    outline->setIndentationPerLevel(0);
    outline->setRowHeight(m_rowHeight);
    outline->resize(width, height);
    // Must be set before the data is loaded, since new rows take the outline view as their parent.
    m_outlineView = outline;

    auto* scroll = new YLScrollView(this);
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setGeometry(0, 0, width, height);
    scroll->setDocumentView(outline);
    scroll->setContentInsets(m_padding);
    // Each side of the padding is negated, 10 becoming -10, so content and scroller insets add up
    // to zero.
    scroll->setScrollerInsets(QMarginsF(-m_padding.left(), -m_padding.top(), -m_padding.right(), -m_padding.bottom()));
    m_scrollView = scroll;
    scroll->show();
    // The outline view asks for the data once it is built.
    outline->setDataSource(this);
    outline->reloadData();

    // Scrolling to the initially selected node waits until control is back in the event loop. With
    // this list as the timer's context, the call is dropped if the list is destroyed first.
    QTimer::singleShot(YLUIKitTimings::current().deferralMs, this, [this] {
        const QString nodeID = findSelectedNode(m_displayData);
        if (!nodeID.isNull())
            positionNodeByList(nodeID);
    });
}

void YLListView::reloadRows()
{
    // Before the first paint there is nothing to reload; buildViews loads the current data itself.
    if (m_outlineView)
        m_outlineView->reloadData();
}
