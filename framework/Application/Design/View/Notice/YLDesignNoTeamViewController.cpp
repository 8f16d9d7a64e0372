/*
 * Shows the page for a signed-in user without a team: two lines of explanation, a button for
 * details and the current user's name with a link to change the account. viewDidLoad builds the
 * controls and adds the name from the router parameters, while updateLocalizedString sets the
 * fixed texts. Changing the user signs out, clears the window's home view model and goes to the
 * login page, in that order.
 */
#include "Application/Design/View/Notice/YLDesignNoTeamViewController.h"

#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Design/ViewModel/YLDesignSimpleViewModel.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/Model/YLUserInfo.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes the user in two forms, as a YLUserInfo or as a map with a "name" entry. Anything else
// converts to an empty map and gives an empty name.
QString userNameFrom(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<YLUserInfo>())
        return value.value<YLUserInfo>().name;
    return value.toMap().value(u"name"_s).toString();
}

} // namespace

YLDesignNoTeamViewController::YLDesignNoTeamViewController(QWidget* parent) : YLViewController(parent) {}

YLDesignNoTeamViewController::~YLDesignNoTeamViewController() = default;

void YLDesignNoTeamViewController::viewDidLoad()
{
    setObjectName(u"YLDesignNoTeamViewController"_s);
    resize(300, 473);
    m_viewModel = new YLDesignSimpleViewModel(this);
    m_tips1TextView = YLPageKit::label(this, u"tips1TextView"_s, QRect(20, 150, 260, 28), Qt::AlignCenter, 15);
    m_tips2TextView = YLPageKit::label(this, u"tips2TextView"_s, QRect(20, 184, 260, 48), Qt::AlignCenter);
    m_lookDetailBtnView = YLPageKit::primaryButton(this, u"lookDetailBtnView"_s, QRect(80, 248, 140, 32));
    m_userNameView = YLPageKit::label(this, u"userNameView"_s, QRect(20, 400, 260, 24), Qt::AlignCenter);
    m_changeUserBtnView = YLPageKit::linkButton(this, u"changeUserBtnView"_s, QRect(110, 428, 80, 24));
    connect(m_lookDetailBtnView, &QPushButton::clicked, this, &YLDesignNoTeamViewController::viewDetail);
    connect(m_changeUserBtnView, &QPushButton::clicked, this, &YLDesignNoTeamViewController::changeUser);
    YLViewController::viewDidLoad();

    const QString name = userNameFrom(viewRouterParams().value_or(QVariantMap()).value(u"userInfo"_s));
    // The two-argument arg fills both places in one pass, so a name that itself contains %1 is
    // left as it is. Nothing is put between the parts; a separator has to come with the localized
    // text.
    m_userNameView->setText(u"%1%2"_s.arg(YLI18n::localizedString(u"design_view_noteam_button_current_user"_s), name));
}

void YLDesignNoTeamViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // An early call finds no controls; all of those set below are made in viewDidLoad.
    if (!m_tips1TextView)
        return;
    m_tips1TextView->setText(YLI18n::localizedString(u"design_view_noteam_tips_text1"_s));
    m_tips2TextView->setText(YLI18n::localizedString(u"design_view_noteam_tips_text2"_s));
    m_lookDetailBtnView->setText(YLI18n::localizedString(u"design_view_noteam_button_look_detail"_s));
    m_changeUserBtnView->setText(YLI18n::localizedString(u"design_view_home_menu_change_user"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // Keeps the wider English link centred at 150 on the 300 wide page: 101 plus half of 98,
        // as 110 plus half of 80 before.
        YLPageKit::setX(m_changeUserBtnView, 101);
        YLPageKit::setWidth(m_changeUserBtnView, 98);
    }
}

void YLDesignNoTeamViewController::viewDetail()
{
    m_viewModel->viewDetailByNoTeam();
}

void YLDesignNoTeamViewController::changeUser()
{
    // Signing out comes before the navigation, so the login page opens with the old session
    // already ended.
    YLLoginCache::signOut(request());
    // In any other kind of top-level window the cast gives null and this step is skipped.
    if (auto* designWindow = qobject_cast<YLDesignWindow*>(window()))
        designWindow->setHomeViewModel(nullptr);
    navigatorByPath(u"/login/online"_s, std::nullopt);
}
