#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;
class YLDesignSimpleViewModel;

// "/design/noteam": the user belongs to no team; leads to the web app or to another user.
class YLDesignNoTeamViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignNoTeamViewController)

public:
    explicit YLDesignNoTeamViewController(QWidget* parent = nullptr);
    ~YLDesignNoTeamViewController() override;

    void updateLocalizedString() override;
    void viewDetail();
    // Signs out: only the signed-in flag goes; the window forgets its home view model.
    void changeUser();

protected:
    void viewDidLoad() override;

private:
    QPointer<YLDesignSimpleViewModel> m_viewModel;
    QPointer<QLabel> m_tips1TextView;
    QPointer<QLabel> m_tips2TextView;
    QPointer<QPushButton> m_lookDetailBtnView;
    QPointer<QPushButton> m_changeUserBtnView;
    QPointer<QLabel> m_userNameView;
};
