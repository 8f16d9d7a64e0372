/*
 * Builds the thumbnail tile: a coloured 80 by 80 box, a 64 by 64 picture label inside it and the
 * name below. renderView creates the widgets and starts the image request, whose result arrives
 * later through a callback and is announced by thumbnailLoaded. Mouse events on the box go through
 * its delegate to the base class's press, release and menu handling. The menu action with tag 2 is
 * handled here and switches the background, while other tags go to the base class.
 */
#include "Application/Asset/View/List/Item/YLAssetThumbItemView.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetItemFormat.h"
#include "Application/Common/YLCommonApi.h"
#include "YLCore/UIComponent/YLBoxView.h"

#include <QLabel>

using namespace Qt::StringLiterals;

YLAssetThumbItemView::YLAssetThumbItemView(QWidget* parent) : YLAssetBaseItemView(parent)
{
    resize(80, 100);
    m_lightBgColor = YLAssetHelper::stringColorToNSColor(u"rgb(235, 237, 238)"_s);
    m_darkBgColor = YLAssetHelper::stringColorToNSColor(u"rgb(105, 107, 108)"_s);
}

YLAssetThumbItemView::~YLAssetThumbItemView() = default;

bool YLAssetThumbItemView::reportsToGrid() const
{
    return homeViewModel && homeViewModel->isEditable();
}

void YLAssetThumbItemView::renderView()
{
    m_thumbBoxView = new YLBoxView(this);
    m_thumbBoxView->setObjectName(u"image"_s);
    m_thumbBoxView->setGeometry(0, 0, 80, 80);
    m_thumbBoxView->setCornerRadius(4);
    m_thumbBoxView->setFillColor(m_lightBgColor);
    YLBoxViewDelegate delegate;
    delegate.owner = this;
    delegate.handleMouseDown = [this](const YLMouseEvent&, YLBoxView*) { pressDraggable(); };
    // A release before the press delay starts no drag.
    delegate.handleMouseUp = [this](const YLMouseEvent&, YLBoxView*) { releasePress(); };
    delegate.handleRightMouseUp = [this](const YLMouseEvent&, YLBoxView*) { popMenu(QCursor::pos()); };
    m_thumbBoxView->setDelegate(delegate);

    m_thumbView = new QLabel(m_thumbBoxView);
    m_thumbView->setObjectName(u"thumbView"_s);
    m_thumbView->setGeometry(8, 8, 64, 64);
    m_thumbView->setAlignment(Qt::AlignCenter);
    // Lets presses on the picture reach the box, whose delegate starts the drag.
    m_thumbView->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QString address = YLAssetItemFormat::thumbAddress(data);
    // With no view model or no address no request is made, and thumbnailLoaded is not emitted from
    // here.
    if (homeViewModel && !address.isEmpty()) {
        m_commonApi = new YLCommonApi(homeViewModel->request(), this);
        m_commonApi->loadImage(
            homeViewModel->request().completionURL(address), this,
            [this](const QByteArray& bytes) {
                QImage image;
                // Bytes that do not decode, or a label destroyed in the meantime, count as not
                // shown.
                const bool shown = image.loadFromData(bytes) && m_thumbView;
                if (shown) {
                    QPixmap pixmap = QPixmap::fromImage(image);
                    // Pictures are only ever shrunk: 128 by 32 becomes 64 by 16, while 20 by 20
                    // keeps its size and is centred by the label.
                    if (pixmap.width() > 64 || pixmap.height() > 64)
                        pixmap = pixmap.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                    m_thumbView->setPixmap(pixmap);
                }
                emit thumbnailLoaded(shown);
            },
            [this](const YLError&) { emit thumbnailLoaded(false); });
    }
    makeNameButton();
    buildMenu(true);
}

void YLAssetThumbItemView::handleMenuAction(int tag)
{
    if (tag == 2) {
        m_showDarkBackground = !m_showDarkBackground;
        // Needs the box, so renderView must have run before this action is handled.
        m_thumbBoxView->setFillColor(m_showDarkBackground ? m_darkBgColor : m_lightBgColor);
        return;
    }
    YLAssetBaseItemView::handleMenuAction(tag);
}

QWidget* YLAssetThumbItemView::dragPart()
{
    return m_thumbBoxView ? static_cast<QWidget*>(m_thumbBoxView) : this;
}
