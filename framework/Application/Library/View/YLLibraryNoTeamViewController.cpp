/*
 * Builds a page of fixed texts with two ways out: a button that opens the web homepage and a link
 * that signs out and goes to the login page. viewDidLoad makes the widgets and takes the user's
 * name from the route parameters, so the code that navigates here has to pass them.
 * updateLocalizedString fills the other texts and does nothing before the widgets exist.
 */
#include "Application/Library/View/YLLibraryNoTeamViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/Model/YLUserInfo.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLibraryNoTeamViewController::YLLibraryNoTeamViewController(QWidget* parent) : YLViewController(parent) {}

YLLibraryNoTeamViewController::~YLLibraryNoTeamViewController() = default;

void YLLibraryNoTeamViewController::viewDidLoad()
{
    setObjectName(u"YLLibraryNoTeamViewController"_s);
    resize(520, 512);
    m_noTeamTitle1View = YLPageKit::label(this, u"noTeamTitle1View"_s, QRect(60, 170, 400, 28), Qt::AlignCenter, 16);
    m_noTeamTitle2View = YLPageKit::label(this, u"noTeamTitle2View"_s, QRect(60, 204, 400, 44), Qt::AlignCenter);
    m_lookDetailBtnView = YLPageKit::primaryButton(this, u"lookDetailBtnView"_s, QRect(190, 264, 140, 32));
    m_userNameView =
        YLPageKit::label(this, u"userNameView"_s, QRect(20, 472, 200, 24), Qt::AlignLeft | Qt::AlignVCenter);
    m_switchUserBtnView = YLPageKit::linkButton(this, u"switchUserBtnView"_s, QRect(226, 472, 80, 24));
    connect(m_lookDetailBtnView, &QPushButton::clicked, this, &YLLibraryNoTeamViewController::viewDetail);
    connect(m_switchUserBtnView, &QPushButton::clicked, this, &YLLibraryNoTeamViewController::changeUser);
    // Runs after the widgets are made, so that a text update from here on finds them.
    YLViewController::viewDidLoad();

    // Without parameters, or without a "userInfo" entry, this yields a default YLUserInfo instead
    // of failing.
    const QVariantMap params = viewRouterParams().value_or(QVariantMap());
    const YLUserInfo user = params.value(u"userInfo"_s).value<YLUserInfo>();
    m_userNameView->setText(
        u"%1%2"_s.arg(YLI18n::localizedString(u"library_view_noteam_button_current_user"_s), user.name));
}

void YLLibraryNoTeamViewController::updateLocalizedString()
{
    if (!m_noTeamTitle1View)
        return;
    m_noTeamTitle1View->setText(YLI18n::localizedString(u"library_view_noteam_tips_text1"_s));
    m_noTeamTitle2View->setText(YLI18n::localizedString(u"library_view_noteam_tips_text2"_s));
    m_lookDetailBtnView->setText(YLI18n::localizedString(u"library_view_noteam_button_look_detail"_s));
    m_switchUserBtnView->setText(YLI18n::localizedString(u"library_view_noteam_button_switch_user"_s));
    // The longer English text needs a wider link, 98 instead of 80, and it starts 15 pixels
    // further left; its right edge moves only from 306 to 309.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setX(m_switchUserBtnView, 211);
        YLPageKit::setWidth(m_switchUserBtnView, 98);
    }
}

// The sign-out comes first, so the login page opens without the old session.
void YLLibraryNoTeamViewController::changeUser()
{
    YLLoginCache::signOut(request());
    navigatorByPath(u"/login/online"_s, std::nullopt);
}

// The address depends on the cached language, the domain and whether the login is of the Pd type.
// A language that was never stored is passed as an empty string.
void YLLibraryNoTeamViewController::viewDetail()
{
    const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                               YLLoginCache::loginType() == LOGIN_TYPE_PD);
    YLCommonUtils::openUrlInBrowser(urls.value(u"homepage"_s));
}
