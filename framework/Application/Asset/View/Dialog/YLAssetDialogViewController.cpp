/*
 * Gives the asset window's dialogs their common frame, their way to the service and their way back
 * to the page. A subclass calls buildFrame first in its viewDidLoad, adds its own views, and then
 * calls the viewDidLoad here, which writes to the buttons that buildFrame made. An OK click leads
 * to the subclass's confirm, which brackets its request with setSending and reports through toast,
 * tellPage and close.
 */
#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

#include "Application/Asset/View/YLAssetWindow.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetPageRequest.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetDialogViewController::YLAssetDialogViewController(QWidget* parent) : YLViewController(parent) {}

YLAssetDialogViewController::~YLAssetDialogViewController() = default;

QVariant YLAssetDialogViewController::dialogParam() const
{
    // Without router parameters, or without the key, the result is an invalid QVariant, which
    // toMap turns into an empty map.
    return viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s);
}

void YLAssetDialogViewController::buildFrame(const QString& objectName, const QSize& size)
{
    setObjectName(objectName);
    // A view model handed in earlier wins; the window is asked only when there is none.
    if (!m_homeViewModel) {
        if (auto* window = qobject_cast<YLAssetWindow*>(YLViewController::window()))
            m_homeViewModel = qobject_cast<YLAssetHomeViewModel*>(window->homeViewModel());
    }
    setFixedSize(size);
    m_titleView = YLPageKit::label(this, u"titleView"_s, QRect(20, 16, size.width() - 40, 24),
                                   Qt::AlignLeft | Qt::AlignVCenter, 15);
    m_cancelBtnView = new QPushButton(this);
    m_cancelBtnView->setObjectName(u"cancelBtnView"_s);
    // Both buttons are placed from the bottom right corner. At 400 x 170, Cancel starts at x = 180
    // and OK at x = 290, both at y = 118, which leaves 20 pixels between them, to the right and
    // below.
    m_cancelBtnView->setGeometry(size.width() - 220, size.height() - 52, 90, 32);
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(size.width() - 110, size.height() - 52, 90, 32));
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLAssetDialogViewController::close);
    connect(m_okBtnView, &QPushButton::clicked, this, [this] {
        // This check lets a subclass use homeViewModel() and api() in confirm without testing
        // them, and keeps a second click from sending the request twice.
        if (!m_sending && m_homeViewModel)
            confirm();
    });
}

void YLAssetDialogViewController::viewDidLoad()
{
    YLViewController::viewDidLoad();
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_sure"_s));
}

YLAssetApi* YLAssetDialogViewController::api()
{
    // Made on first use, since the view model is not known in the constructor. The dialog is its
    // parent and deletes it; without a view model the result is null.
    if (!m_api && m_homeViewModel)
        m_api = new YLAssetApi(m_homeViewModel->request(), this);
    return m_api;
}

void YLAssetDialogViewController::toast(const QString& text)
{
    if (m_homeViewModel)
        YLAssetPageRequest::toast(*m_homeViewModel, text);
}

void YLAssetDialogViewController::tellPage(const QString& key, const QVariantMap& param)
{
    if (m_homeViewModel)
        emit m_homeViewModel->updateView(key, param);
}

void YLAssetDialogViewController::close()
{
    closeDialog(nullptr);
    emit dialogClosed();
}

void YLAssetDialogViewController::setSending(bool sending)
{
    m_sending = sending;
}

QLabel* YLAssetDialogViewController::errorLabel(const QString& objectName, const QRect& frame)
{
    QLabel* label = YLPageKit::label(this, objectName, frame, Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->hide();
    return label;
}
