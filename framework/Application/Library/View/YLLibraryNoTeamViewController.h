#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// "/library/noteam": shown when the user belongs to no team; leads to the web app or another user.
class YLLibraryNoTeamViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryNoTeamViewController)

public:
    explicit YLLibraryNoTeamViewController(QWidget* parent = nullptr);
    ~YLLibraryNoTeamViewController() override;

    void updateLocalizedString() override;
    void changeUser();
    void viewDetail();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_userNameView;
    QPointer<QLabel> m_noTeamTitle1View;
    QPointer<QLabel> m_noTeamTitle2View;
    QPointer<QPushButton> m_lookDetailBtnView;
    QPointer<QPushButton> m_switchUserBtnView;
};
