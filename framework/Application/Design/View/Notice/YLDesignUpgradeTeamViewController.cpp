/*
 * Builds the page that offers a plan upgrade, a look at the prices and a way back home.
 * viewDidLoad takes the state and the team record from the route parameters and creates the view
 * model, so it has to run before upgradeTeam or lookDetail. These two leave the work to the view
 * model, while backHome changes the route itself.
 */
#include "Application/Design/View/Notice/YLDesignUpgradeTeamViewController.h"

#include "Application/Design/View/Notice/YLDesignNoticeKit.h"
#include "Application/Design/ViewModel/YLDesignSimpleViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignUpgradeTeamViewController::YLDesignUpgradeTeamViewController(QWidget* parent) : YLViewController(parent) {}

YLDesignUpgradeTeamViewController::~YLDesignUpgradeTeamViewController() = default;

void YLDesignUpgradeTeamViewController::viewDidLoad()
{
    setObjectName(u"YLDesignUpgradeTeamViewController"_s);
    resize(300, 473);
    m_viewModel = new YLDesignSimpleViewModel(this);
    // The values sit directly in the route parameters, not under "dialogParam" as in the dialogs.
    const QVariantMap params = viewRouterParams().value_or(QVariantMap());
    // A missing or non-numeric state becomes 0.
    m_state = params.value(u"state"_s).toInt();
    m_teamInfo = YLDesignNoticeKit::teamInfoFrom(params.value(u"teamInfo"_s));

    m_titleTextView = YLPageKit::label(this, u"titleTextView"_s, QRect(20, 160, 260, 48), Qt::AlignCenter, 15);
    m_upgradeBtnView = YLPageKit::primaryButton(this, u"upgradeBtnView"_s, QRect(80, 228, 140, 32));
    m_lookDetailBtnView = YLPageKit::linkButton(this, u"lookDetailBtnView"_s, QRect(110, 272, 80, 24));
    m_backHomeBtnView = YLPageKit::linkButton(this, u"backHomeBtnView"_s, QRect(110, 428, 80, 24));
    connect(m_upgradeBtnView, &QPushButton::clicked, this, &YLDesignUpgradeTeamViewController::upgradeTeam);
    connect(m_lookDetailBtnView, &QPushButton::clicked, this, &YLDesignUpgradeTeamViewController::lookDetail);
    connect(m_backHomeBtnView, &QPushButton::clicked, this, &YLDesignUpgradeTeamViewController::backHome);
    YLViewController::viewDidLoad();
}

void YLDesignUpgradeTeamViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // The title is created first in viewDidLoad, so a null title means that the other widgets are
    // not there yet either.
    if (!m_titleTextView)
        return;
    m_titleTextView->setText(YLI18n::localizedString(u"design_view_upgrade_team_title"_s));
    m_upgradeBtnView->setText(YLI18n::localizedString(u"design_view_upgrade_team_button_upgrade"_s));
    m_lookDetailBtnView->setText(YLI18n::localizedString(u"design_view_upgrade_team_button_detail"_s));
    m_backHomeBtnView->setText(YLI18n::localizedString(u"design_view_upgrade_team_button_back_home"_s));
    // The English frames keep both links centred at x 150 on the 300 wide page: 113 + 74 / 2 for
    // the details and 133 + 34 / 2 for the way home. A new width needs a matching x.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setX(m_lookDetailBtnView, 113);
        YLPageKit::setWidth(m_lookDetailBtnView, 74);
        YLPageKit::setX(m_backHomeBtnView, 133);
        YLPageKit::setWidth(m_backHomeBtnView, 34);
    }
}

void YLDesignUpgradeTeamViewController::upgradeTeam()
{
    m_viewModel->upgradeTeam(m_state, m_teamInfo);
}

void YLDesignUpgradeTeamViewController::lookDetail()
{
    m_viewModel->openPricePage();
}

void YLDesignUpgradeTeamViewController::backHome()
{
    // Goes to the home route without parameters, so neither the state nor the team record travels
    // along.
    navigatorByPath(u"/design/home"_s, std::nullopt);
}
