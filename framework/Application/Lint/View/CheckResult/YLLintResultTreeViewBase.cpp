/*
 * Turns nested layer results into tree nodes and draws each as a row with icon, name and error
 * badge. updateData builds the nodes, the tree calls customRowView for their rows, and mouse
 * events come back through the same delegate. Each node carries a shared pointer to its layer
 * result, which layerNodeOf takes out again for drawing and for layerReleased. The handlers find a
 * row's parts by object name, so the names set in customRowView must match those in the lookups.
 * m_selectedNode remembers the last released row so its highlight can be removed.
 */
#include "Application/Lint/View/CheckResult/YLLintResultTreeViewBase.h"

#include "Application/Lint/Model/YLLintHelper.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

// Used for the tree's rows and for the container in each of them, so the two stay equal.
constexpr int RowHeight = 34;

// The row's current content: a rebuilt row keeps its old content until it is deleted.
YLKitBox* rowContainer(YLTreeRowView* rowView)
{
    // A null row gives null, so callers can pass the result of a row lookup without checking it
    // first.
    return rowView ? qobject_cast<YLKitBox*>(YLSubviews::withIdentifier(rowView, u"rowContainer"_s)) : nullptr;
}

YLKitLabel* nameLabel(YLTreeRowView* rowView)
{
    YLKitBox* container = rowContainer(rowView);
    return container ? container->findChild<YLKitLabel*>(u"nameLabel"_s) : nullptr;
}

} // namespace

YLLintResultTreeViewBase::YLLintResultTreeViewBase(const QRect& frame, QWidget* parent) : YLKitBox(parent)
{
    setObjectName(u"resultTreeView"_s);
    setGeometry(frame);
    createListView();
}

YLLintResultTreeViewBase::~YLLintResultTreeViewBase() = default;

void YLLintResultTreeViewBase::createListView()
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
    delegate.treeRowMouseDown = [](const YLMouseEvent&, const YLTreeNodePtr&, YLTreeRowView*) {};
    m_treeView->setDelegate(std::move(delegate));
    m_treeView->setPadding(QMarginsF(8, 8, 10, 8));
    m_treeView->setRowHeight(RowHeight);
    m_treeView->setIndentation(20);
    m_treeView->setData({});
    m_treeView->setCornerRadius(0);
    m_treeView->setBorderWidth(0);
    m_treeView->renderTreeView();
}

// Null for a null node, and also when the node's data holds another type.
std::shared_ptr<YLLintResultLayerNode> YLLintResultTreeViewBase::layerNodeOf(const YLTreeNodePtr& node)
{
    return node ? node->data.value<std::shared_ptr<YLLintResultLayerNode>>() : nullptr;
}

// Recurses with level + 1, so layers passed in at level 1 have their children at level 2;
// customRowView turns the level into the indent. The layer id becomes the node id, by which rows
// are found later.
QList<YLTreeNodePtr>
YLLintResultTreeViewBase::buildTreeData(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerNodes, qint32 level)
{
    QList<YLTreeNodePtr> nodes;
    for (const std::shared_ptr<YLLintResultLayerNode>& layer : layerNodes) {
        auto node = std::make_shared<YLTreeNode>();
        node->level = level;
        node->label = layer->layerName;
        node->nodeID = layer->layerID;
        node->data = QVariant::fromValue(layer);
        node->selectable = true;
        node->isSelected = false;
        // A null list and an empty one both make the node a leaf. Any other node starts expanded.
        const bool hasChildren = layer->layers && !layer->layers->isEmpty();
        node->isLeaf = !hasChildren;
        node->isExpand = hasChildren;
        node->expandable = hasChildren;
        if (hasChildren) {
            node->children = buildTreeData(*layer->layers, level + 1);
            // The recursive call does not know the node above, so the link to the parent is set
            // here, once the children are back. std::as_const keeps the loop from detaching the
            // list.
            for (const YLTreeNodePtr& child : std::as_const(node->children))
                child->parent = node;
        }
        nodes.append(node);
    }
    return nodes;
}

void YLLintResultTreeViewBase::updateData(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerNodes)
{
    const QList<YLTreeNodePtr> nodes = buildTreeData(layerNodes, 1);
    m_treeView->updateData(nodes);
    // Only the top nodes are named here, and only after the tree has received them, since
    // expandItem goes by id.
    for (const YLTreeNodePtr& node : nodes)
        m_treeView->expandItem(node->nodeID, true);
}

// Lays the row out from both sides: icon and name start at the level's indent, the badge sits at
// the right, and the name gets the width between. A node without a layer result draws nothing.
void YLLintResultTreeViewBase::customRowView(const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    const std::shared_ptr<YLLintResultLayerNode> layer = layerNodeOf(node);
    if (!layer)
        return;
    const int w = rowView->width();
    const int h = rowView->height();
    const int level = node->level;

    auto* container = new YLKitBox(rowView);
    container->setObjectName(u"rowContainer"_s);
    container->setGeometry(0, 0, w, RowHeight);
    container->setCornerRadius(6);
    container->setFillColor(YLAssets::loadColor(u"yl-color-clear"_s));

    auto* icon = new YLKitImageView(container);
    icon->setObjectName(u"typeIcon"_s);
    icon->setGeometry(20 * level, (h - 18) / 2, 16, 16);
    icon->setImageNamed(YLLintHelper::getLintResultLayerIconByType(layer->layerType));

    auto* badge = new YLKitBox(container);
    badge->setObjectName(u"badge"_s);
    badge->setFillColor(QColor(0xf5, 0x3f, 0x3f));
    // The width the name gives up to the badge. It stays 0 for a hidden badge, so the name can use
    // that space.
    int badgeWidth = 0;
    // Three forms: hidden without errors, a plain dot for layer types 5 and 6, and the number for
    // the others. Dot and number both end 10 before the row's right edge.
    if (layer->errorCount <= 0) {
        badge->setGeometry(w - 18, 14, 8, 8);
        badge->setCornerRadius(4);
        badge->hide();
    } else if (layer->layerType == 5 || layer->layerType == 6) {
        badge->setGeometry(w - 18, 14, 8, 8);
        badge->setCornerRadius(5);
        badgeWidth = 8;
    } else {
        auto* count = new QLabel(QString::number(layer->errorCount), badge);
        count->setObjectName(u"badgeLabel"_s);
        count->setTextFormat(Qt::PlainText);
        QFont font = count->font();
        font.setPixelSize(12);
        count->setFont(font);
        count->setStyleSheet(u"color: white;"_s);
        // Measured after the font is set, as the width depends on it. A number 14 wide gives a
        // badge of 18 that starts at w - 28.
        const int fitted = count->sizeHint().width();
        count->setGeometry(2, 2, fitted, 12);
        badge->setGeometry(w - (10 + fitted + 4), 10, fitted + 4, 16);
        badge->setCornerRadius(8);
        badgeWidth = fitted + 4;
    }

    auto* name = new YLKitLabel(node->label, container);
    name->setObjectName(u"nameLabel"_s);
    QFont font = name->font();
    font.setPixelSize(13);
    name->setFont(font);
    // At level 2 in a row 300 wide without a badge, the name starts at 60 and is 300 - (0 + 40 +
    // 20 + 8) = 232 wide, ending 8 before the edge.
    name->setGeometry(20 * level + 20, (h - 18) / 2, w - (badgeWidth + 20 * level + 20 + 8), 16);
    container->show();
}

void YLLintResultTreeViewBase::treeRowMouseEntered(const YLTreeNodePtr&, YLTreeRowView* rowView)
{
    if (YLKitLabel* name = nameLabel(rowView))
        name->setTextColor(YLAppearance::instance()->accentColor());
}

// Takes back the accent colour set on entering; nullopt leaves the label without a colour of its
// own.
void YLLintResultTreeViewBase::treeRowMouseExited(const YLTreeNodePtr&, YLTreeRowView* rowView)
{
    if (YLKitLabel* name = nameLabel(rowView))
        name->setTextColor(std::nullopt);
}

void YLLintResultTreeViewBase::treeRowMouseUp(const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    // The old highlight goes before the new one is set, so releasing the same row twice leaves it
    // highlighted. The old row is looked up by id, as its view may have been rebuilt since;
    // without a view there is nothing to clear.
    if (m_selectedNode)
        if (YLKitBox* previous = rowContainer(m_treeView->getItemViewByNodeID(m_selectedNode->nodeID)))
            previous->setFillColor(YLAssets::loadColor(u"yl-color-clear"_s));
    m_selectedNode = node;
    if (YLKitBox* container = rowContainer(rowView))
        container->setFillColor(YLAssets::loadColor(u"yl-color-lint-item-hover"_s));
    // Comes last, when the highlight is already in place. The layer can be null here, so the
    // receiver has to check it, as openLayerDetail does.
    layerReleased(layerNodeOf(node));
}
