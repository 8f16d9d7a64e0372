#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// "/lint/noteam": the user belongs to no team. It leads to the service's web app or to another sign-in.
class YLLintNoTeamViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintNoTeamViewController)

public:
    explicit YLLintNoTeamViewController(QWidget* parent = nullptr);
    ~YLLintNoTeamViewController() override;

    void updateLocalizedString() override;
    void viewDetail();
    void changeUser();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_tips1TextView;
    QPointer<QLabel> m_tips2TextView;
    QPointer<QPushButton> m_lookDetailBtnView;
    QPointer<QPushButton> m_changeUserBtnView;
    QPointer<QLabel> m_userNameView;
};
