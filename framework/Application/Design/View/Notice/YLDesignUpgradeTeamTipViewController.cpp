/*
 * Tells the user in a small dialog that the team's plan has to be bought or renewed, and starts
 * that purchase. viewDidLoad reads the state and the team record from "dialogParam" and creates
 * the view model. The state picks the wording in updateLocalizedString and later goes to the view
 * model with the record when the button is clicked.
 */
#include "Application/Design/View/Notice/YLDesignUpgradeTeamTipViewController.h"

#include "Application/Design/View/Notice/YLDesignNoticeKit.h"
#include "Application/Design/ViewModel/YLDesignSimpleViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignUpgradeTeamTipViewController::YLDesignUpgradeTeamTipViewController(QWidget* parent) : YLViewController(parent)
{
}

YLDesignUpgradeTeamTipViewController::~YLDesignUpgradeTeamTipViewController() = default;

void YLDesignUpgradeTeamTipViewController::viewDidLoad()
{
    setObjectName(u"YLDesignUpgradeTeamTipViewController"_s);
    // A missing parameter gives an empty map, which leaves the state at 0 and the team record
    // empty.
    const QVariantMap param = viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s).toMap();
    m_state = param.value(u"state"_s).toInt();
    m_teamInfo = YLDesignNoticeKit::teamInfoFrom(param.value(u"teamInfo"_s));
    // The page is the parent, so Qt deletes the view model along with it.
    m_viewModel = new YLDesignSimpleViewModel(this);

    setFixedSize(268, 150);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(240, 8, 20, 20));
    m_tipsContentView = YLPageKit::label(this, u"tipsContentView"_s, QRect(20, 34, 228, 32), Qt::AlignCenter, 13);
    m_upgradeBtnView = YLPageKit::primaryButton(this, u"upgradeBtnView"_s, QRect(84, 96, 100, 30));
    connect(m_upgradeBtnView, &QPushButton::clicked, this, &YLDesignUpgradeTeamTipViewController::upgradeTeam);
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLDesignUpgradeTeamTipViewController::closeTipsDialog);
    YLViewController::viewDidLoad();
}

void YLDesignUpgradeTeamTipViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    if (!m_tipsContentView)
        return;
    // Only states 1 and 2 have texts. With another value, such as the 0 of a missing parameter,
    // neither text is set here.
    if (m_state == 1) {
        m_tipsContentView->setText(YLI18n::localizedString(u"design_view_upgrade_team_tips_free_title"_s));
        m_upgradeBtnView->setText(YLI18n::localizedString(u"common_view_btn_upgrade_team"_s));
    } else if (m_state == 2) {
        m_tipsContentView->setText(YLI18n::localizedString(u"design_view_upgrade_team_tips_renew_title"_s));
        m_upgradeBtnView->setText(YLI18n::localizedString(u"common_view_btn_renew_team"_s));
    }
    // The label grows from 32 to 48 and now ends at y 82, still above the button at 96. The button
    // keeps its centre at x 134, the middle of the 268 wide dialog: 84 + 100 / 2 before, 78 + 112
    // / 2 now.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setHeight(m_tipsContentView, 48);
        YLPageKit::setX(m_upgradeBtnView, 78);
        YLPageKit::setWidth(m_upgradeBtnView, 112);
    }
}

void YLDesignUpgradeTeamTipViewController::upgradeTeam()
{
    m_viewModel->upgradeTeam(m_state, m_teamInfo);
}

void YLDesignUpgradeTeamTipViewController::closeTipsDialog()
{
    closeDialog(nullptr);
}
