/*
 * Declares a page that keeps the plan state and team record from its route and passes them to a
 * view model when the user upgrades.
 */
#pragma once

#include "Application/Design/Model/YLDesignTeamInfo.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;
class YLDesignSimpleViewModel;

// "/design/exceedLimit": the upload exceeds what the team's plan allows.
class YLDesignUpgradeTeamViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignUpgradeTeamViewController)

public:
    explicit YLDesignUpgradeTeamViewController(QWidget* parent = nullptr);
    ~YLDesignUpgradeTeamViewController() override;

    int state() const { return m_state; }
    // The reference points into the page and must not outlive it.
    const YLDesignTeamInfo& teamInfo() const { return m_teamInfo; }

    void updateLocalizedString() override;
    // Needs viewDidLoad to have run, since that creates the view model and fills the state and
    // team record.
    void upgradeTeam();
    void lookDetail();
    void backHome();

protected:
    void viewDidLoad() override;

private:
    QPointer<YLDesignSimpleViewModel> m_viewModel;
    // Stays 0 until viewDidLoad reads the route.
    int m_state = 0;
    YLDesignTeamInfo m_teamInfo;
    QPointer<QLabel> m_titleTextView;
    QPointer<QPushButton> m_upgradeBtnView;
    QPointer<QPushButton> m_lookDetailBtnView;
    QPointer<QPushButton> m_backHomeBtnView;
};
