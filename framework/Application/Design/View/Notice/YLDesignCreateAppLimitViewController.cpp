/*
 * Tells the user that an app limit is reached and offers a team upgrade. viewDidLoad takes the
 * state and the team from the dialog parameter and keeps them in members, because they are used
 * only later, when a click on the upgrade button hands both to the view model. The close button
 * only ends the dialog.
 */
#include "Application/Design/View/Notice/YLDesignCreateAppLimitViewController.h"

#include "Application/Design/View/Notice/YLDesignNoticeKit.h"
#include "Application/Design/ViewModel/YLDesignSimpleViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignCreateAppLimitViewController::YLDesignCreateAppLimitViewController(QWidget* parent) : YLViewController(parent)
{
}

YLDesignCreateAppLimitViewController::~YLDesignCreateAppLimitViewController() = default;

void YLDesignCreateAppLimitViewController::viewDidLoad()
{
    setObjectName(u"YLDesignCreateAppLimitViewController"_s);
    const QVariantMap param = viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s).toMap();
    // A missing or non-numeric state becomes 0.
    m_state = param.value(u"state"_s).toInt();
    m_teamInfo = YLDesignNoticeKit::teamInfoFrom(param.value(u"teamInfo"_s));
    // Has to exist before the upgrade button can be clicked, as upgradeTeam uses it without a
    // test. The dialog is its parent and deletes it.
    m_viewModel = new YLDesignSimpleViewModel(this);

    setFixedSize(268, 150);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(240, 8, 20, 20));
    m_limitTipsTextView = YLPageKit::label(this, u"limitTipsTextView"_s, QRect(20, 30, 228, 48), Qt::AlignCenter, 13);
    m_upgradeTeamBtnView = YLPageKit::primaryButton(this, u"upgradeTeamBtnView"_s, QRect(84, 96, 100, 30));
    connect(m_upgradeTeamBtnView, &QPushButton::clicked, this, &YLDesignCreateAppLimitViewController::upgradeTeam);
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLDesignCreateAppLimitViewController::closeUpgradeDialog);
    YLViewController::viewDidLoad();
}

void YLDesignCreateAppLimitViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // Guards a call before viewDidLoad; both controls are created there together, so one test
    // covers them.
    if (!m_limitTipsTextView)
        return;
    m_limitTipsTextView->setText(YLI18n::localizedString(u"design_view_create_app_limit_tips"_s));
    m_upgradeTeamBtnView->setText(YLI18n::localizedString(u"common_view_btn_upgrade_team"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // The wider English button stays centred: 84 plus half of 100 and 79 plus half of 110 both
        // give 134, the middle of the 268 wide dialog. The values are absolute, so a repeated call
        // changes nothing.
        YLPageKit::setX(m_upgradeTeamBtnView, 79);
        YLPageKit::setWidth(m_upgradeTeamBtnView, 110);
    }
}

void YLDesignCreateAppLimitViewController::upgradeTeam()
{
    m_viewModel->upgradeTeam(m_state, m_teamInfo);
}

void YLDesignCreateAppLimitViewController::closeUpgradeDialog()
{
    closeDialog(nullptr);
}
