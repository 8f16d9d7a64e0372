/*
 * Shows the colours from the dialog parameter as a grid of checkable swatches and hands the chosen
 * ones to the upload flow. The build order matters: the scroll view supplies the box that item
 * creation fills, layout then places the items, and selecting everything needs the check marks to
 * exist. Item boxes, check marks and colour strings share one index, while the selection is a set
 * of strings. Clicks update mark, set and buttons together, and confirm() turns the set back into
 * an ordered list.
 */
#include "Application/Asset/View/Dialog/YLAssetAddResourceViewController.h"

#include "Application/Asset/ViewModel/YLAssetItemFormat.h"
#include "Application/Asset/ViewModel/YLAssetAddResourceFlow.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Common/YLCommonUtils.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/UIComponent/YLColorView.h"
#include "YLCore/UIComponent/YLViewGeometry.h"
#include "YLCore/YLI18n.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// Fits three columns exactly: margin 20, three boxes of 80, two gaps of 20 and margin 20 make 320.
constexpr int ListWidth = 320;
constexpr int ListHeight = 260;

// Text that does not parse gives a fully transparent colour, so only the checkerboard behind the
// swatch shows. Red, green and blue come as 0 to 255 and are scaled, so 51 becomes 0.2, while
// alpha is already a fraction. Clamping keeps out-of-range input within 0 to 1.
QColor swatchColor(const QString& text)
{
    const auto rgba = YLCommonUtils::stringToRgbaColor(text);
    if (!rgba)
        return QColor(0, 0, 0, 0);
    QColor color;
    color.setRgbF(std::clamp(rgba->r / 255.0, 0.0, 1.0), std::clamp(rgba->g / 255.0, 0.0, 1.0),
                  std::clamp(rgba->b / 255.0, 0.0, 1.0), std::clamp(double(rgba->a), 0.0, 1.0));
    return color;
}

} // namespace

// Rounds up to full rows of 120, a box of 100 plus a gap of 20, and adds one more margin of 20.
// Four colours give (4 + 2) / 3 = 2 rows and 260; no colours give 20.
int YLAssetAddResourceViewController::contentHeight(qsizetype count)
{
    return int((count + 2) / 3) * 120 + 20;
}

YLAssetAddResourceViewController::YLAssetAddResourceViewController(QWidget* parent)
    : YLAssetDialogViewController(parent)
{
}

YLAssetAddResourceViewController::~YLAssetAddResourceViewController() = default;

void YLAssetAddResourceViewController::viewDidLoad()
{
    buildFrame(u"YLAssetAddResourceViewController"_s, QSize(360, 400));
    for (const QVariant& item : dialogParam().toMap().value(u"data"_s).toList())
        m_data.append(item.toString());
    m_listBoxView = new QWidget(this);
    m_listBoxView->setObjectName(u"listBoxView"_s);
    m_listBoxView->setGeometry(20, 50, ListWidth, ListHeight);
    m_selectAllView = new QCheckBox(this);
    m_selectAllView->setObjectName(u"selectAllView"_s);
    m_selectAllView->setGeometry(20, 356, 120, 24);
    // Uses clicked, which setChecked() does not emit. With toggled, unticking this box from
    // toggleItem() would clear the whole selection instead of one colour.
    connect(m_selectAllView, &QCheckBox::clicked, this, [this](bool on) { selectAllResource(on); });
    // Without a view model the flow stays null, and confirm() tests it before it reads the view
    // model.
    if (homeViewModel()) {
        m_flow = new YLAssetAddResourceFlow(*homeViewModel(), this);
    }
    m_okBtnView->setEnabled(true);
    createScrollView();
    createResourceItemView();
    layoutResourceItemView();
    // Everything starts selected; for an empty list this call leaves OK disabled.
    selectAllResource(true);
    YLAssetDialogViewController::viewDidLoad();
    if (YLI18n::language() == u"en-us"_s)
        m_selectAllView->resize(81, m_selectAllView->height());
}

void YLAssetAddResourceViewController::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(u"asset_view_dialog_add_resource_title"_s));
    m_selectAllView->setText(YLI18n::localizedString(u"asset_view_dialog_add_resource_select_all"_s));
}

void YLAssetAddResourceViewController::createScrollView()
{
    m_scrollView = new QScrollArea(m_listBoxView);
    m_scrollView->setObjectName(u"scrollView"_s);
    m_scrollView->setGeometry(0, 0, ListWidth, ListHeight);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Keeps the box at the size layoutResourceItemView() gives it instead of stretching it to the
    // viewport.
    m_scrollView->setWidgetResizable(false);
    m_boxView = new QWidget;
    m_boxView->setObjectName(u"boxView"_s);
    m_boxView->resize(ListWidth, ListHeight);
    // The scroll area takes ownership of the box, which was created without a parent.
    m_scrollView->setWidget(m_boxView);
}

void YLAssetAddResourceViewController::createResourceItemView()
{
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        auto* box = new YLBoxView(m_boxView);
        box->setObjectName(u"item-%1"_s.arg(i));
        box->resize(80, 100);
        YLBoxViewDelegate delegate;
        delegate.owner = this;
        // The captured index stays valid because m_data, m_itemViews and m_checkViews are filled
        // once, in step, and do not change after loading.
        delegate.handleClick = [this, i](const YLMouseEvent&, YLBoxView*) { toggleItem(i); };
        box->setDelegate(delegate);
        auto* checker = new QLabel(box);
        checker->setGeometry(0, 0, 80, 80);
        checker->setPixmap(YLAssets::loadImage(u"yl_img_alpha_bg"_s).pixmap(80, 80));
        checker->setScaledContents(true);
        auto* swatch = new YLColorView(box);
        swatch->setGeometry(0, 0, 80, 80);
        swatch->setBorderWidth(1);
        swatch->setCornerRadius(4);
        swatch->setBorderColor(YLAssets::loadColor(u"yl-color-asset-color-item-border"_s));
        swatch->setFillColor(swatchColor(m_data.at(i)));
        auto* label = new QLabel(box);
        // Keeps markup in the text from being rendered, since the string comes from outside the
        // dialog.
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(0, 84, 80, 16);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(12);
        label->setFont(font);
        label->setText(fontMetrics().elidedText(m_data.at(i), Qt::ElideRight, 80));
        label->setToolTip(YLAssetItemFormat::plainToolTip(m_data.at(i)));
        auto* check = new QLabel(box);
        check->setObjectName(u"check"_s);
        check->setGeometry(60, 4, 16, 16);
        check->setPixmap(YLAssets::loadImage(u"yl_icon_asset_add_color_selected"_s).pixmap(16, 16));
        check->setScaledContents(true);
        m_itemViews.append(box);
        m_checkViews.append(check);
    }
}

void YLAssetAddResourceViewController::layoutResourceItemView()
{
    // Short lists keep the current box height, so the box never becomes smaller than the visible
    // area.
    const int height = std::max(m_boxView->height(), contentHeight(m_data.size()));
    m_boxView->resize(ListWidth, height);
    int x = 20;
    // Here y is counted from the bottom edge, so the first row has the largest value and
    // setFrame() is given the height. Seven colours make the box 380 high, with rows at 260, 140
    // and 20.
    int y = height - 20 - 100;
    for (YLBoxView* box : std::as_const(m_itemViews)) {
        // The third box starts at 220 and ends with its margin exactly at 320, which still fits;
        // the next x, 320, starts a new row.
        if (x + 80 + 20 > ListWidth) {
            x = 20;
            y -= 100 + 20;
        }
        YLViewGeometry::setFrame(box, QRectF(x, y, 80, 100), height);
        x += 100;
    }
    m_scrollView->verticalScrollBar()->setValue(0);
}

// Reads the mark's own hidden flag. isVisible() would be false for every mark while the dialog
// itself is not on screen, as during loading.
bool YLAssetAddResourceViewController::isChecked(qsizetype index) const
{
    return !m_checkViews.at(index)->isHidden();
}

void YLAssetAddResourceViewController::toggleItem(qsizetype index)
{
    if (index < 0 || index >= m_data.size())
        return;
    if (!isChecked(index)) {
        m_checkViews.at(index)->show();
        m_selectedItems.insert(m_data.at(index));
        m_okBtnView->setEnabled(true);
        // Compares with the number of distinct colours, because the selection is a set: for A, A,
        // B it is complete at 2, not 3.
        if (m_selectedItems.size() == QSet<QString>(m_data.begin(), m_data.end()).size())
            m_selectAllView->setChecked(true);
    } else {
        m_checkViews.at(index)->hide();
        m_selectedItems.remove(m_data.at(index));
        m_selectAllView->setChecked(false);
        if (m_selectedItems.isEmpty())
            m_okBtnView->setEnabled(false);
    }
}

void YLAssetAddResourceViewController::selectAllResource(bool on)
{
    m_selectAllView->setChecked(on);
    for (QWidget* check : std::as_const(m_checkViews))
        check->setVisible(on);
    // Replaces the whole set to match the marks just changed, so earlier single choices are
    // dropped.
    m_selectedItems = on ? QSet<QString>(m_data.begin(), m_data.end()) : QSet<QString>();
    m_okBtnView->setEnabled(on && !m_data.isEmpty());
}

void YLAssetAddResourceViewController::confirm()
{
    if (!m_flow || m_selectedItems.isEmpty() || !homeViewModel()->selectedGroup())
        return;
    QVariantList chosen;
    // In the order read, so the group's order follows the document.
    for (const QString& colour : std::as_const(m_data)) {
        // The set has no order of its own, hence the walk over m_data. A repeated colour is sent
        // once: A, B, A gives A, B.
        if (m_selectedItems.contains(colour) && !chosen.contains(colour))
            chosen.append(colour);
    }
    setSending(true);
    m_okBtnView->setEnabled(false);
    m_flow->uploadAndAdd(homeViewModel()->selectedGroup()->type, chosen,
                         [this](YLAssetAddResourceFlow::Outcome outcome) {
                             setSending(false);
                             // Derived from the current selection rather than simply switched on,
                             // so an empty selection keeps OK off after the upload too.
                             m_okBtnView->setEnabled(!m_selectedItems.isEmpty());
                             // Added and Refused end the dialog. CreateRefused, Failed and
                             // CreateFailed leave it open with the selection kept, so the user can
                             // try again.
                             switch (outcome) {
                             case YLAssetAddResourceFlow::Outcome::Added:
                                 close();
                                 break;
                             case YLAssetAddResourceFlow::Outcome::Refused:
                                 toast(u"权限错误"_s);
                                 close();
                                 break;
                             case YLAssetAddResourceFlow::Outcome::CreateRefused:
                                 toast(u"权限错误"_s);
                                 break;
                             case YLAssetAddResourceFlow::Outcome::Failed:
                             case YLAssetAddResourceFlow::Outcome::CreateFailed:
                                 toast(u"网络连接错误"_s);
                                 break;
                             default:
                                 break;
                             }
                         });
}
