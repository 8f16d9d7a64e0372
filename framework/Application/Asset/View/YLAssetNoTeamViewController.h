#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// "/asset/noteam": shown when the user belongs to no team; leads to the web app or another user.
class YLAssetNoTeamViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetNoTeamViewController)

public:
    explicit YLAssetNoTeamViewController(QWidget* parent = nullptr);
    ~YLAssetNoTeamViewController() override;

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
