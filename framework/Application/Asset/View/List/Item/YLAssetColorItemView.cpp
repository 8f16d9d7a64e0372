/*
 * Draws a colour swatch and offers its actions under the pointer. renderView parses the record's
 * colour text into m_colorHelper, and the fill, border, copy and notation actions work from that
 * one result. enterEvent and leaveEvent swap the plain swatch for a hover box whose three areas,
 * built by makeBox, turn clicks into actions; a press on the largest can become a drag. data must
 * be set before renderView, which adds new child widgets at each call and so suits one call per
 * item.
 */
#include "Application/Asset/View/List/Item/YLAssetColorItemView.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetItemActions.h"
#include "Application/Asset/ViewModel/YLAssetItemFormat.h"
#include "Application/Asset/ViewModel/YLAssetPageRequest.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/UIComponent/YLColorView.h"
#include "YLCore/YLI18n.h"

#include <QClipboard>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetColorItemView::YLAssetColorItemView(QWidget* parent) : YLAssetBaseItemView(parent)
{
    resize(80, 100);
}

YLAssetColorItemView::~YLAssetColorItemView() = default;

// The boxes share one set of handlers and are told apart by object name, so the names here must
// match those renderView passes; a click on a box with another name does nothing.
YLBoxView* YLAssetColorItemView::makeBox(QWidget* parent, const QString& identifier, const QRect& frame)
{
    auto* box = new YLBoxView(parent);
    box->setObjectName(identifier);
    box->setGeometry(frame);
    YLBoxViewDelegate delegate;
    delegate.owner = this;
    delegate.handleClick = [this](const YLMouseEvent&, YLBoxView* view) {
        if (view->objectName() == u"move"_s)
            applyColorToFill();
        else if (view->objectName() == u"border"_s)
            applyColorToBorder();
        else if (view->objectName() == u"copy"_s)
            copyColorToPasteboard();
    };
    delegate.handleMouseDown = [this](const YLMouseEvent&, YLBoxView* view) {
        if (view->objectName() == u"move"_s)
            pressDraggable();
    };
    delegate.handleMouseUp = [this](const YLMouseEvent&, YLBoxView*) { releasePress(); };
    delegate.handleRightMouseUp = [this](const YLMouseEvent&, YLBoxView*) { popMenu(QCursor::pos()); };
    delegate.handleMouseEntered = [this](const YLMouseEvent&, YLBoxView* view) {
        // The spot grows from 12 to 16 around the same centre: 10 + 6 and 8 + 8 both give x 16, 58
        // + 6 and 56 + 8 both give y 64. Its corner radius tells which size it has, so a repeated
        // enter changes nothing.
        if (view == m_borderView && view->cornerRadius() != 8) {
            view->setGeometry(8, 56, 16, 16);
            view->setCornerRadius(8);
        }
    };
    delegate.handleMouseExited = [this](const YLMouseEvent&, YLBoxView* view) {
        if (view == m_borderView && view->cornerRadius() != 6) {
            view->setGeometry(10, 58, 12, 12);
            view->setCornerRadius(6);
        }
    };
    box->setDelegate(delegate);
    return box;
}

void YLAssetColorItemView::renderView()
{
    const QString text = YLAssetItemFormat::colorText(data);
    m_colorHelper = YLAssetItemFormat::colorHelper(text);
    m_colorMode = u"RGBA"_s;
    m_colorValue = m_colorHelper.colorToString(YLColorHelper::Rgba);
    QColor color;
    // Setting the three channels makes the colour opaque, so alpha has to follow. It is clamped
    // because setAlphaF takes 0 to 1, so 1.2 gives 1; m_colorHelper keeps its own value for the
    // actions.
    color.setRgb(m_colorHelper.red, m_colorHelper.green, m_colorHelper.blue);
    color.setAlphaF(std::clamp(m_colorHelper.alpha, 0.0, 1.0));

    // Created first, so it lies under the swatch and the hover box and shows through a translucent
    // colour.
    auto* checker = new QLabel(this);
    checker->setObjectName(u"checker"_s);
    checker->setGeometry(0, 0, 80, 80);
    checker->setPixmap(YLAssets::loadImage(u"yl_img_alpha_bg"_s).pixmap(80, 80));
    checker->setScaledContents(true);

    m_previewBoxView = new YLColorView(this);
    m_previewBoxView->setObjectName(u"previewBoxView"_s);
    m_previewBoxView->setGeometry(0, 0, 80, 80);
    m_previewBoxView->setBorderWidth(1);
    m_previewBoxView->setBorderColor(YLAssets::loadColor(u"yl-color-asset-color-item-border"_s));
    m_previewBoxView->setCornerRadius(4);
    m_previewBoxView->setFillColor(color);
    auto* shadow = new QGraphicsDropShadowEffect(m_previewBoxView);
    shadow->setColor(YLAssets::loadColor(u"yl-color-lightLine"_s));
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 0);
    m_previewBoxView->setGraphicsEffect(shadow);

    makeNameButton();

    m_hoverBoxView = new YLBoxView(this);
    m_hoverBoxView->setObjectName(u"hoverBoxView"_s);
    m_hoverBoxView->setGeometry(0, 0, 80, 80);
    m_hoverBoxView->setCornerRadius(4);
    m_hoverBoxView->hide();

    // Comes before the border spot and copy band because later siblings lie on top; otherwise it
    // would cover them and take their clicks.
    YLBoxView* area = makeBox(m_hoverBoxView, u"move"_s, QRect(0, 0, 80, 80));
    area->setFillColor(color);
    m_borderView = makeBox(m_hoverBoxView, u"border"_s, QRect(10, 58, 12, 12));
    m_borderView->setBorderWidth(1);
    m_borderView->setBorderColor(YLAssets::loadColor(u"yl-color-placeholder"_s));
    m_borderView->setFillColor(YLAssets::loadColor(u"yl-color-upper"_s));
    m_borderView->setCornerRadius(6);
    m_borderView->setToolTip(YLI18n::localizedString(u"asset_view_list_item_color_tip_apply_border"_s));
    YLBoxView* band = makeBox(m_hoverBoxView, u"copy"_s, QRect(0, 0, 80, 32));
    band->setFillColor(YLAssets::loadColor(u"yl-color-asset-color-item-bg"_s));
    band->setToolTip(YLI18n::localizedString(u"asset_view_list_item_color_tip_copy_color"_s));
    QFont font = this->font();
    font.setPixelSize(12);
    m_colorModeView = new QLabel(band);
    m_colorModeView->setObjectName(u"colorModeView"_s);
    m_colorModeView->setTextFormat(Qt::PlainText);
    m_colorModeView->setFont(font);
    m_colorModeView->setGeometry(0, 0, 80, 16);
    // Lets clicks pass through the label to the copy band.
    m_colorModeView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_colorValueView = new QLabel(band);
    m_colorValueView->setObjectName(u"colorValueView"_s);
    m_colorValueView->setTextFormat(Qt::PlainText);
    m_colorValueView->setFont(font);
    m_colorValueView->setGeometry(0, 16, 80, 16);
    m_colorValueView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child of the hover box, created after the band, so it covers the band's right end: a click
    // at x 70, y 10 switches the notation and does not copy.
    auto* arrow = new QPushButton(u"➔"_s, m_hoverBoxView);
    arrow->setObjectName(u"switchButton"_s);
    arrow->setFlat(true);
    arrow->setGeometry(60, 0, 20, 20);
    arrow->setStyleSheet(u"QPushButton { border: none; background: transparent; }"_s);
    arrow->setToolTip(YLI18n::localizedString(u"asset_view_list_item_color_tip_switch_color"_s));
    connect(arrow, &QPushButton::clicked, this, &YLAssetColorItemView::changeColorMode);
    showLabels();
    buildMenu(false);
}

void YLAssetColorItemView::showLabels()
{
    m_colorModeView->setText(m_colorMode);
    // Only the label is shortened to 80 pixels; m_colorValue keeps the full text for copying.
    const QString shown = m_colorValueView->fontMetrics().elidedText(m_colorValue, Qt::ElideRight, 80);
    m_colorValueView->setText(shown);
    m_colorValueView->setToolTip(shown != m_colorValue ? YLAssetItemFormat::plainToolTip(m_colorValue) : QString());
}

void YLAssetColorItemView::changeColorMode()
{
    m_colorMode = YLAssetItemFormat::nextColorMode(m_colorMode);
    // Converted from the parsed colour and not from the shown text, so going round the notations
    // adds no rounding.
    m_colorValue = m_colorHelper.colorToString(YLAssetItemFormat::colorModeNotation(m_colorMode));
    showLabels();
}

void YLAssetColorItemView::applyColorToFill()
{
    // With no action installed, the click does nothing.
    if (const auto& apply = YLAssetItemActions::current().applyColorToFill)
        apply(m_colorHelper);
}

void YLAssetColorItemView::applyColorToBorder()
{
    if (const auto& apply = YLAssetItemActions::current().applyColorToStroke)
        apply(m_colorHelper);
}

void YLAssetColorItemView::copyColorToPasteboard()
{
    QGuiApplication::clipboard()->setText(m_colorValue);
    // The text is copied even without a view model; only the notice needs one.
    if (homeViewModel)
        YLAssetPageRequest::toast(*homeViewModel, YLI18n::localizedString(u"asset_tips_copy_color_success"_s));
}

// The hover box is what shows under the pointer when a press begins, so it becomes the drag image;
// before renderView the item itself stands in.
QWidget* YLAssetColorItemView::dragPart()
{
    return m_hoverBoxView ? static_cast<QWidget*>(m_hoverBoxView) : this;
}

QVariantMap YLAssetColorItemView::inWindowPayload() const
{
    // An empty payload gives the drag no mark, so without a selected group the tree's type is not
    // offered.
    if (!homeViewModel || !homeViewModel->selectedGroup())
        return {};
    // The tree's group rows read this while the colour is over them.
    return {{u"type"_s, YLAssetHelper::getAssetTypeToString(homeViewModel->selectedGroup()->type)},
            {u"isGroup"_s, false},
            {u"data"_s, data}};
}

void YLAssetColorItemView::enterEvent(QEnterEvent* event)
{
    YLAssetBaseItemView::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
    // The checks cover a pointer that enters before renderView has made the views.
    if (m_previewBoxView)
        m_previewBoxView->hide();
    if (m_hoverBoxView)
        m_hoverBoxView->show();
}

void YLAssetColorItemView::leaveEvent(QEvent* event)
{
    YLAssetBaseItemView::leaveEvent(event);
    if (m_previewBoxView)
        m_previewBoxView->show();
    if (m_hoverBoxView)
        m_hoverBoxView->hide();
}
