/*
 * Builds a fixed page from two lines of text, a button that opens the web homepage in the browser,
 * and a footer that names the user beside a switch link. The widgets are made once in viewDidLoad;
 * their translatable texts come from updateLocalizedString, while the footer name comes from the
 * route parameters.
 */
#include "Application/Asset/View/YLAssetNoTeamViewController.h"

#include "Application/Asset/View/YLAssetHomeViewController.h"
#include "Application/Asset/View/YLAssetWindow.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/Model/YLUserInfo.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLAssetNoTeamViewController::YLAssetNoTeamViewController(QWidget* parent) : YLViewController(parent) {}

YLAssetNoTeamViewController::~YLAssetNoTeamViewController() = default;

void YLAssetNoTeamViewController::viewDidLoad()
{
    setObjectName(u"YLAssetNoTeamViewController"_s);
    // Every position below is worked out from width() and height(), so a page that has no real
    // size yet must take the panel size first.
    if (width() < 100)
        resize(YLAssetWindow::PanelSize);
    // At 800 wide, left is 200, which centres the 400 wide labels. The button starts at 330 and is
    // 140 wide, so its middle is also at 400.
    const int left = (width() - 400) / 2;
    m_noTeamTitle1View = YLPageKit::label(this, u"noTeamTitle1View"_s, QRect(left, 210, 400, 28), Qt::AlignCenter, 16);
    m_noTeamTitle2View = YLPageKit::label(this, u"noTeamTitle2View"_s, QRect(left, 244, 400, 44), Qt::AlignCenter);
    m_noTeamTitle2View->setWordWrap(true);
    m_lookDetailBtnView = YLPageKit::primaryButton(this, u"lookDetailBtnView"_s, QRect(left + 130, 304, 140, 32));
    m_userNameView =
        YLPageKit::label(this, u"userNameView"_s, QRect(20, height() - 36, 260, 24), Qt::AlignLeft | Qt::AlignVCenter);
    m_switchUserBtnView = YLPageKit::linkButton(this, u"switchUserBtnView"_s, QRect(286, height() - 36, 110, 24));
    connect(m_lookDetailBtnView, &QPushButton::clicked, this, &YLAssetNoTeamViewController::viewDetail);
    connect(m_switchUserBtnView, &QPushButton::clicked, this, &YLAssetNoTeamViewController::changeUser);
    YLViewController::viewDidLoad();

    // Without route parameters, or without a userInfo entry, the user is a default-constructed
    // YLUserInfo.
    const QVariantMap params = viewRouterParams().value_or(QVariantMap());
    const YLUserInfo user = params.value(u"userInfo"_s).value<YLUserInfo>();
    m_userNameView->setText(
        u"%1%2"_s.arg(YLI18n::localizedString(u"library_view_noteam_button_current_user"_s), user.name));
}

void YLAssetNoTeamViewController::updateLocalizedString()
{
    // The labels and buttons are created together, so the first one stands for them all when this
    // runs before viewDidLoad.
    if (!m_noTeamTitle1View)
        return;
    m_noTeamTitle1View->setText(YLI18n::localizedString(u"library_view_noteam_tips_text1"_s));
    m_noTeamTitle2View->setText(YLI18n::localizedString(u"library_view_noteam_tips_text2"_s));
    m_lookDetailBtnView->setText(YLI18n::localizedString(u"library_view_noteam_button_look_detail"_s));
    m_switchUserBtnView->setText(YLI18n::localizedString(u"library_view_noteam_button_switch_user"_s));
}

void YLAssetNoTeamViewController::changeUser()
{
    YLAssetHomeViewController::changeUserFrom(this);
}

void YLAssetNoTeamViewController::viewDetail()
{
    const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                               YLLoginCache::loginType() == LOGIN_TYPE_PD);
    YLCommonUtils::openUrlInBrowser(urls.value(u"homepage"_s));
}
