/*
 * Runs the sign-in page for the online service and the ways out of it: browser sign-in, private
 * deployment, registration and settings. Browser sign-in is a loop of sheets: browerLogin opens
 * the state-check sheet, which calls back loginSuccess or loginTimeout; a time-out opens the
 * timeout sheet, whose retry leads to browerLogin again. Shortly after loading, the page also
 * moves on by itself to the private-deployment page if that login type is stored.
 */
#include "Application/Login/View/YLLoginOnlineViewController.h"

#include "Application/Common/YLRequest.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLTimings.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

YLLoginOnlineViewController::YLLoginOnlineViewController(QWidget* parent) : YLViewController(parent) {}

YLLoginOnlineViewController::~YLLoginOnlineViewController() = default;

void YLLoginOnlineViewController::buildViews()
{
    setObjectName(u"YLLoginOnlineViewController"_s);
    QWidget* content = YLPageKit::box(this, u"contentView"_s, QRect(0, 0, 300, 260));
    m_iconImageView = YLPageKit::logo(content, u"iconImageView"_s, QRect(118, 6, 64, 64));
    m_welcomeTitleView = YLPageKit::label(content, u"welcomeTitleView"_s, QRect(0, 84, 300, 32), Qt::AlignCenter, 18);
    m_onlineLoginBtnView = YLPageKit::primaryButton(content, u"onlineLoginBtnView"_s, QRect(50, 140, 200, 36));
    m_pgLoginBtnView = YLPageKit::linkButton(content, u"pgLoginBtnView"_s, QRect(70, 190, 160, 28));

    // Both bar buttons are made without a parent or a real position; bottomBar takes them from
    // here and sets them into the page.
    m_registerBtnView = YLPageKit::linkButton(nullptr, u"registerBtnView"_s, QRect(0, 0, 40, 24));
    m_settingBtnView = YLPageKit::linkButton(nullptr, u"settingBtnView"_s, QRect(0, 0, 40, 24));
    YLPageKit::bottomBar(this, m_registerBtnView, m_settingBtnView);

    connect(m_onlineLoginBtnView, &QPushButton::clicked, this, &YLLoginOnlineViewController::browerLogin);
    connect(m_pgLoginBtnView, &QPushButton::clicked, this, &YLLoginOnlineViewController::openPdLogin);
    connect(m_registerBtnView, &QPushButton::clicked, this, &YLLoginOnlineViewController::browerRegister);
    connect(m_settingBtnView, &QPushButton::clicked, this, &YLLoginOnlineViewController::openSettingLogin);
}

void YLLoginOnlineViewController::viewDidLoad()
{
    buildViews();
    YLViewController::viewDidLoad();
    // openPdLogin and browerRegister use this model unchecked; their clicks can arrive only once
    // control is back in the event loop, when it is set.
    m_viewModel = new YLLoginViewModel(YLLoginApi(request()), this);
    YLPageKit::layOutPage(this, YLLoginScenes::windowSize(this));
    // A user who last chose a private deployment (and a private-deployment build at first) goes there.
    QTimer::singleShot(YLTimings::current().deferral, this, [this] {
        // A page already replaced (its release is pending) no longer decides.
        const YLAppWindow* shownIn = window();
        // Without this test, a page the user has already left would navigate away from the page
        // that replaced it. A page that is in no window yet passes the test and still decides.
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
        // Keeps the wider English button centred in the 300 wide content: 51 + 198 / 2 is 150, the
        // same middle as 70 + 160 / 2.
        YLPageKit::setX(m_pgLoginBtnView, 51);
        YLPageKit::setWidth(m_pgLoginBtnView, 198);
    }
    // An empty name means there is no edition logo, and the one set by buildViews stays.
    const QString editionLogo = YLPageKit::editionLogoName();
    if (!editionLogo.isEmpty())
        YLPageKit::setLogoImage(m_iconImageView, editionLogo);
}

// The sheet starts the attempt itself when it loads, so opening it is all that is needed here.
void YLLoginOnlineViewController::browerLogin()
{
    openDialog(YLLoginScenes::Storyboard, u"YLLoginStateCheckViewController"_s);
}

// The choice goes to the view model before navigating, while this page is still the one shown.
void YLLoginOnlineViewController::openPdLogin()
{
    m_viewModel->choosePdLogin();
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

// Called by the state-check sheet, which afterwards closes itself if this call has not destroyed
// it.
void YLLoginOnlineViewController::loginSuccess()
{
    YLLoginScenes::completeSignIn(this);
}

// The state-check sheet is still open at this point and closes after the call returns, so the
// timeout sheet is requested while the other is up.
void YLLoginOnlineViewController::loginTimeout()
{
    openDialog(YLLoginScenes::Storyboard, u"YLLoginTimeoutViewController"_s);
}

// Opens a new state-check sheet with its own view model, so nothing of the timed-out attempt, such
// as its count of manual checks, carries over.
void YLLoginOnlineViewController::retryLogin()
{
    browerLogin();
}
