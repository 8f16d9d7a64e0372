#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// Asks a user of the public build to confirm signing in to a private deployment. Its opener
// continues the sign-in through `contimueLogin`.
class YLLoginPdUserTipsViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginPdUserTipsViewController)

public:
    // What the opener answers.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void contimueLogin() = 0;
    };

    explicit YLLoginPdUserTipsViewController(QWidget* parent = nullptr);

    void updateLocalizedString() override;
    void continueLogin();
    void closeTipsDialog();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_pdTipsTitleView;
    QPointer<QPushButton> m_cancelLoginBtnView;
    QPointer<QPushButton> m_continueLoginBtnView;
};
