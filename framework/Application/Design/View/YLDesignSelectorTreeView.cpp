/*
 * Shows nodes as a tree with its own row drawing, a search filter and a hint for when nothing is
 * left to show. setData keeps the source nodes, searchForKey filters them into copies, and the
 * tree view renders those and calls back for row content and mouse events. The selected node is
 * held apart and matched by ID, because every search replaces the copies. Positioning runs beside
 * this on a timer: ancestors are expanded first, then the list is scrolled a page per tick until
 * the row turns up or the end is reached.
 */
#include "Application/Design/View/YLDesignSelectorTreeView.h"

#include "Application/Design/Model/YLDesignAppInfo.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLDisclosureButton.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLScrollView.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLTimings.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace {

// RowHeight and FontSize are pixels, PositionTick is milliseconds. In a row 34 high the centred
// 18-pixel strip lands at (34 - 18) / 2 = 8, which is the fixed top of nodeLabel, so swapping the
// two does not move the text. Another height needs that 8 changed too.
constexpr int RowHeight = 34;
constexpr int FontSize = 14;
constexpr int PositionTick = 100;

// A QList of derived pointers does not convert to a QList of base pointers, so the list is
// rebuilt; the nodes themselves are shared, not copied.
QList<YLTreeNodePtr> asTreeNodes(const QList<YLDesignSelectorTreeNodePtr>& nodes)
{
    QList<YLTreeNodePtr> list;
    list.reserve(nodes.size());
    for (const YLDesignSelectorTreeNodePtr& node : nodes)
        list.append(node);
    return list;
}

// The way back needs a checked cast. Nodes of another type are dropped, so the result can be
// shorter than the input.
QList<YLDesignSelectorTreeNodePtr> asSelectorNodes(const QList<YLTreeNodePtr>& nodes)
{
    QList<YLDesignSelectorTreeNodePtr> list;
    list.reserve(nodes.size());
    for (const YLTreeNodePtr& node : nodes)
        if (auto selector = std::dynamic_pointer_cast<YLDesignSelectorTreeNode>(node))
            list.append(selector);
    return list;
}

QFont rowFont()
{
    QFont font;
    font.setPixelSize(FontSize);
    return font;
}

// The row's current content; a rebuilt row keeps its old content until that is deleted.
YLKitBox* rowBackground(YLTreeRowView* rowView)
{
    return rowView ? qobject_cast<YLKitBox*>(YLSubviews::withIdentifier(rowView, u"rowBackground"_s)) : nullptr;
}

// Null when the row has no content, no part of that name, or a part of another widget type, so
// callers test the result before using it.
template <typename Widget> Widget* rowPart(YLTreeRowView* rowView, const QString& name)
{
    YLKitBox* background = rowBackground(rowView);
    return background ? qobject_cast<Widget*>(YLSubviews::withIdentifier(background, name)) : nullptr;
}

} // namespace

YLDesignSelectorTreeView::YLDesignSelectorTreeView(const QRect& frame, QWidget* parent) : YLKitBox(parent)
{
    setObjectName(u"selectorTreeView"_s);
    setGeometry(frame);
    setBorderWidth(0);
    setFillColor(Qt::transparent);
    m_treeEmptyTips = YLI18n::localizedString(u"design_view_select_tree_empty_text"_s);
    m_searchEmptyTips = YLI18n::localizedString(u"design_view_select_search_empty_text"_s);
    m_positionTimer.setInterval(PositionTick);
    connect(&m_positionTimer, &QTimer::timeout, this, &YLDesignSelectorTreeView::pageTowardsRow);
    // Comes last: it reads the size set above and ends in searchForKey, which needs the hint texts
    // already loaded.
    createListView();
}

YLDesignSelectorTreeView::~YLDesignSelectorTreeView() = default;

void YLDesignSelectorTreeView::createListView()
{
    m_treeView = new YLTreeView(this);
    m_treeView->setObjectName(u"treeView"_s);
    m_treeView->setGeometry(0, 0, width(), height());
    YLTreeViewDelegate delegate;
    delegate.owner = this;
    delegate.customRowView = [this](const YLTreeNodePtr& node, YLTreeRowView* row) { customRowView(node, row); };
    delegate.treeRowMouseEntered = [this](const YLMouseEvent&, const YLTreeNodePtr& node, YLTreeRowView* row) {
        treeRowMouseEntered(node, row);
    };
    delegate.treeRowMouseExited = [this](const YLMouseEvent&, const YLTreeNodePtr& node, YLTreeRowView* row) {
        treeRowMouseExited(node, row);
    };
    delegate.treeRowMouseUp = [this](const YLMouseEvent&, const YLTreeNodePtr& node, YLTreeRowView* row) {
        treeRowMouseUp(node, row);
    };
    m_treeView->setDelegate(std::move(delegate));
    m_treeView->setPadding(QMarginsF(0, 0, 0, 0));
    m_treeView->setRowHeight(RowHeight);
    m_treeView->setIndentation(20);
    m_treeView->setCollapseIconLeft(4);
    m_treeView->setData({});
    m_treeView->setCornerRadius(0);
    m_treeView->setBorderWidth(0);
    m_treeView->renderTreeView();
    m_treeView->show();

    m_emptyTipsView = new QLabel(this);
    m_emptyTipsView->setObjectName(u"emptyTipsView"_s);
    m_emptyTipsView->setTextFormat(Qt::PlainText);
    m_emptyTipsView->setWordWrap(true);
    m_emptyTipsView->setAlignment(Qt::AlignCenter);
    // A view 240 wide gets a 160-pixel hint from x = 40; one 180 wide keeps 20 pixels free on each
    // side, which leaves 140 for the hint.
    if (width() > 200)
        m_emptyTipsView->setGeometry((width() - 160) / 2, height() - 60, 160, 40);
    else
        m_emptyTipsView->setGeometry(20, height() - 60, width() - 40, 40);
    QPalette palette = m_emptyTipsView->palette();
    palette.setColor(QPalette::WindowText, YLAppearance::instance()->placeholderColor());
    m_emptyTipsView->setPalette(palette);
    m_emptyTipsView->hide();

    // No data has come yet, so this puts up the hint for an empty source.
    searchForKey(m_searchKey, false);
    // The caller can only fill the tree once the constructor has returned, so the look for a
    // preselected node waits for the event loop. It runs once; with `this` as context it is
    // dropped if the view is destroyed first.
    QTimer::singleShot(YLTimings::current().deferral, this, [this] {
        const QString selected = findSelectedNode(m_displayData);
        if (!selected.isEmpty())
            positionNodeByTree(selected);
    });
}

void YLDesignSelectorTreeView::setData(const QList<YLDesignSelectorTreeNodePtr>& nodes)
{
    m_sourceData = nodes;
    // New data is shown unfiltered, whatever was searched for before.
    m_searchKey.clear();
    searchForKey(QString(), false);
}

void YLDesignSelectorTreeView::updateData(const QList<YLDesignSelectorTreeNodePtr>& nodes)
{
    setData(nodes);
}

void YLDesignSelectorTreeView::searchForKey(const QString& key, bool expandable)
{
    // Stored before rendering, since searchKeyStyle reads it to highlight the rows being built.
    m_searchKey = key;
    m_displayData = filterTreeNodeForKey(m_sourceData, key);
    // Counted on every search, also one that opens nothing. If search 4 asked for expansion and
    // search 5 runs before the timer fires, 4 no longer equals the counter and the expansion is
    // skipped.
    const quint64 generation = ++m_searchGeneration;
    if (!m_displayData.isEmpty()) {
        m_treeView->show();
        m_emptyTipsView->hide();
        m_treeView->setData(asTreeNodes(m_displayData));
        m_treeView->renderTreeView();
    } else {
        m_treeView->hide();
        m_emptyTipsView->setText(m_sourceData.isEmpty() ? m_treeEmptyTips : m_searchEmptyTips);
        m_emptyTipsView->show();
        // Nothing shown, so nothing to page towards.
        m_positionTimer.stop();
    }
    if (!expandable || m_displayData.isEmpty())
        return;
    QTimer::singleShot(YLTimings::current().deferral, this, [this, generation] {
        if (generation != m_searchGeneration)
            return;
        for (const YLDesignSelectorTreeNodePtr& node : std::as_const(m_displayData))
            if (!node->children.isEmpty())
                m_treeView->expandItem(node->nodeID, true);
    });
}

QList<YLDesignSelectorTreeNodePtr>
YLDesignSelectorTreeView::filterTreeNodeForKey(const QList<YLDesignSelectorTreeNodePtr>& nodes, const QString& key)
{
    QList<YLDesignSelectorTreeNodePtr> kept;
    for (const YLDesignSelectorTreeNodePtr& node : nodes) {
        // A match keeps the node with its whole subtree, because copyNode hands over all children
        // unfiltered. With the key "x", a node "xa" over "b" and "c" keeps both, while "a" over
        // "xb" and "c" keeps only "xb". An empty key keeps everything.
        if (key.isEmpty() || node->label.contains(key, Qt::CaseSensitive)) {
            kept.append(copyNode(node));
            continue;
        }
        if (node->children.isEmpty())
            continue;
        const QList<YLDesignSelectorTreeNodePtr> children = filterTreeNodeForKey(asSelectorNodes(node->children), key);
        if (children.isEmpty())
            continue;
        YLDesignSelectorTreeNodePtr copy = copyNode(node);
        // Set on the copy, so the source node keeps its full child list for the next search.
        copy->children = asTreeNodes(children);
        kept.append(copy);
    }
    return kept;
}

// The copy is shallow: it has a child list of its own, but the children in it are the source's
// nodes, so a change to a child shows in both trees. A field added to the node type has to be
// added here as well, or the displayed nodes lose it.
YLDesignSelectorTreeNodePtr YLDesignSelectorTreeView::copyNode(const YLDesignSelectorTreeNodePtr& node)
{
    auto copy = std::make_shared<YLDesignSelectorTreeNode>();
    copy->label = node->label;
    copy->nodeID = node->nodeID;
    copy->icon = node->icon;
    copy->level = node->level;
    copy->isLeaf = node->isLeaf;
    copy->isExpand = node->isExpand;
    copy->isSelected = node->isSelected;
    copy->expandable = node->expandable;
    copy->selectable = node->selectable;
    copy->showAddIcon = node->showAddIcon;
    copy->parent = node->parent;
    copy->children = node->children;
    copy->data = node->data;
    return copy;
}

void YLDesignSelectorTreeView::selectItem(const QString& nodeID)
{
    // If the lookup yields no selector node, the selection becomes null and no row counts as
    // selected.
    m_selectedNode = std::dynamic_pointer_cast<YLDesignSelectorTreeNode>(m_treeView->getItemNodeByNodeID(nodeID));
    positionNodeByTree(nodeID);
}

// Goes depth first, a parent before its children, and takes the first hit. It also sets
// m_selectedNode on the way; an empty result means that nothing was found.
QString YLDesignSelectorTreeView::findSelectedNode(const QList<YLDesignSelectorTreeNodePtr>& nodes)
{
    for (const YLDesignSelectorTreeNodePtr& node : nodes) {
        if (node->isSelected) {
            m_selectedNode = node;
            return node->nodeID;
        }
        const QString found = findSelectedNode(asSelectorNodes(node->children));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Opens the branches above the node, then starts the paging. An ID that is not in the displayed
// data opens nothing but still starts the timer, which ends at the bottom of the list at the
// latest.
void YLDesignSelectorTreeView::positionNodeByTree(const QString& nodeID)
{
    // Breadth first, each node with its ancestors.
    std::deque<std::pair<YLTreeNodePtr, QList<YLTreeNodePtr>>> queue;
    for (const YLDesignSelectorTreeNodePtr& node : std::as_const(m_displayData))
        queue.emplace_back(node, QList<YLTreeNodePtr>());
    while (!queue.empty()) {
        auto [node, ancestors] = queue.front();
        queue.pop_front();
        if (node->nodeID == nodeID) {
            // The path is stored outermost first, so a parent is open before the branch inside it
            // is asked to open.
            for (const YLTreeNodePtr& ancestor : std::as_const(ancestors))
                m_treeView->expandItem(ancestor->nodeID, false);
            break;
        }
        QList<YLTreeNodePtr> path = ancestors;
        path.append(node);
        for (const YLTreeNodePtr& child : node->children)
            queue.emplace_back(child, path);
    }
    // Resetting all three fields lets a new target take over from one still being paged to;
    // start() also restarts a running timer.
    m_positionNodeID = nodeID;
    m_positionOffset = 0;
    m_positionLastStep = false;
    m_positionTimer.start();
}

void YLDesignSelectorTreeView::pageTowardsRow()
{
    YLOutlineView* outline = m_treeView->outlineView();
    YLScrollView* scroll = m_treeView->scrollView();
    if (!outline || !scroll || m_positionLastStep || outline->rowViewWithIdentifier(u"row-"_s + m_positionNodeID)) {
        m_positionTimer.stop();
        return;
    }
    // A hidden or empty tree has no height to page by: the search would never end.
    if (m_treeView->isHidden() || scroll->height() <= 0) {
        m_positionTimer.stop();
        return;
    }
    // With a viewport of 340 pixels and an outline of 800 the steps are 340, 680 and then 1020,
    // which is cut to 800 and marked as the last. That mark ends the paging even if the row does
    // not turn up.
    m_positionOffset += float(scroll->height());
    if (m_positionOffset > float(outline->height())) {
        m_positionOffset = float(outline->height());
        m_positionLastStep = true;
    }
    scroll->scrollToPoint(m_positionOffset);
    if (m_positionLastStep)
        m_positionTimer.stop();
}

QList<std::pair<QString, bool>> YLDesignSelectorTreeView::splitLabel(const QString& label, const QString& key)
{
    // An empty separator would make split cut between the characters, so the label goes back as
    // one plain piece.
    if (key.isEmpty())
        return {{label, false}};
    const QStringList parts = label.split(key, Qt::KeepEmptyParts, Qt::CaseSensitive);
    QList<std::pair<QString, bool>> pieces;
    // A key stood between each two parts, so one is put back after every part but the last. Empty
    // parts only mark a key at an edge or beside another: "abcab" with "ab" splits into "", "c"
    // and "", and gives "ab" as key, "c", "ab" as key.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts.at(i).isEmpty())
            pieces.append({parts.at(i), false});
        if (i + 1 < parts.size())
            pieces.append({key, true});
    }
    return pieces;
}

void YLDesignSelectorTreeView::customRowView(const YLTreeNodePtr& treeNode, YLTreeRowView* rowView)
{
    const auto node = std::dynamic_pointer_cast<YLDesignSelectorTreeNode>(treeNode);
    if (!node || !rowView)
        return;
    const int w = rowView->width();
    const int h = rowView->height();
    // At level 2 in a row 300 wide, left is 50, the text starts at 75 and gets 300 - 50 - 55 = 195
    // pixels. It ends at 270, 5 pixels short of the add button at 275. The lower bound of 0 below
    // covers deep levels in narrow rows.
    const int left = node->level * 20 + 10;

    auto* background = new YLKitBox(rowView);
    background->setObjectName(u"rowBackground"_s);
    background->setGeometry(0, 0, w, h);
    background->setBorderWidth(0);
    background->setCornerRadius(6);
    background->setFillColor(YLAssets::loadColor(u"yl-color-clear"_s));

    auto* icon = new YLKitImageView(background);
    icon->setObjectName(u"node_icon"_s);
    icon->setGeometry(left, (h - 20) / 2, 20, 20);
    icon->setImageNamed(node->icon);

    // Needs the background in place under its name, because it looks that up to find the parent
    // for its pieces.
    searchKeyStyle(node, rowView);

    // The whole text in one colour, for the selected and hovered looks. It lies exactly over the
    // highlight strip, so just one of the two may be visible at a time.
    auto* label = new YLKitLabel(node->label, background);
    label->setObjectName(u"nodeLabel"_s);
    label->setFont(rowFont());
    label->setGeometry(left + 25, 8, std::max(0, w - left - 55), 18);
    label->setTextColor(YLAppearance::instance()->accentColor());
    label->setTruncatesTail(true);
    label->hide();

    auto* add = new QPushButton(background);
    // The node's ID serves as the button's name: rowPart finds the button by it, and
    // handleAddAction turns it back into a node.
    add->setObjectName(node->nodeID);
    add->setProperty("role", u"addButton"_s);
    add->setGeometry(w - 25, 7, 20, 20);
    add->setFlat(true);
    add->setText(u"+"_s);
    add->hide();
    connect(add, &QPushButton::clicked, this, [this, add] { handleAddAction(add); });

    background->show();
    // The row may be deleted before the timer fires, hence the weak pointer, while the lambda's
    // shared pointer keeps the node alive. Until then the row has its plain look; the selected
    // look comes with this call.
    QPointer<YLTreeRowView> row(rowView);
    QTimer::singleShot(YLTimings::current().deferral, this, [this, node, row] {
        if (row)
            updateRowStyle(node, row, false);
    });
}

void YLDesignSelectorTreeView::searchKeyStyle(const YLDesignSelectorTreeNodePtr& node, YLTreeRowView* rowView)
{
    YLKitBox* background = rowBackground(rowView);
    if (!background)
        return;
    const int w = rowView->width();
    const int h = rowView->height();
    const int left = node->level * 20 + 10;
    auto* strip = new YLKitBox(background);
    strip->setObjectName(u"highlightStrip"_s);
    strip->setBorderWidth(0);
    strip->setFillColor(Qt::transparent);
    strip->setGeometry(left + 25, (h - 18) / 2, std::max(0, w - left - 55), 18);

    const QFont font = rowFont();
    const QFontMetricsF metrics(font);
    double x = 0;
    double remaining = strip->width();
    int index = 0;
    for (const auto& [text, isKey] : splitLabel(node->label, m_searchKey)) {
        auto* piece = new YLKitLabel(text, strip);
        piece->setObjectName(u"piece-%1"_s.arg(index++));
        piece->setProperty("isKey", isKey);
        piece->setFont(font);
        // Pieces sit edge to edge, each as wide as its text.
        piece->setTextInset(0);
        piece->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        piece->setTextColor(isKey ? std::optional<QColor>(YLAppearance::instance()->accentColor())
                                  : std::optional<QColor>(YLAppearance::instance()->labelColor()));
        // Rounded up with a pixel to spare so that the text is not cut: an advance of 41.3 gives
        // 43.
        const double pieceWidth = std::ceil(metrics.horizontalAdvance(text)) + 1;
        // A piece that would leave 15.5 pixels or less takes all the rest, and later pieces are
        // dropped. From 100 pixels a first piece of 43 leaves 57; a second of 43 is over 57 - 15.5
        // = 41.5, so it gets the full 57.
        if (pieceWidth >= remaining - 15.5) {
            piece->setGeometry(int(x), 0, int(remaining), 18);
            piece->setTruncatesTail(true);
            break;
        }
        piece->setGeometry(int(x), 0, int(pieceWidth), 18);
        x += pieceWidth;
        remaining -= pieceWidth;
    }
}

void YLDesignSelectorTreeView::updateRowStyle(const YLDesignSelectorTreeNodePtr& node, YLTreeRowView* rowView,
                                              bool hover)
{
    YLKitBox* background = rowBackground(rowView);
    if (!background)
        return;
    auto* icon = rowPart<YLKitImageView>(rowView, u"node_icon"_s);
    auto* strip = rowPart<YLKitBox>(rowView, u"highlightStrip"_s);
    auto* label = rowPart<YLKitLabel>(rowView, u"nodeLabel"_s);
    auto* add = rowPart<QPushButton>(rowView, node->nodeID);
    auto* disclosure = qobject_cast<YLDisclosureButton*>(rowView->disclosureButton());
    const QColor accent = YLAppearance::instance()->accentColor();
    const QColor labelColor = YLAppearance::instance()->labelColor();
    const auto tint = [&](const QColor& color) {
        if (add) {
            QPalette palette = add->palette();
            palette.setColor(QPalette::ButtonText, color);
            add->setPalette(palette);
        }
        if (disclosure)
            disclosure->setTintColor(color);
    };
    // Compared by ID, since the shown node may be another copy than the one selected. Selection
    // wins over hover: its branch returns before hover is looked at.
    const bool selected = m_selectedNode && m_selectedNode->nodeID == node->nodeID;
    if (selected) {
        background->setFillColor(accent);
        if (icon)
            icon->setImageNamed(node->icon + u"_selected"_s);
        if (strip)
            strip->hide();
        if (label) {
            label->show();
            label->setTextColor(QColor(Qt::white));
        }
        tint(Qt::white);
        return;
    }
    // Undoes the selected look first, in case the row had it until now.
    background->setFillColor(YLAssets::loadColor(u"yl-color-clear"_s));
    if (icon)
        icon->setImageNamed(node->icon);
    if (hover) {
        // Hover colours the whole text, which would hide the key's highlight anyway, so the strip
        // gives way to the single label.
        if (strip)
            strip->hide();
        if (label) {
            label->show();
            label->setTextColor(accent);
        }
        tint(accent);
    } else {
        if (strip)
            strip->show();
        if (label) {
            label->hide();
            label->setTextColor(labelColor);
        }
        tint(labelColor);
    }
}

void YLDesignSelectorTreeView::treeRowMouseEntered(const YLTreeNodePtr& treeNode, YLTreeRowView* rowView)
{
    const auto node = std::dynamic_pointer_cast<YLDesignSelectorTreeNode>(treeNode);
    if (!node)
        return;
    updateRowStyle(node, rowView, true);
    if (node->showAddIcon)
        if (auto* add = rowPart<QPushButton>(rowView, node->nodeID))
            add->show();
}

void YLDesignSelectorTreeView::treeRowMouseExited(const YLTreeNodePtr& treeNode, YLTreeRowView* rowView)
{
    const auto node = std::dynamic_pointer_cast<YLDesignSelectorTreeNode>(treeNode);
    if (!node)
        return;
    updateRowStyle(node, rowView, false);
    if (node->showAddIcon)
        if (auto* add = rowPart<QPushButton>(rowView, node->nodeID))
            add->hide();
}

void YLDesignSelectorTreeView::treeRowMouseUp(const YLTreeNodePtr& treeNode, YLTreeRowView*)
{
    const auto node = std::dynamic_pointer_cast<YLDesignSelectorTreeNode>(treeNode);
    if (!node)
        return;
    // An app set opens and closes on a click; it is never chosen.
    if (node->data.metaType() == QMetaType::fromType<YLDesignAppInfoPtr>() && node->expandable) {
        if (node->isExpand)
            m_treeView->collapseItem(node->nodeID, false);
        else
            m_treeView->expandItem(node->nodeID, false);
        return;
    }
    // A click is only reported. m_selectedNode is left alone here, so the owner calls selectItem
    // if the choice is to show in the tree.
    if (YLDesignSelectorTreeViewDelegate* delegate = m_delegate.get())
        delegate->selectChange(node);
}

void YLDesignSelectorTreeView::handleAddAction(QPushButton* button)
{
    // Looked up at the time of the click, so the delegate gets the node the tree holds now and not
    // one remembered from when the row was built.
    const auto node =
        std::dynamic_pointer_cast<YLDesignSelectorTreeNode>(m_treeView->getItemNodeByNodeID(button->objectName()));
    if (!node)
        return;
    if (YLDesignSelectorTreeViewDelegate* delegate = m_delegate.get())
        delegate->rowAddAction(node);
}
