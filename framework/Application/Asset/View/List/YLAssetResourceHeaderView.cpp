/*
 * Shows the selected group's name and description, with buttons for editing them, adding resources
 * and opening a menu. createView builds everything hidden, and updateView, which needs those
 * widgets, fills in the texts, shows the buttons only in an editable library and sets the header's
 * own height from the description. Clicks open dialogs through YLAssetPageRequest or start the add
 * flow. The model is consulted again on each click, so the handlers work on the selection of that
 * moment.
 */
#include "Application/Asset/View/List/YLAssetResourceHeaderView.h"

#include "Application/Asset/ViewModel/YLAssetItemFormat.h"
#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetAddResourceFlow.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetPageRequest.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLViewGeometry.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Makes an invisible click area: with no border or background, the label beneath stays readable.
// It starts hidden because updateView decides whether editing is offered.
QPushButton* overlayButton(QWidget* parent, const QString& objectName)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setStyleSheet(u"QPushButton { border: none; background: transparent; }"_s);
    button->hide();
    return button;
}

QPushButton* imageButton(QWidget* parent, const QString& objectName, const QString& image)
{
    QPushButton* button = overlayButton(parent, objectName);
    button->setIcon(YLAssets::loadImage(image));
    button->setIconSize(QSize(16, 16));
    return button;
}

QFont sizedFont(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

YLAssetResourceHeaderView::YLAssetResourceHeaderView(QWidget* parent) : YLKitBox(parent)
{
    setObjectName(u"resourceHeaderView"_s);
}

YLAssetResourceHeaderView::~YLAssetResourceHeaderView() = default;

void YLAssetResourceHeaderView::setHomeViewModel(YLAssetHomeViewModel* model)
{
    m_homeViewModel = model;
    // The flow belongs to the previous model and cannot outlive the change; a null model leaves
    // none.
    delete m_flow;
    m_flow = model ? new YLAssetAddResourceFlow(*model, this) : nullptr;
}

// Estimates the wrapped height at 16 pixels a line from text widths alone. Each piece between line
// breaks adds the whole part of its width over the area, plus one. With width 240 the area is 200,
// so a piece 450 wide gives floor(0 + 2.25 + 1) = 3 lines, and an empty piece after it makes 4, or
// 64 pixels.
int YLAssetResourceHeaderView::descriptionHeight(const QString& text, int width, const QFont& font)
{
    const double area = width - 40;
    // An area with no width cannot wrap: each piece is one line.
    if (area <= 0)
        return int(text.split(u'\n').size()) * 16;
    const QFontMetricsF metrics(font);
    double lines = 0;
    for (const QString& piece : text.split(u'\n'))
        lines = std::floor(lines + metrics.horizontalAdvance(piece) / area + 1);
    return int(lines) * 16;
}

void YLAssetResourceHeaderView::createView()
{
    const int w = width();
    m_groupNameTextView = new QLabel(this);
    m_groupNameTextView->setObjectName(u"groupNameTextView"_s);
    m_groupNameTextView->setTextFormat(Qt::PlainText);
    m_groupNameTextView->setFont(sizedFont(font(), 13));
    m_groupNameTextView->hide();
    // Created after the label so that it lies on top of it and receives the clicks; the
    // description's button follows the same order.
    m_groupNameBtnView = overlayButton(this, u"groupNameBtnView"_s);
    connect(m_groupNameBtnView, &QPushButton::clicked, this, &YLAssetResourceHeaderView::modifyGroupName);
    m_addBtnView = imageButton(this, u"addBtnView"_s, u"yl_icon_add_16"_s);
    connect(m_addBtnView, &QPushButton::clicked, this, &YLAssetResourceHeaderView::addResource);
    m_moreMenuBtnView = imageButton(this, u"moreMenuBtnView"_s, u"yl_icon_asset_more"_s);
    connect(m_moreMenuBtnView, &QPushButton::clicked, this, &YLAssetResourceHeaderView::showMoreMenu);
    m_moreMenu = new QMenu(this);
    m_moreMenu->setObjectName(u"moreMenu"_s);
    QAction* batch = m_moreMenu->addAction(YLI18n::localizedString(u"asset_view_list_header_menu_batch"_s));
    // The numbers stored here are the tags handleMenuAction tests. This action must also stay
    // first in the menu, because updateView shows or hides it by index 0.
    batch->setData(1);
    QAction* remove = m_moreMenu->addAction(YLI18n::localizedString(u"asset_view_list_header_menu_delete"_s));
    remove->setData(2);
    connect(m_moreMenu, &QMenu::triggered, this, [this](QAction* action) { handleMenuAction(action->data().toInt()); });
    m_groupDescTextView = new QLabel(this);
    m_groupDescTextView->setObjectName(u"groupDescTextView"_s);
    m_groupDescTextView->setTextFormat(Qt::PlainText);
    m_groupDescTextView->setWordWrap(true);
    m_groupDescTextView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_groupDescTextView->setFont(sizedFont(font(), 12));
    m_groupDescTextView->hide();
    m_groupDescBtnView = overlayButton(this, u"groupDescBtnView"_s);
    connect(m_groupDescBtnView, &QPushButton::clicked, this, &YLAssetResourceHeaderView::modifyGroupDesc);
    Q_UNUSED(w);
}

void YLAssetResourceHeaderView::updateView()
{
    const int w = width();
    const YLAssetTreeNodePtr group = m_homeViewModel ? m_homeViewModel->selectedGroup() : nullptr;
    const QString name = group ? group->data.value(u"name"_s).toString() : QString();
    QString desc = group ? group->data.value(u"desc"_s).toString() : QString();
    QPalette palette = m_groupDescTextView->palette();
    // A group without a description shows the default text in a fainter colour, at 60 percent of
    // the placeholder colour's opacity.
    if (desc.isEmpty()) {
        desc = YLI18n::localizedString(u"asset_view_list_header_default_desc"_s);
        // Starts from PlaceholderText, which is never changed here, rather than from WindowText,
        // so repeated updates do not fade the text further.
        QColor tertiary = palette.color(QPalette::PlaceholderText);
        tertiary.setAlphaF(tertiary.alphaF() * 0.6);
        palette.setColor(QPalette::WindowText, tertiary);
    } else {
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    }
    m_groupDescTextView->setPalette(palette);
    // The name leaves 20 pixels on the left and 70 on the right for the two buttons. At a width of
    // 300 it is 210 wide and ends at 230, where the add button begins.
    const QString shownName = m_groupNameTextView->fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, w - 90));
    m_groupNameTextView->setText(shownName);
    m_groupNameTextView->setToolTip(shownName != name ? YLAssetItemFormat::plainToolTip(name) : QString());
    m_groupDescTextView->setText(desc);
    // The batch action is offered only for a colour group; with no group selected it is hidden.
    m_moreMenu->actions().at(0)->setVisible(group && group->type == YLAssetTypeColor);

    const bool editable = m_homeViewModel && m_homeViewModel->isEditable();
    m_groupNameTextView->show();
    m_groupDescTextView->show();
    for (QPushButton* button :
         {m_groupNameBtnView.data(), m_addBtnView.data(), m_moreMenuBtnView.data(), m_groupDescBtnView.data()})
        button->setVisible(editable);

    // The estimate must use the same text and font as the label, including the default text, or
    // the label would not fit its frame.
    const int descHeight = descriptionHeight(desc, w, m_groupDescTextView->font());
    const int height = 50 + descHeight + 20;
    resize(w, height);
    // Frames count y from the bottom edge. With a description 32 high the header is 102 high: the
    // description spans 20 to 52, the name 62 to 82, and 20 pixels stay free above it.
    const qreal top = height - 40;
    YLViewGeometry::setFrame(m_groupNameTextView, QRectF(20, top, std::max(0, w - 90), 20), height);
    YLViewGeometry::setFrame(m_groupNameBtnView, QRectF(20, top, std::max(0, w - 90), 20), height);
    YLViewGeometry::setFrame(m_addBtnView, QRectF(w - 70, top, 20, 20), height);
    YLViewGeometry::setFrame(m_moreMenuBtnView, QRectF(w - 40, top, 20, 20), height);
    YLViewGeometry::setFrame(m_groupDescTextView, QRectF(20, 20, std::max(0, w - 40), descHeight), height);
    YLViewGeometry::setFrame(m_groupDescBtnView, QRectF(20, 20, std::max(0, w - 40), descHeight), height);
}

void YLAssetResourceHeaderView::modifyGroupName()
{
    // Checked again here because the button's visibility dates from the last updateView.
    if (m_homeViewModel && m_homeViewModel->isEditable())
        YLAssetPageRequest::openDialog(*m_homeViewModel, u"YLAssetModifyGroupNameViewController"_s);
}

void YLAssetResourceHeaderView::modifyGroupDesc()
{
    if (m_homeViewModel && m_homeViewModel->isEditable())
        YLAssetPageRequest::openDialog(*m_homeViewModel, u"YLAssetModifyGroupDescViewController"_s);
}

void YLAssetResourceHeaderView::addResource()
{
    if (m_homeViewModel && m_homeViewModel->selectedGroup())
        handleAddResource(m_homeViewModel->selectedGroup()->type);
}

void YLAssetResourceHeaderView::showMoreMenu()
{
    m_moreMenu->popup(m_moreMenuBtnView->mapToGlobal(QPoint(0, m_moreMenuBtnView->height())));
}

void YLAssetResourceHeaderView::handleMenuAction(int tag)
{
    if (!m_homeViewModel || !m_homeViewModel->selectedGroup())
        return;
    if (tag == 1) {
        // The batch action passes the all-colours type instead of the selected group's own type.
        handleAddResource(YLAssetTypeAllColor);
        return;
    }
    if (tag != 2)
        return;
    YLAssetHomeViewModel& model = *m_homeViewModel;
    YLAssetTreeNodePtr node = model.selectedGroup();
    YLAssetTreeNodePtr parent;
    if (node->parentID.isEmpty()) {
        // A type node stands for its first group; without one there is nothing to delete.
        if (node->children.isEmpty())
            return;
        // The type node is itself the parent of the group that will be deleted.
        parent = node;
        node = node->children.first();
    } else {
        // A top-level group names "ROOT" as its parent, while the node to look up for it is
        // identified by the type's string. The ID is translated before the search; nested groups
        // use their parentID as it is.
        const QString parentID =
            node->parentID == u"ROOT"_s ? YLAssetHelper::getAssetTypeToString(node->type) : node->parentID;
        parent = YLAssetHelper::findTreeNodeByID(parentID, model.treeData());
    }
    // A parent that is not in the tree ends the action without opening the dialog.
    if (!parent)
        return;
    // From here on node is the group to delete, which differs from the selection when a type node
    // is selected. The dialog gets its module, ID and both tree nodes on top of the base
    // parameters.
    QVariantMap param = YLAssetTreeEditing::baseParams(model);
    param.insert(u"module"_s, YLAssetHelper::getAssetTypeToString(node->type));
    param.insert(u"collectionID"_s, node->_id);
    param.insert(u"treeNode"_s, QVariant::fromValue(node));
    param.insert(u"parentNode"_s, QVariant::fromValue(parent));
    YLAssetPageRequest::openDialog(model, u"YLAssetDeleteGroupViewController"_s, param);
}

void YLAssetResourceHeaderView::handleAddResource(quint64 type)
{
    // Passes true where the empty-group view passes false, since the group under this header may
    // already hold resources.
    if (m_flow)
        m_flow->handleAddResource(type, true);
}
