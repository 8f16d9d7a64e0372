/*
 * Shows a searchable tree by feeding a filtered version of the owner's nodes to an outline view.
 * setData and searchForKey turn m_sourceData into m_displayData, and the outline callbacks start
 * from the latter. The views are built on the first paint, so data and search text given before
 * that are stored and applied again by buildViews. Rows report back through the treeRow methods,
 * which log the event, pass it to the delegate, or change the selection and expansion.
 */
#include "YLCore/UIComponent/YLTreeView/YLOldTreeView.h"

#include "Application/Common/YLLog.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLKitCallback.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/UIComponent/YLTreeView/YLOldTreeRowView.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"
#include "YLCore/UIComponent/YLViewGeometry.h"

#include <QTimer>

#include <utility>

namespace {

// Serves the outline's row height, the frame of a new row and the answer of outlineHeightOfRow, so
// the three must stay equal.
constexpr double ROW_HEIGHT = 34;

// The cast is unchecked. It holds because outlineChild hands out YLOldTreeNode pointers or null,
// and null stays null.
YLOldTreeNodePtr nodeOf(const YLOutlineItem& item)
{
    return std::static_pointer_cast<YLOldTreeNode>(item);
}

} // namespace

YLOldTreeView::YLOldTreeView(QWidget* parent)
    : YLKitBox(parent), m_treeEmptyTips(QStringLiteral("树图为空")), m_searchEmptyTips(QStringLiteral("搜索结果为空"))
{
    resize(300, 400);
}

void YLOldTreeView::setData(const QList<YLOldTreeNodePtr>& roots)
{
    m_sourceData = roots;
    // New data drops the current search: with the empty key each non-null root passes the filter.
    searchForKey(QStringLiteral(""), false);
}

void YLOldTreeView::updateData(const QList<YLOldTreeNodePtr>& roots)
{
    setData(roots);
    // searchForKey reloads only when there is something to display. For empty roots it just hides
    // the scroll view, so this reload makes the outline read the emptied list.
    if (m_outlineView)
        m_outlineView->reloadData();
}

void YLOldTreeView::searchForKey(const QString& key, bool expandable)
{
    // Stored before the reload, because rows read it through searchKey() to highlight their label.
    m_searchKey = key;
    m_displayData = filterTreeNodeForKey(m_sourceData, key);
    if (!m_displayData.isEmpty()) {
        if (m_scrollView)
            m_scrollView->show();
        if (m_emptyTipsView)
            m_emptyTipsView->hide();
        if (m_outlineView)
            m_outlineView->reloadData();
    } else {
        if (m_scrollView)
            m_scrollView->hide();
        if (m_emptyTipsView) {
            // An empty source means the tree itself is empty; otherwise the search found no match.
            m_emptyTipsView->setText(m_sourceData.isEmpty() ? m_treeEmptyTips : m_searchEmptyTips);
            m_emptyTipsView->show();
        }
    }
    // Runs after the reload, so that the outline works on the new items. Only top nodes with
    // children are named here; the true includes their descendants.
    if (expandable && m_outlineView) {
        for (const YLOldTreeNodePtr& node : std::as_const(m_displayData)) {
            if (!node->children.isEmpty())
                m_outlineView->expandItem(node, true);
        }
    }
}

// Works depth first and is case-sensitive. For the key "ab", a node "x" with children "abc" and
// "y" does not match itself, so it is kept with "abc" alone; a node "cab" matches and is kept with
// its children unfiltered. Null nodes are dropped at the levels it visits.
QList<YLOldTreeNodePtr> YLOldTreeView::filterTreeNodeForKey(const QList<YLOldTreeNodePtr>& nodes, const QString& key)
{
    QList<YLOldTreeNodePtr> result;
    for (const YLOldTreeNodePtr& node : nodes) {
        if (!node)
            continue;
        if (key.isEmpty() || node->label.contains(key, Qt::CaseSensitive)) {
            result.append(copyNode(node));
        } else if (!node->children.isEmpty()) {
            const QList<YLOldTreeNodePtr> kept = filterTreeNodeForKey(node->children, key);
            if (!kept.isEmpty()) {
                YLOldTreeNodePtr copy = copyNode(node);
                // Only the copy gets the shortened list; the source node keeps its children for
                // the next search.
                copy->children = kept;
                result.append(copy);
            }
        }
    }
    return result;
}

YLOldTreeNodePtr YLOldTreeView::copyNode(const YLOldTreeNodePtr& node)
{
    auto copy = std::make_shared<YLOldTreeNode>(*node);
    // The old row shows the source node. Without this reset outlineRowView would hand out that row
    // for the copy.
    copy->view = nullptr;
    return copy;
}

// Searches depth first, parents before children, and remembers the hit in m_selectedNode. A null
// string means nothing is selected, so a selected node without an id gives an empty but non-null
// string; callers must test isNull, not isEmpty.
QString YLOldTreeView::findSelectedNode(const QList<YLOldTreeNodePtr>& nodes)
{
    for (const YLOldTreeNodePtr& node : nodes) {
        if (!node)
            continue;
        if (node->isSelected) {
            m_selectedNode = node;
            return node->nodeID.isNull() ? QStringLiteral("") : node->nodeID;
        }
        const QString found = findSelectedNode(node->children);
        if (!found.isNull())
            return found;
    }
    return QString();
}

void YLOldTreeView::positionNodeByTree(const QString& nodeID)
{
    if (!m_outlineView || !m_scrollView)
        return;
    using Entry = std::pair<YLOldTreeNodePtr, QList<YLOldTreeNodePtr>>;
    // Each entry pairs a node with its ancestors, outermost first: for C under B under A the path
    // is [A, B].
    QList<Entry> level;
    for (const YLOldTreeNodePtr& node : std::as_const(m_displayData))
        level.append({node, {}});
    QList<YLOldTreeNodePtr> ancestors;
    bool found = false;
    while (!level.isEmpty()) {
        QList<Entry> next;
        for (const auto& [node, path] : std::as_const(level)) {
            if (node->nodeID == nodeID) {
                ancestors = path;
                found = true;
                break;
            }
            if (!node->children.isEmpty()) {
                QList<YLOldTreeNodePtr> childPath = path;
                childPath.append(node);
                for (const YLOldTreeNodePtr& child : node->children)
                    next.append({child, childPath});
            }
        }
        level = std::move(next);
    }
    if (found) {
        // Expands from the top down, and each expansion is for that node alone.
        for (const YLOldTreeNodePtr& ancestor : std::as_const(ancestors))
            m_outlineView->expandItem(ancestor, false);
    }

    const QString identifier = QStringLiteral("row-") + nodeID;
    const double step = m_scrollView->height();
    // Read after the ancestors are expanded, as expanding can make the outline taller.
    const double limit = m_outlineView->height();
    // A scroll view without height could never reach the row; there is nothing to scroll then.
    if (step <= 0)
        return;
    auto* timer = new QTimer(this);
    // Shared so that the offset survives from one timer tick to the next.
    auto offset = std::make_shared<double>(0);
    QPointer<YLOutlineView> outline = m_outlineView;
    QPointer<YLScrollView> scroll = m_scrollView;
    connect(timer, &QTimer::timeout, this, [timer, offset, outline, scroll, identifier, step, limit] {
        // Checked before each step, so a row that already exists causes no scrolling, and the
        // timer also ends if either view is gone.
        if (!outline || !scroll || outline->rowViewWithIdentifier(identifier)) {
            timer->deleteLater();
            timer->stop();
            return;
        }
        *offset += step;
        // The last step is cut to the end: a step of 400 and a limit of 1000 give 400, 800 and
        // 1000, and then the timer stops even if the row never appeared.
        if (*offset > limit) {
            *offset = limit;
            timer->stop();
            timer->deleteLater();
        }
        scroll->scrollToPoint(*offset);
    });
    timer->start(YLUIKitTimings::current().scrollStepMs);
}

// Only brings the node into view; isSelected and m_selectedNode stay as they are.
void YLOldTreeView::selectItem(const QString& nodeID)
{
    positionNodeByTree(nodeID);
}

int YLOldTreeView::outlineNumberOfChildren(const YLOutlineItem& item)
{
    return item ? int(nodeOf(item)->children.size()) : int(m_displayData.size());
}

YLOutlineItem YLOldTreeView::outlineChild(int index, const YLOutlineItem& item)
{
    // A null item stands for the invisible root, whose children are the displayed top nodes.
    const QList<YLOldTreeNodePtr>& list = item ? nodeOf(item)->children : m_displayData;
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

bool YLOldTreeView::outlineIsItemExpandable(const YLOutlineItem& item)
{
    return item && nodeOf(item)->expandable;
}

bool YLOldTreeView::outlineShouldExpandItem(const YLOutlineItem& item)
{
    const YLOldTreeNodePtr node = nodeOf(item);
    // treeRowDblClickAction reads this flag to choose between expanding and collapsing, so it has
    // to follow the outline's requests. The item must not be null here.
    node->isExpand = true;
    return node->expandable;
}

bool YLOldTreeView::outlineShouldCollapseItem(const YLOutlineItem& item)
{
    const YLOldTreeNodePtr node = nodeOf(item);
    node->isExpand = false;
    return node->expandable;
}

bool YLOldTreeView::outlineShouldSelectItem(const YLOutlineItem& item)
{
    return item && nodeOf(item)->selectable;
}

double YLOldTreeView::outlineHeightOfRow(const YLOutlineItem&)
{
    return ROW_HEIGHT;
}

QWidget* YLOldTreeView::outlineRowView(const YLOutlineItem& item)
{
    const YLOldTreeNodePtr node = nodeOf(item);
    // A row still in place is reused, but its highlight is laid out again because the search text
    // may have changed since.
    if (node && node->view && !YLSubviews::isRemoved(node->view)) {
        node->view->refreshView();
        return node->view;
    }
    auto* row = new YLOldTreeRowView(QRectF(0, 0, width(), ROW_HEIGHT), m_outlineView);
    // positionNodeByTree looks for the row under this same "row-" name.
    row->setObjectName(QStringLiteral("row-") + (node ? node->nodeID : QString()));
    // Set before setData, which lays out the row: the search text to highlight comes from the
    // delegate.
    row->setDelegate(this);
    row->setData(node);
    return row;
}

QWidget* YLOldTreeView::outlineCellView(const YLOutlineItem& item)
{
    const YLOldTreeNodePtr node = nodeOf(item);
    // Stays empty, since the row view itself carries the icon and label.
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("cell-") + (node ? node->nodeID : QString()));
    return cell;
}

void YLOldTreeView::treeRowMouseUp(const YLMouseEvent&, const YLOldTreeNodePtr& node)
{
    YL_LOG(node ? node->description() : QStringLiteral("(null)"));
}

void YLOldTreeView::treeRowMouseEntered(const YLMouseEvent&, const YLOldTreeNodePtr& node)
{
    YL_LOG(node ? node->description() : QStringLiteral("(null)"));
}

void YLOldTreeView::treeRowMouseExited(const YLMouseEvent&, const YLOldTreeNodePtr& node)
{
    YL_LOG(node ? node->description() : QStringLiteral("(null)"));
}

void YLOldTreeView::treeRowAddAction(QObject* sender, const YLOldTreeNodePtr& node)
{
    if (YLOldTreeViewDelegate* d = delegate())
        ylRunGuarded([&] { d->rowAddAction(sender, node); });
}

void YLOldTreeView::treeRowMenuAction(QObject* sender, const YLOldTreeNodePtr& node)
{
    if (YLOldTreeViewDelegate* d = delegate())
        ylRunGuarded([&] { d->rowMenuAction(sender, node); });
}

// Reports the click first, for unselectable nodes too, and only then moves the selection and
// reports the change. Clicking the selected node again sends selectChange again.
void YLOldTreeView::treeRowClickAction(const YLMouseEvent& event, const YLOldTreeNodePtr& node)
{
    if (!node)
        return;
    // The owner may destroy this tree while handling the click, so members are touched only after
    // this pointer is checked.
    QPointer<YLOldTreeView> self(this);
    if (YLOldTreeViewDelegate* d = delegate())
        ylRunGuarded([&] { d->rowClickAction(event, node); });
    if (!self || !node->selectable)
        return;
    // Cleared before the new node is marked; the other way round, a click on the node already
    // selected would leave it unselected.
    if (m_selectedNode)
        m_selectedNode->isSelected = false;
    m_selectedNode = node;
    node->isSelected = true;
    // Fetched again, as the click handler may have changed the delegate.
    if (YLOldTreeViewDelegate* d = delegate())
        ylRunGuarded([&] { d->selectChange(node); });
}

void YLOldTreeView::treeRowDblClickAction(const YLMouseEvent&, const YLOldTreeNodePtr& node)
{
    if (!node || !m_outlineView)
        return;
    if (node->isExpand)
        m_outlineView->collapseItem(node, false);
    else
        m_outlineView->expandItem(node, false);
}

void YLOldTreeView::paintEvent(QPaintEvent* event)
{
    YLKitBox::paintEvent(event);
    // The first paint builds the views with the size the tree has by then.
    if (!m_outlineView)
        buildViews(width(), height());
}

void YLOldTreeView::resizeEvent(QResizeEvent* event)
{
    YLKitBox::resizeEvent(event);
    // Before the first paint there is no scroll view to resize.
    if (m_scrollView)
        m_scrollView->setGeometry(rect());
}

void YLOldTreeView::buildViews(int width, int height)
{
    auto* outline = new YLOutlineView;
    outline->setObjectName(QStringLiteral("outlineView"));
    // Leaves 32 beside the column: a tree 300 wide gets a column of 268.
    outline->setColumnWidth(width - 32, false);
    outline->setIndentationPerLevel(20);
    outline->setRowHeight(ROW_HEIGHT);
    outline->resize(width, height);
    m_outlineView = outline;

    auto* scroll = new YLScrollView(this);
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setGeometry(0, 0, width, height);
    scroll->setDocumentView(outline);
    m_scrollView = scroll;
    scroll->show();
    outline->setDataSource(this);

    // The tip sits 60 points below the top edge, centred and 160 wide when there is room.
    auto* tips = new YLKitLabel(QString(), this);
    tips->setObjectName(QStringLiteral("emptyTips"));
    tips->setTextColor(YLAppearance::instance()->placeholderColor());
    tips->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A width of 300 gives x 70 and width 160; a width of 180 gives x 20 and width 140. Below 40
    // the width would turn negative, hence the clamp to 0.
    const double tipsX = width > 200 ? (width - 160) / 2.0 : 20;
    const double tipsWidth = width > 200 ? 160 : width - 40;
    YLViewGeometry::setFrame(tips, QRectF(tipsX, height - 60, std::max(0.0, tipsWidth), 40), height);
    tips->hide();
    m_emptyTipsView = tips;

    // Applies the stored data and key now that all three views exist, choosing between the rows
    // and the tip.
    searchForKey(m_searchKey, false);
    // The tree is the timer's context, so the call is dropped if the tree is destroyed first.
    QTimer::singleShot(YLUIKitTimings::current().deferralMs, this, [this] {
        const QString nodeID = findSelectedNode(m_displayData);
        if (!nodeID.isNull())
            positionNodeByTree(nodeID);
    });
}
