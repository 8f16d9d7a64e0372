#pragma once

#include "Application/Design/Model/YLDesignTeamInfo.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;
class YLDesignSimpleViewModel;

// The team's plan does not let source files go up: buy (state 1) or renew (state 2) the plan.
// Its parameter: {"state", "teamInfo"}.
class YLDesignUpgradeTeamTipViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignUpgradeTeamTipViewController)

public:
    explicit YLDesignUpgradeTeamTipViewController(QWidget* parent = nullptr);
    ~YLDesignUpgradeTeamTipViewController() override;

    int state() const { return m_state; }
    void updateLocalizedString() override;
    // Opens the purchase page; the dialog stays.
    void upgradeTeam();
    void closeTipsDialog();

protected:
    void viewDidLoad() override;

private:
    QPointer<YLDesignSimpleViewModel> m_viewModel;
    int m_state = 0;
    YLDesignTeamInfo m_teamInfo;
    QPointer<QLabel> m_tipsContentView;
    QPointer<QPushButton> m_upgradeBtnView;
    QPointer<QPushButton> m_closeBtnView;
};
