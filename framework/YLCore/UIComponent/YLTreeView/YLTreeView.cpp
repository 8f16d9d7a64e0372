/*
 * Shows the owner's own nodes in an outline view and leaves the look and the reactions of rows to
 * the owner's delegate. The owner gives the nodes with setData and calls renderTreeView to build
 * the views; later changes go through updateData, which also reloads. The outline asks this class
 * for children, flags and rows, using the nodes themselves as items. Row events come in through
 * the treeRow methods and pass through send to the matching handler of the delegate.
 */
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"

#include "Application/Common/YLLog.h"
#include "YLCore/UIComponent/YLKitCallback.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLScrollView.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"

#include <QTimer>

#include <exception>

namespace {

// An unchecked cast, valid because the outline's items come from outlineChild, which returns
// YLTreeNode pointers or null.
YLTreeNodePtr nodeOf(const YLOutlineItem& item)
{
    return std::static_pointer_cast<YLTreeNode>(item);
}

// Room the fixed outline column leaves beside it.
constexpr float COLUMN_MARGIN = 32;

} // namespace

YLTreeView::YLTreeView(QWidget* parent) : YLKitBox(parent) {}

const YLTreeViewDelegate* YLTreeView::delegate() const
{
    // A delegate counts as set only while its owner is there, so handlers are not reached through
    // it once the owner is null.
    return m_delegate.owner ? &m_delegate : nullptr;
}

// Can be called repeatedly: each call replaces the views and takes up the current size,
// indentation, row height and padding. Later changes to those settings reach the new views only
// through another call.
void YLTreeView::renderTreeView()
{
    if (m_outlineView)
        m_outlineView->setDataSource(nullptr);
    if (m_scrollView)
        YLSubviews::remove(m_scrollView);
    const int width = this->width();
    const int height = this->height();

    auto* outline = new YLOutlineView;
    outline->setObjectName(QStringLiteral("outlineView"));
    outline->setColumnWidth(width - COLUMN_MARGIN, false);
    outline->setIndentationPerLevel(m_indentation);
    outline->setRowHeight(m_rowHeight);
    outline->resize(width, height);
    m_outlineView = outline;

    auto* scroll = new YLScrollView(this);
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setGeometry(0, 0, width, height);
    scroll->setDocumentView(outline);
    scroll->setContentInsets(m_padding);
    // The exact opposite of the content insets: a top padding of 8 gives 8 for the content and -8
    // for the scrollers.
    scroll->setScrollerInsets(QMarginsF(-m_padding.left(), -m_padding.top(), -m_padding.right(), -m_padding.bottom()));
    m_scrollView = scroll;
    scroll->show();
    // The data source has to be in place before reloadData, which reads the nodes through it.
    outline->setDataSource(this);
    outline->reloadData();
}

void YLTreeView::setData(const QList<YLTreeNodePtr>& roots)
{
    // Only stores the nodes; the outline does not read them until a reload.
    m_sourceData = roots;
}

void YLTreeView::updateData(const QList<YLTreeNodePtr>& roots)
{
    setData(roots);
    if (m_outlineView)
        m_outlineView->reloadData();
}

YLTreeNodePtr YLTreeView::getItemNodeByNodeID(const QString& nodeID) const
{
    return findNodeByID(m_sourceData, nodeID);
}

// Goes depth first, a node before its children, so with duplicate ids the first in that order
// wins. Null nodes are skipped, and no match gives null.
YLTreeNodePtr YLTreeView::findNodeByID(const QList<YLTreeNodePtr>& nodes, const QString& nodeID)
{
    for (const YLTreeNodePtr& node : nodes) {
        if (!node)
            continue;
        if (node->nodeID == nodeID)
            return node;
        if (!node->children.isEmpty()) {
            if (YLTreeNodePtr found = findNodeByID(node->children, nodeID))
                return found;
        }
    }
    return nullptr;
}

YLTreeRowView* YLTreeView::getItemViewByNodeID(const QString& nodeID) const
{
    if (!m_outlineView)
        return nullptr;
    // The name must match the one outlineRowView gives. A node whose row has not been created
    // gives null, even if the node exists.
    return qobject_cast<YLTreeRowView*>(m_outlineView->rowViewWithIdentifier(QStringLiteral("row-") + nodeID));
}

void YLTreeView::expandItem(const QString& nodeID, bool expandChildren)
{
    // An unknown id would stand for the invisible root and expand the whole tree.
    const YLTreeNodePtr node = getItemNodeByNodeID(nodeID);
    if (node && m_outlineView)
        m_outlineView->expandItem(node, expandChildren);
}

void YLTreeView::collapseItem(const QString& nodeID, bool collapseChildren)
{
    const YLTreeNodePtr node = getItemNodeByNodeID(nodeID);
    // An unknown id does nothing, as in expandItem.
    if (node && m_outlineView)
        m_outlineView->collapseItem(node, collapseChildren);
}

int YLTreeView::outlineNumberOfChildren(const YLOutlineItem& item)
{
    if (!item)
        return int(m_sourceData.size());
    return int(nodeOf(item)->children.size());
}

YLOutlineItem YLTreeView::outlineChild(int index, const YLOutlineItem& item)
{
    // A null item stands for the invisible root, whose children are the source nodes.
    const QList<YLTreeNodePtr>& list = item ? nodeOf(item)->children : m_sourceData;
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

bool YLTreeView::outlineIsItemExpandable(const YLOutlineItem& item)
{
    return item && nodeOf(item)->expandable;
}

bool YLTreeView::outlineShouldExpandItem(const YLOutlineItem& item)
{
    const YLTreeNodePtr node = nodeOf(item);
    // Records the request on the owner's node, so the owner can read the state there. The item
    // must not be null.
    node->isExpand = true;
    return node->expandable;
}

bool YLTreeView::outlineShouldCollapseItem(const YLOutlineItem& item)
{
    const YLTreeNodePtr node = nodeOf(item);
    node->isExpand = false;
    return node->expandable;
}

bool YLTreeView::outlineShouldSelectItem(const YLOutlineItem& item)
{
    return item && nodeOf(item)->selectable;
}

double YLTreeView::outlineHeightOfRow(const YLOutlineItem&)
{
    return m_rowHeight;
}

QWidget* YLTreeView::outlineRowView(const YLOutlineItem& item)
{
    const YLTreeNodePtr node = nodeOf(item);
    // A node's row still in place is handed back as it is, without renderView, so its content is
    // not rebuilt here.
    YLTreeRowView* row = node && node->view && !YLSubviews::isRemoved(node->view) ? node->view.data() : nullptr;
    if (!row) {
        // The row fills what the padding leaves: a tree 300 wide with 10 on both sides gives 280.
        const qreal rowWidth = width() - m_padding.left() - m_padding.right();
        row = new YLTreeRowView(QRectF(0, 0, rowWidth, m_rowHeight), node, m_outlineView);
        row->setObjectName(QStringLiteral("row-") + (node ? node->nodeID : QString()));
        // Must come before renderView, which gets the content only through the delegate; the other
        // way round the row would stay empty.
        row->setDelegate(this);
        row->renderView();
    }
    // Once the outline view has placed the row's disclosure button, it is moved by the set amount.
    QPointer<YLTreeView> self(this);
    // The row is the timer's context, so the call is dropped if the row is destroyed first; self
    // covers the tree going away before the row.
    QTimer::singleShot(YLUIKitTimings::current().deferralMs, row, [self, row] {
        QWidget* button = row->disclosureButton();
        if (self && button)
            button->move(button->x() + qRound(self->m_collapseIconLeft), button->y());
    });
    return row;
}

QWidget* YLTreeView::outlineCellView(const YLOutlineItem& item)
{
    const YLTreeNodePtr node = nodeOf(item);
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("cell-") + (node ? node->nodeID : QString()));
    return cell;
}

// The member pointer picks which handler of the delegate to use, so the treeRow methods share this
// one path.
void YLTreeView::send(const YLTreeViewDelegate::RowEvent YLTreeViewDelegate::*operation, const YLMouseEvent& event,
                      const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    if (const YLTreeViewDelegate* d = delegate()) {
        // Copied before the call, so the function stays alive if the owner replaces the delegate
        // from inside its own handler.
        const YLTreeViewDelegate::RowEvent handler = d->*operation;
        ylSendToOwner(handler, event, node, rowView);
    }
}

void YLTreeView::treeRowMouseDown(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    send(&YLTreeViewDelegate::treeRowMouseDown, event, node, rowView);
}

void YLTreeView::treeRowMouseMove(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    send(&YLTreeViewDelegate::treeRowMouseMove, event, node, rowView);
}

void YLTreeView::treeRowMouseUp(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    send(&YLTreeViewDelegate::treeRowMouseUp, event, node, rowView);
}

void YLTreeView::treeRowRightMouseDown(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    send(&YLTreeViewDelegate::treeRowRightMouseDown, event, node, rowView);
}

void YLTreeView::treeRowRightMouseUp(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    send(&YLTreeViewDelegate::treeRowRightMouseUp, event, node, rowView);
}

void YLTreeView::treeRowMouseEntered(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    send(&YLTreeViewDelegate::treeRowMouseEntered, event, node, rowView);
}

void YLTreeView::treeRowMouseExited(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    send(&YLTreeViewDelegate::treeRowMouseExited, event, node, rowView);
}

void YLTreeView::treeRowClickAction(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    send(&YLTreeViewDelegate::treeRowClickAction, event, node, rowView);
}

void YLTreeView::treeRowDblClickAction(const YLMouseEvent& event, const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    send(&YLTreeViewDelegate::treeRowDblClickAction, event, node, rowView);
}

void YLTreeView::customRowView(const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    const YLTreeViewDelegate* d = delegate();
    // Without a builder the row gets no content; the default look is used only when a builder
    // throws.
    if (!d || !d->customRowView)
        return;
    // A copy, for the same reason as in send.
    const YLTreeViewDelegate::RowBuilder builder = d->customRowView;
    try {
        builder(node, rowView);
    } catch (const std::exception& error) {
        YL_LOG(QStringLiteral("default view: %1").arg(QString::fromUtf8(error.what())));
        // Clears whatever the builder added before it threw, so the default look does not mix with
        // half a row. The disclosure button is kept, as in renderView.
        YLSubviews::removeAll(rowView, {rowView->disclosureButton()});
        YLTreeRowView::defaultRowUI(rowView, node);
    } catch (...) {
        YL_LOG(QStringLiteral("default view: unknown exception"));
        YLSubviews::removeAll(rowView, {rowView->disclosureButton()});
        YLTreeRowView::defaultRowUI(rowView, node);
    }
}

void YLTreeView::resizeEvent(QResizeEvent* event)
{
    YLKitBox::resizeEvent(event);
    // No scroll view exists until renderTreeView has run, and that call takes the current size
    // itself.
    if (m_scrollView)
        m_scrollView->setGeometry(rect());
}
