/*
 * Shows the asset groups as a tree, keeps the highlighted row in step with the model's selected
 * group, and runs drags within the window. updateData turns the asset nodes into YLTreeNode
 * objects for the inner YLTreeView, which calls customRowView to fill a row; the boxes made there
 * report the mouse and drops back to this class. createListView has to run first. A drag's record
 * travels in the in-process pasteboard, while its MIME data holds only a token. The insert, remove
 * and move methods edit the YLTreeNode objects and then reload the inner view, leaving the asset
 * nodes alone.
 */
#include "Application/Asset/View/Tree/YLAssetClassifyTreeView.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetTreeMover.h"
#include "Application/Asset/ViewModel/YLAssetItemFormat.h"
#include "Application/Common/YLRequest.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLOutlineView.h"
#include "YLCore/UIComponent/YLScrollView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"
#include "YLCore/YLI18n.h"

#include <QDrag>

#include <algorithm>

#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

constexpr int RowHeight = YLAssetClassifyTreeNodeBoxView::RowHeight;

// The drag under way: its token and the window it began in. The pointer turns null if that window
// is destroyed, and isInWindowDrag then refuses the drag.
struct InWindowDrag
{
    QString token;
    QPointer<QWidget> window;
};

// One record serves the whole process, so a new drag replaces the mark of the one before.
InWindowDrag& currentDrag()
{
    static InWindowDrag drag;
    return drag;
}

// Labels draw with WindowText and buttons with ButtonText, so setting both lets one call suit
// either. A null widget is accepted, which lets tintRow pass on the result of findChild unchecked.
void setTextColor(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QString typeIconName(const YLAssetTreeNodePtr& node)
{
    return YLAssetHelper::getAssetTypeIcon(node->type);
}

} // namespace

YLAssetClassifyTreeView::YLAssetClassifyTreeView(QWidget* parent) : YLKitBox(parent)
{
    setObjectName(u"classifyTreeView"_s);
}

YLAssetClassifyTreeView::~YLAssetClassifyTreeView() = default;

void YLAssetClassifyTreeView::setPasteboardData(const QVariantMap& payload)
{
    YLAssetTreeNodePasteboard::setPasteboardData(payload);
}

// Each call makes a fresh token, so MIME data left from an earlier drag no longer matches. Without
// a source the window stays null and isInWindowDrag refuses the drag.
QByteArray YLAssetClassifyTreeView::markInWindowDrag(QWidget* source, const QVariantMap& payload)
{
    setPasteboardData(payload);
    InWindowDrag& drag = currentDrag();
    drag.token = QUuid::createUuid().toString(QUuid::Id128);
    drag.window = source ? source->window() : nullptr;
    return drag.token.toLatin1();
}

// The caller owns the returned object until a QDrag takes it over, as in execInWindowDrag.
QMimeData* YLAssetClassifyTreeView::beginInWindowDrag(QWidget* source, const QVariantMap& payload)
{
    auto* mime = new QMimeData;
    mime->setData(DragMimeType, markInWindowDrag(source, payload));
    return mime;
}

// True only while a drag is marked, when it began in the target's own top-level window and when
// the data carries its token. The row boxes ask this before they read the pasteboard, because the
// payload there says nothing about which drag is over them.
bool YLAssetClassifyTreeView::isInWindowDrag(const QMimeData* mime, const QWidget* target)
{
    const InWindowDrag& drag = currentDrag();
    return mime && target && !drag.token.isEmpty() && drag.window && drag.window == target->window() &&
           mime->hasFormat(DragMimeType) && mime->data(DragMimeType) == drag.token.toLatin1();
}

// Clears the token and the window but leaves the payload on the pasteboard, so a payload alone
// does not mean that a drag is under way.
void YLAssetClassifyTreeView::endInWindowDrag()
{
    currentDrag() = InWindowDrag{};
}

// Returns only when the drag is over. The drop handlers run while exec is waiting, so the mark has
// to last until it returns and is cleared straight after.
Qt::DropAction YLAssetClassifyTreeView::execInWindowDrag(QWidget* source, const QVariantMap& payload,
                                                         const QPixmap& picture, const QPoint& hotSpot)
{
    auto* drag = new QDrag(source);
    drag->setMimeData(beginInWindowDrag(source, payload));
    drag->setPixmap(picture);
    drag->setHotSpot(hotSpot);
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    endInWindowDrag();
    return action;
}

// Call it once, before updateData, which does nothing while m_treeView is null. The tree takes the
// size this widget has at that moment.
void YLAssetClassifyTreeView::createListView()
{
    m_treeView = new YLTreeView(this);
    m_treeView->setObjectName(u"assetTreeView"_s);
    m_treeView->setGeometry(0, 0, width(), height());
    YLTreeViewDelegate delegate;
    delegate.owner = this;
    delegate.customRowView = [this](const YLTreeNodePtr& node, YLTreeRowView* row) { customRowView(node, row); };
    m_treeView->setDelegate(delegate);
    m_treeView->setPadding(QMarginsF(0, 4, 0, 4));
    m_treeView->setRowHeight(RowHeight);
    m_treeView->setIndentation(20);
    m_treeView->setCollapseIconLeft(6);
    m_treeView->setData({});
    m_treeView->setCornerRadius(0);
    m_treeView->setBorderWidth(0);
    m_treeView->renderTreeView();
    m_treeView->show();
}

// Null both for a null node and for one that carries no asset node, so callers need a single
// check.
YLAssetTreeNodePtr YLAssetClassifyTreeView::assetNodeOf(const YLTreeNodePtr& node)
{
    return node ? node->data.value<YLAssetTreeNodePtr>() : nullptr;
}

// Copies the hierarchy depth first, with the top nodes at the level passed in. Each tree node
// takes the asset's _id as nodeID and keeps the asset node in data, and the rest of the class
// relies on both to get from a row to its group. A top node with one child gives an expanded node
// at level 1 and a leaf at level 2.
QList<YLTreeNodePtr> YLAssetClassifyTreeView::buildTreeData(const QList<YLAssetTreeNodePtr>& nodes, qint32 level,
                                                            const YLTreeNodePtr& parent)
{
    QList<YLTreeNodePtr> result;
    for (const YLAssetTreeNodePtr& asset : nodes) {
        auto node = std::make_shared<YLTreeNode>();
        node->level = level;
        node->isLeaf = true;
        node->selectable = true;
        node->label = asset->name;
        node->nodeID = asset->_id;
        node->data = QVariant::fromValue(asset);
        node->parent = parent;
        if (!asset->children.isEmpty()) {
            node->children = buildTreeData(asset->children, level + 1, node);
            node->isLeaf = false;
            node->isExpand = true;
            node->expandable = true;
        }
        result.append(node);
    }
    return result;
}

void YLAssetClassifyTreeView::reload()
{
    m_treeView->updateData(m_treeData);
}

// Rebuilds the tree from new asset nodes. The scroll timer and the selected tree node are dropped
// first, since they refer to nodes about to be replaced. The model's selected group is kept, and
// scrollToSelection finds its new node by _id.
void YLAssetClassifyTreeView::updateData(const QList<YLAssetTreeNodePtr>& data)
{
    if (!m_treeView)
        return;
    if (m_scrollTimer)
        m_scrollTimer->deleteLater();
    m_selectedTreeNode.reset();
    m_treeData = buildTreeData(data, 1, nullptr);
    m_treeView->updateData(m_treeData);
    if (!m_treeData.isEmpty() && !m_treeData.first()->children.isEmpty())
        m_treeView->expandItem(m_treeData.first()->nodeID, false);
    // With nothing selected the first top node becomes the selection, before the signal below asks
    // for the list to be updated.
    if (m_homeViewModel && !m_homeViewModel->selectedGroup() && !data.isEmpty())
        m_homeViewModel->setSelectedGroup(data.first());
    emit viewUpdateRequested(ASSET_UPDATE_VIEW_HOME_LIST);
    if (!m_homeViewModel || !m_homeViewModel->selectedGroup())
        return;
    const YLAssetTreeNodePtr selected = m_homeViewModel->selectedGroup();
    const QString typeString = YLAssetHelper::getAssetTypeToString(selected->type);
    // The path is a chain of node ids separated by commas. ROOT and empty parts stand for the type
    // node, whose id is the type string, so "ROOT,a1" expands the type node and then a1.
    for (const QString& part : selected->path.split(u',')) {
        const QString id = part.isEmpty() || part == u"ROOT"_s ? typeString : part;
        m_treeView->expandItem(id, false);
    }
    scrollToSelection();
}

// Looks for the selected row by scrolling down one viewport height every 100 ms until the outline
// has a row for it, then selects it. With a viewport of 300 and content of 700 the offsets are
// 300, 600 and 700, where the search ends. The model and its selected group are read unchecked, so
// the caller has to make sure of both, as updateData does.
void YLAssetClassifyTreeView::scrollToSelection()
{
    const QString id = m_homeViewModel->selectedGroup()->_id;
    const YLTreeNodePtr node = m_treeView->getItemNodeByNodeID(id);
    QPointer<YLScrollView> scroll = m_treeView->scrollView();
    QPointer<YLOutlineView> outline = m_treeView->outlineView();
    auto* timer = new QTimer(this);
    m_scrollTimer = timer;
    // Shared so that the offset outlives this call and grows from one tick to the next.
    auto offset = std::make_shared<double>(0);
    connect(timer, &QTimer::timeout, this, [this, timer, node, id, scroll, outline, offset] {
        // The views may be destroyed while the timer runs, which turns these pointers null.
        if (!scroll || !outline) {
            timer->deleteLater();
            return;
        }
        // Checked before scrolling, so a row that already exists is selected without moving the
        // view.
        if (node && outline->rowViewWithIdentifier(u"row-"_s + id)) {
            select(node);
            timer->deleteLater();
            return;
        }
        *offset += scroll->height();
        const double end = outline->contentHeight();
        if (*offset > end) {
            *offset = end;
            timer->deleteLater();
        }
        scroll->scrollToPoint(*offset);
    });
    timer->start(100);
}

// Moves the highlight to a node, or just clears it for null. It changes the tree's state only;
// rowBoxMouseUp tells the model itself. A node without a view keeps its isSelected flag, and
// customRowView applies the style when its row is made.
void YLAssetClassifyTreeView::select(const YLTreeNodePtr& node)
{
    if (m_selectedTreeNode && m_selectedTreeNode != node) {
        m_selectedTreeNode->isSelected = false;
        if (m_selectedTreeNode->view)
            updateRowStyle(m_selectedTreeNode, m_selectedTreeNode->view);
    }
    m_selectedTreeNode = node;
    if (!node)
        return;
    node->isSelected = true;
    if (node->view)
        updateRowStyle(node, node->view);
}

void YLAssetClassifyTreeView::customRowView(const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    const YLAssetTreeNodePtr asset = assetNodeOf(node);
    if (!asset)
        return;
    const int w = rowView->width() - 8;
    const int h = rowView->height();
    // Content is indented by 20 per level. A type node at level 1 has its icon at 20 and its label
    // at 40, which is also where the label of a group at level 2 begins.
    int x = node->level * 20;
    auto* box = new YLAssetClassifyTreeNodeBoxView(rowView);
    box->setGeometry(4, 0, w, RowHeight);
    box->nodeData = asset;
    box->homeViewModel = m_homeViewModel;
    box->classifyTreeView = this;
    box->delegate = this;
    // The mouse handlers look up the tree node by this name, so it has to stay equal to the
    // nodeID.
    box->setObjectName(asset->_id);
    box->setCornerRadius(6);
    box->setFillColor(Qt::transparent);
    const bool typeNode = asset->parentID.isEmpty();
    if (typeNode) {
        auto* icon = new QLabel(box);
        icon->setObjectName(u"rowIcon"_s);
        icon->setGeometry(x, (h - 18) / 2, 16, 16);
        icon->setPixmap(YLAssets::loadImage(typeIconName(asset)).pixmap(16, 16));
        x += 20;
    }
    auto* label = new QLabel(box);
    label->setObjectName(u"rowLabel"_s);
    // QLabel otherwise guesses the format and would render a name that looks like HTML.
    label->setTextFormat(Qt::PlainText);
    // Leaves 25 at the right for the button: with w at 292 and x at 40 the label gets 227. In a
    // very narrow row the width stops at 0.
    label->setGeometry(x, (h - 16) / 2, std::max(0, w - (x + 25)), 16);
    QFont font = label->font();
    font.setPointSize(13);
    label->setFont(font);
    label->setText(label->fontMetrics().elidedText(node->label, Qt::ElideRight, label->width()));
    label->setToolTip(YLAssetItemFormat::plainToolTip(node->label));
    setTextColor(label, YLAppearance::instance()->labelColor());
    // Without edit rights the row has no button at all, so code that looks for it has to expect
    // null.
    if (m_homeViewModel && m_homeViewModel->isEditable()) {
        auto* button = new QToolButton(box);
        button->setObjectName(u"more-"_s + node->nodeID);
        button->setProperty("nodeID", node->nodeID);
        button->setAutoRaise(true);
        button->setGeometry(w - 25, (h - 20) / 2, 20, 20);
        const QString image = typeNode ? u"yl_icon_asset_add"_s : u"yl_icon_asset_ellipsis"_s;
        button->setIcon(YLAssets::loadImage(image));
        // A missing image would leave the button blank, so it shows a character instead.
        if (button->icon().isNull())
            button->setText(typeNode ? u"+"_s : u"⋯"_s);
        auto* menu = new QMenu(button);
        menu->setObjectName(u"groupMenu"_s);
        QAction* add = menu->addAction(YLI18n::localizedString(u"asset_view_tree_group_menu_add"_s));
        add->setData(1);
        // Captures the id rather than the node, so the action works on whatever node has that id
        // in the tree when it is chosen.
        connect(add, &QAction::triggered, this, [this, id = node->nodeID] { handleMoreMenuAction(id, 1); });
        if (!typeNode) {
            QAction* remove = menu->addAction(YLI18n::localizedString(u"asset_view_tree_group_menu_delete"_s));
            remove->setData(2);
            connect(remove, &QAction::triggered, this, [this, id = node->nodeID] { handleMoreMenuAction(id, 2); });
        }
        // Stays hidden until the pointer enters the row.
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, button] { showMoreMenu(button); });
    }
    box->show();
    updateRowStyle(node, rowView);
}

// Colours the text only. The icon and the fill belong to updateRowStyle, so hovering does not
// disturb the selection's background.
void YLAssetClassifyTreeView::tintRow(const YLTreeNodePtr& node, YLTreeRowView* rowView, const QColor& color)
{
    Q_UNUSED(node);
    auto* box = rowView->findChild<YLAssetClassifyTreeNodeBoxView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!box)
        return;
    setTextColor(box->findChild<QLabel*>(u"rowLabel"_s), color);
    if (auto* button = box->findChild<QToolButton*>())
        setTextColor(button, color);
    if (QWidget* disclosure = rowView->disclosureButton())
        setTextColor(disclosure, color);
}

// Draws the row from node->isSelected, so that flag has to be set before the call.
void YLAssetClassifyTreeView::updateRowStyle(const YLTreeNodePtr& node, YLTreeRowView* rowView)
{
    if (!node || !rowView)
        return;
    auto* box = rowView->findChild<YLAssetClassifyTreeNodeBoxView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!box)
        return;
    const YLAssetTreeNodePtr asset = assetNodeOf(node);
    const QString iconName = asset ? typeIconName(asset) : QString();
    auto* icon = box->findChild<QLabel*>(u"rowIcon"_s);
    if (node->isSelected) {
        tintRow(node, rowView, Qt::white);
        if (icon) {
            QIcon selected = YLAssets::loadImage(iconName + u"_selected"_s);
            // A type without an icon for the selected state keeps its normal one.
            icon->setPixmap((selected.isNull() ? YLAssets::loadImage(iconName) : selected).pixmap(16, 16));
        }
        box->setFillColor(YLAppearance::instance()->accentColor());
    } else {
        tintRow(node, rowView, YLAppearance::instance()->labelColor());
        if (icon)
            icon->setPixmap(YLAssets::loadImage(iconName).pixmap(16, 16));
        box->setFillColor(Qt::transparent);
    }
}

void YLAssetClassifyTreeView::rowBoxMouseEntered(const QPointF&, YLAssetClassifyTreeNodeBoxView* view)
{
    const YLTreeNodePtr node = m_treeView->getItemNodeByNodeID(view->objectName());
    if (!node || !node->view)
        return;
    if (m_homeViewModel && m_homeViewModel->isEditable()) {
        if (auto* button = view->findChild<QToolButton*>())
            button->show();
    }
    // The fill of a selected row is the accent colour, so its text stays white; accent text would
    // vanish in it.
    tintRow(node, node->view, node->isSelected ? QColor(Qt::white) : YLAppearance::instance()->accentColor());
}

void YLAssetClassifyTreeView::rowBoxMouseExited(const QPointF&, YLAssetClassifyTreeNodeBoxView* view)
{
    const YLTreeNodePtr node = m_treeView->getItemNodeByNodeID(view->objectName());
    if (!node || !node->view)
        return;
    if (auto* button = view->findChild<QToolButton*>()) {
        // The menu of the button keeps it while it is open.
        if (!button->isDown())
            button->hide();
    }
    tintRow(node, node->view, node->isSelected ? QColor(Qt::white) : YLAppearance::instance()->labelColor());
}

// A drag starts by holding: if the button is still down after 400 ms on a group row, startDrag
// runs. A release after 200 ms clears m_canDraggable and remains a click. The guarded pointer
// covers a box destroyed in the meantime, for instance when the tree is rebuilt.
void YLAssetClassifyTreeView::rowBoxMouseDown(const QPointF&, YLAssetClassifyTreeNodeBoxView* view)
{
    if (!m_homeViewModel || !m_homeViewModel->isEditable())
        return;
    m_canDraggable = true;
    QPointer<YLAssetClassifyTreeNodeBoxView> box(view);
    QTimer::singleShot(400, this, [this, box] {
        if (box && m_canDraggable && box->isGroupRow())
            startDrag(box);
    });
}

// Empty because holding, not moving, starts a drag; the delegate interface still requires the
// method.
void YLAssetClassifyTreeView::rowBoxMouseMoved(const QPointF&, YLAssetClassifyTreeNodeBoxView*) {}

// A click takes effect on release. The model gets the new group before the signal goes out, so
// whoever handles the signal finds the selection already changed.
void YLAssetClassifyTreeView::rowBoxMouseUp(const QPointF&, YLAssetClassifyTreeNodeBoxView* view)
{
    m_canDraggable = false;
    const YLTreeNodePtr node = m_treeView->getItemNodeByNodeID(view->objectName());
    if (!node)
        return;
    select(node);
    if (m_homeViewModel)
        m_homeViewModel->setSelectedGroup(assetNodeOf(node));
    emit viewUpdateRequested(ASSET_UPDATE_VIEW_HOME_LIST);
}

// The payload has the keys that sameType and dropOnRow read: type limits which rows take it,
// isGroup separates groups from resources, and data is the record whose _id identifies the group.
void YLAssetClassifyTreeView::startDrag(YLAssetClassifyTreeNodeBoxView* view)
{
    m_canDraggable = false;
    const YLAssetTreeNodePtr asset = view->nodeData;
    QWidget* row = view->parentWidget();
    const QPixmap picture = row ? row->grab() : view->grab();
    const QVariantMap payload{
        {u"type"_s, YLAssetHelper::getAssetTypeToString(asset->type)}, {u"isGroup"_s, true}, {u"data"_s, asset->data}};
    execInWindowDrag(view, payload, picture, view->mapFromGlobal(QCursor::pos()));
}

// Hands an accepted drop to the mover. The tree changes only when groupMoved arrives, so until
// then the rows stay where they were.
void YLAssetClassifyTreeView::dropOnRow(const YLAssetTreeNodePtr& target, const QString& insertType)
{
    if (!m_homeViewModel || !m_homeViewModel->isEditable() || !target)
        return;
    // The mover is made at the first drop and kept. The connections belong in this block, since
    // making them at every drop would run moveItemAtIndex several times for one move.
    if (!m_mover) {
        m_mover = new YLAssetTreeMover(m_homeViewModel, m_homeViewModel->request(), this);
        connect(m_mover, &YLAssetTreeMover::groupMoved, this,
                [this](qint32 from, const YLAssetTreeNodePtr& oldParent, qint32 to,
                       const YLAssetTreeNodePtr& newParent) { moveItemAtIndex(from, oldParent, to, newParent); });
        connect(m_mover, &YLAssetTreeMover::resourceMoved, this,
                [this] { emit viewUpdateRequested(ASSET_UPDATE_VIEW_HOME_LIST); });
    }
    const QVariantMap payload = YLAssetTreeNodePasteboard::pasteboardData();
    const QString type = payload.value(u"type"_s).toString();
    if (type != YLAssetHelper::getAssetTypeToString(target->type))
        return;
    const QVariantMap record = payload.value(u"data"_s).toMap();
    // A resource changes its group and takes no place among the rows, so insertType is not used
    // for it.
    if (!payload.value(u"isGroup"_s).toBool()) {
        m_mover->moveResource(record, type, target->_id);
        return;
    }
    // The payload holds the group's record, not its node, so the node is found in the model's tree
    // by _id. A group dropped on itself is ignored, as is one that isAncestor rules out.
    const YLAssetTreeNodePtr dragged =
        YLAssetTreeMover::findTreeNode(m_homeViewModel->treeData(), record.value(u"_id"_s).toString());
    if (!dragged || dragged->_id == target->_id ||
        YLAssetTreeMover::isAncestor(m_homeViewModel->treeData(), target, dragged))
        return;
    m_mover->moveGroup(dragged, target, insertType);
}

// The node must not be null. libID is an empty string when no library is selected.
QVariantMap YLAssetClassifyTreeView::dialogParam(const YLAssetTreeNodePtr& node) const
{
    return QVariantMap{{u"libID"_s, m_homeViewModel && m_homeViewModel->selectedLibrary()
                                        ? m_homeViewModel->selectedLibrary()->_id
                                        : QString()},
                       {u"module"_s, YLAssetHelper::getAssetTypeToString(node->type)},
                       {u"collectionID"_s, node->_id},
                       {u"treeNode"_s, QVariant::fromValue(node)}};
}

void YLAssetClassifyTreeView::showMoreMenu(QWidget* button)
{
    const YLTreeNodePtr node = m_treeView->getItemNodeByNodeID(button->property("nodeID").toString());
    const YLAssetTreeNodePtr asset = assetNodeOf(node);
    if (!asset)
        return;
    // The menu of a type node would offer only the add entry, so its button opens that dialog
    // directly.
    if (asset->parentID.isEmpty()) {
        emit dialogRequested(u"YLAssetAddGroupViewController"_s, dialogParam(asset));
        return;
    }
    if (auto* menu = button->findChild<QMenu*>())
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// The tags are those customRowView gives the menu entries, 1 for add and 2 for delete; another tag
// does nothing.
void YLAssetClassifyTreeView::handleMoreMenuAction(const QString& nodeID, int tag)
{
    const YLAssetTreeNodePtr asset = assetNodeOf(m_treeView->getItemNodeByNodeID(nodeID));
    if (!asset || !m_homeViewModel)
        return;
    QVariantMap param = dialogParam(asset);
    if (tag == 2) {
        // A group directly below a type node has ROOT as its parentID, while the type node's own
        // id is the type string, so ROOT is translated before the lookup.
        const QString parentID =
            asset->parentID == u"ROOT"_s ? YLAssetHelper::getAssetTypeToString(asset->type) : asset->parentID;
        param.insert(u"parentNode"_s,
                     QVariant::fromValue(YLAssetHelper::findTreeNodeByID(parentID, m_homeViewModel->treeData())));
        emit dialogRequested(u"YLAssetDeleteGroupViewController"_s, param);
    } else if (tag == 1) {
        emit dialogRequested(u"YLAssetAddGroupViewController"_s, param);
    }
}

// Adds a leaf for a group and makes it the selected row, without telling the model. The index is
// clamped: with 3 children, 7 appends and -1 puts the new row first.
void YLAssetClassifyTreeView::insertItemAtIndex(qint32 index, const YLAssetTreeNodePtr& parent,
                                                const YLAssetTreeNodePtr& node)
{
    if (!parent || !node)
        return;
    const YLTreeNodePtr parentNode = m_treeView->getItemNodeByNodeID(parent->_id);
    if (!parentNode)
        return;
    auto child = std::make_shared<YLTreeNode>();
    child->level = parentNode->level + 1;
    child->isLeaf = true;
    child->selectable = true;
    child->label = node->name;
    child->nodeID = node->_id;
    child->data = QVariant::fromValue(node);
    child->parent = parentNode;
    if (!parentNode->children.isEmpty()) {
        parentNode->children.insert(std::clamp<qsizetype>(index, 0, parentNode->children.size()), child);
    } else {
        // A parent that was a leaf has to become expandable, or the expandItem call below would
        // have no branch to open.
        parentNode->isLeaf = false;
        parentNode->isExpand = false;
        parentNode->isSelected = false;
        parentNode->selectable = true;
        parentNode->expandable = true;
        parentNode->children = {child};
    }
    // Cleared before the reload, so that the old row is not drawn as selected beside the new one.
    if (m_selectedTreeNode)
        m_selectedTreeNode->isSelected = false;
    reload();
    m_treeView->expandItem(parentNode->nodeID, false);
    m_selectedTreeNode = child;
    child->isSelected = true;
    QPointer<YLAssetClassifyTreeView> self(this);
    // The new row may not have a view right after the reload, so its style is applied 10 ms later,
    // and only if the view exists by then.
    QTimer::singleShot(10, this, [self, child] {
        if (self && child->view)
            self->updateRowStyle(child, child->view);
    });
}

// An index outside the children is ignored rather than clamped as in insertItemAtIndex, since
// clamping would remove the wrong row.
void YLAssetClassifyTreeView::removeItemAtIndex(qint32 index, const YLAssetTreeNodePtr& parent)
{
    if (!parent)
        return;
    const YLTreeNodePtr parentNode = m_treeView->getItemNodeByNodeID(parent->_id);
    if (!parentNode || index < 0 || index >= parentNode->children.size())
        return;
    parentNode->children.removeAt(index);
    // With its last child gone the parent turns back into a leaf.
    if (parentNode->children.isEmpty()) {
        parentNode->isLeaf = true;
        parentNode->isExpand = false;
        parentNode->isSelected = false;
        parentNode->selectable = true;
        parentNode->expandable = false;
    }
    reload();
    // The highlight follows the model, so a new selection has to be set there before this is
    // called.
    if (m_homeViewModel && m_homeViewModel->selectedGroup()) {
        const YLTreeNodePtr selected = m_treeView->getItemNodeByNodeID(m_homeViewModel->selectedGroup()->_id);
        if (selected && selected != m_selectedTreeNode)
            select(selected);
    }
}

// toIndex counts places after the node has been taken out: moving 0 to 2 among A, B, C leaves B, C
// and then gives B, C, A.
void YLAssetClassifyTreeView::moveItemAtIndex(qint32 index, const YLAssetTreeNodePtr& parent, qint32 toIndex,
                                              const YLAssetTreeNodePtr& toParent)
{
    if (!parent || !toParent)
        return;
    const YLTreeNodePtr from = m_treeView->getItemNodeByNodeID(parent->_id);
    const YLTreeNodePtr to = m_treeView->getItemNodeByNodeID(toParent->_id);
    if (!from || !to || index < 0 || index >= from->children.size())
        return;
    const YLTreeNodePtr moved = from->children.takeAt(index);
    // An only child moved within the same parent empties the list just until it is put back, so
    // the parent must not become a leaf.
    if (from->children.isEmpty() && from != to) {
        from->isLeaf = true;
        from->isExpand = false;
        from->expandable = false;
    }
    // The whole moved subtree takes its new depth.
    QList<std::pair<YLTreeNodePtr, qint32>> level{{moved, to->level + 1}};
    // Goes through the subtree level by level, since customRowView indents by level. A group
    // dropped into one at level 2 gets level 3 and its children 4.
    while (!level.isEmpty()) {
        const auto [node, depth] = level.takeFirst();
        node->level = depth;
        for (const YLTreeNodePtr& child : node->children)
            level.append({child, depth + 1});
    }
    moved->parent = to;
    to->children.insert(std::clamp<qsizetype>(toIndex, 0, to->children.size()), moved);
    to->isLeaf = false;
    to->isExpand = true;
    to->expandable = true;
    reload();
    m_treeView->expandItem(to->nodeID, false);
    // The selected node object survives the move, so its highlight only has to be applied again to
    // the row it has after the reload.
    if (m_selectedTreeNode) {
        m_selectedTreeNode->isSelected = true;
        if (m_selectedTreeNode->view)
            updateRowStyle(m_selectedTreeNode, m_selectedTreeNode->view);
    }
}
