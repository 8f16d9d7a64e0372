/*
 * Shows a picture, a line of text and an add button in place of an empty group's grid. createView
 * lays them out once from the current height, so the view must be sized first. A click goes
 * through addSource, which reads the selected group's type, to handleAddResource, which passes it
 * to the flow that setHomeViewModel created.
 */
#include "Application/Asset/View/List/YLAssetResourceEmptyView.h"

#include "Application/Asset/ViewModel/YLAssetAddResourceFlow.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLViewGeometry.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetResourceEmptyView::YLAssetResourceEmptyView(QWidget* parent) : YLKitBox(parent)
{
    setObjectName(u"resourceEmptyView"_s);
}

YLAssetResourceEmptyView::~YLAssetResourceEmptyView() = default;

void YLAssetResourceEmptyView::setHomeViewModel(YLAssetHomeViewModel* model)
{
    m_homeViewModel = model;
    // The flow is built on one particular model, so it is replaced along with it. With a null
    // model there is no flow, and handleAddResource does nothing.
    delete m_flow;
    m_flow = model ? new YLAssetAddResourceFlow(*model, this) : nullptr;
}

void YLAssetResourceEmptyView::createView()
{
    // The frames below count y from the bottom edge. In a view 200 high the title at y 70 with
    // height 16 has its top at 200 - 70 - 16 = 114 on screen.
    const qreal h = height();
    auto* image = new QLabel(this);
    image->setObjectName(u"emptyImageView"_s);
    image->setPixmap(YLAssets::loadImage(u"yl_img_asset_empty"_s).pixmap(80, 104));
    image->setAlignment(Qt::AlignCenter);
    YLViewGeometry::setFrame(image, QRectF(48, 100, 80, 104), h);
    auto* title = new QLabel(this);
    title->setObjectName(u"emptyTitleView"_s);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(12);
    title->setFont(font);
    const QString text = YLI18n::localizedString(u"asset_view_list_empty_title"_s);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, 200);
    title->setText(shown);
    // The full text is offered as a tool tip only when the title had to be cut.
    title->setToolTip(shown != text ? text : QString());
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    title->setPalette(palette);
    YLViewGeometry::setFrame(title, QRectF(0, 70, 200, 16), h);
    m_addButton = new QPushButton(YLI18n::localizedString(u"asset_view_list_empty_button_add"_s), this);
    m_addButton->setObjectName(u"emptyAddButton"_s);
    YLViewGeometry::setFrame(m_addButton, QRectF(58, 20, 84, 34), h);
    connect(m_addButton, &QPushButton::clicked, this, &YLAssetResourceEmptyView::addSource);
}

void YLAssetResourceEmptyView::addSource()
{
    // The selection is read at the moment of the click, so the button follows the current group
    // without being rebuilt.
    if (m_homeViewModel && m_homeViewModel->selectedGroup())
        handleAddResource(m_homeViewModel->selectedGroup()->type);
}

void YLAssetResourceEmptyView::handleAddResource(quint64 type)
{
    if (m_flow)
        m_flow->handleAddResource(type, false);
}
