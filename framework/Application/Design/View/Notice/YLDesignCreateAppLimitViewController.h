#pragma once

#include "Application/Design/Model/YLDesignTeamInfo.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;
class YLDesignSimpleViewModel;

// The team's plan allows no more apps. Its parameter: {"state", "teamInfo"}.
class YLDesignCreateAppLimitViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignCreateAppLimitViewController)

public:
    explicit YLDesignCreateAppLimitViewController(QWidget* parent = nullptr);
    ~YLDesignCreateAppLimitViewController() override;

    void updateLocalizedString() override;
    // Opens the purchase page; the dialog stays.
    void upgradeTeam();
    void closeUpgradeDialog();

protected:
    void viewDidLoad() override;

private:
    QPointer<YLDesignSimpleViewModel> m_viewModel;
    int m_state = 0;
    YLDesignTeamInfo m_teamInfo;
    QPointer<QLabel> m_limitTipsTextView;
    QPointer<QPushButton> m_upgradeTeamBtnView;
    QPointer<QPushButton> m_closeBtnView;
};
