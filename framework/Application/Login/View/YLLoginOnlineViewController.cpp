#include "Application/Login/View/YLLoginOnlineViewController.h"

#include "Application/Common/YLLog.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "Application/Login/View/YLLoginViewKit.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLTimings.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

YLLoginOnlineViewController::YLLoginOnlineViewController(QWidget* parent) : YLViewController(parent) {}

YLLoginOnlineViewController::~YLLoginOnlineViewController() = default;

void YLLoginOnlineViewController::buildViews()
{
    setObjectName(u"YLLoginOnlineViewController"_s);
    QWidget* content = YLLoginViewKit::box(this, u"contentView"_s, QRect(0, 0, 300, 260));
    m_iconImageView = YLLoginViewKit::logo(content, u"iconImageView"_s, QRect(118, 6, 64, 64));
    m_welcomeTitleView =
        YLLoginViewKit::label(content, u"welcomeTitleView"_s, QRect(0, 84, 300, 32), Qt::AlignCenter, 18);
    m_onlineLoginBtnView = YLLoginViewKit::primaryButton(content, u"onlineLoginBtnView"_s, QRect(50, 140, 200, 36));
    m_pgLoginBtnView = YLLoginViewKit::linkButton(content, u"pgLoginBtnView"_s, QRect(70, 190, 160, 28));

    QWidget* bar = YLLoginViewKit::box(this, u"bottomBarView"_s, QRect(0, 0, 300, 40));
    QWidget* row = YLLoginViewKit::box(bar, u"bottomBarRowView"_s, QRect(0, 0, 300, 40));
    auto* line = new QFrame(row);
    line->setObjectName(u"bottomBarLineView"_s);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setGeometry(0, 0, 300, 1);
    m_registerBtnView = YLLoginViewKit::linkButton(row, u"registerBtnView"_s, QRect(12, 8, 40, 24));
    m_settingBtnView = YLLoginViewKit::linkButton(row, u"settingBtnView"_s, QRect(251, 8, 40, 24));

    connect(m_onlineLoginBtnView, &QPushButton::clicked, this, &YLLoginOnlineViewController::browerLogin);
    connect(m_pgLoginBtnView, &QPushButton::clicked, this, &YLLoginOnlineViewController::openPdLogin);
    connect(m_registerBtnView, &QPushButton::clicked, this, &YLLoginOnlineViewController::browerRegister);
    connect(m_settingBtnView, &QPushButton::clicked, this, &YLLoginOnlineViewController::openSettingLogin);
}

void YLLoginOnlineViewController::viewDidLoad()
{
    buildViews();
    YLViewController::viewDidLoad();
    m_viewModel = new YLLoginViewModel(this);
    const bool english = YLI18n::language() == I18N_LANG_EN_US;
    const QSize size = YLLoginScenes::windowSize(this);
    YLLoginViewKit::layOutPage(this, size, size.width() - 300 + 251 - (english ? 37 : 0));
    // A user who last chose a private deployment (and a private-deployment build at first) goes there.
    QTimer::singleShot(YLTimings::current().deferral, this, [this] {
        // A page already replaced (its release is pending) no longer decides.
        const YLAppWindow* shownIn = window();
        if (shownIn && shownIn->window() && shownIn->window()->contentViewController() != this)
            return;
        if (YLLoginCache::loginType() == LOGIN_TYPE_PD)
            navigatorByPath(u"/login/pd"_s, std::nullopt);
    });
}

void YLLoginOnlineViewController::updateLocalizedString()
{
    if (!m_welcomeTitleView)
        return;
    m_welcomeTitleView->setText(YLI18n::localizedString(u"login_view_online_welcome_title"_s));
    m_onlineLoginBtnView->setText(YLI18n::localizedString(u"login_view_online_browser_login"_s));
    m_pgLoginBtnView->setText(YLI18n::localizedString(u"login_view_online_pd_login"_s));
    m_registerBtnView->setText(YLI18n::localizedString(u"login_view_online_btn_register"_s));
    m_settingBtnView->setText(YLI18n::localizedString(u"login_view_online_btn_setting"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLLoginViewKit::setX(m_pgLoginBtnView, 51);
        YLLoginViewKit::setWidth(m_pgLoginBtnView, 198);
        YLLoginViewKit::setWidth(m_registerBtnView, 66);
        YLLoginViewKit::setX(m_settingBtnView, 214);
        YLLoginViewKit::setWidth(m_settingBtnView, 66);
    }
    const QString editionLogo = YLLoginViewKit::editionLogoName();
    if (!editionLogo.isEmpty())
        YLLoginViewKit::setLogoImage(m_iconImageView, editionLogo);
}

void YLLoginOnlineViewController::browerLogin()
{
    openDialog(YLLoginScenes::Storyboard, u"YLLoginStateCheckViewController"_s);
}

void YLLoginOnlineViewController::openPdLogin()
{
    YLLoginCache::setLoginType(LOGIN_TYPE_PD);
    navigatorByPath(u"/login/pd"_s, std::nullopt);
}

void YLLoginOnlineViewController::browerRegister()
{
    m_viewModel->userRegister();
}

void YLLoginOnlineViewController::openSettingLogin()
{
    navigatorByPath(u"/login/setting"_s, std::nullopt);
}

void YLLoginOnlineViewController::loginSuccess()
{
    YLLoginScenes::completeSignIn(this);
}

void YLLoginOnlineViewController::loginTimeout()
{
    openDialog(YLLoginScenes::Storyboard, u"YLLoginTimeoutViewController"_s);
}

void YLLoginOnlineViewController::retryLogin()
{
    browerLogin();
}
