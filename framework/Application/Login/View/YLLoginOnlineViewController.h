#pragma once

#include "Application/Login/View/Dialog/YLLoginStateCheckDelegate.h"
#include "Application/Login/View/Dialog/YLLoginTimeoutDelegate.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;
class YLLoginViewModel;

// "/login/online": the entry of the sign-in. It starts a browser sign-in on the public service,
// leads to the private-deployment page, sign-up and the settings page, and on success shows the
// window's home route.
class YLLoginOnlineViewController final : public YLViewController,
                                          public YLLoginStateCheckDelegate,
                                          public YLLoginTimeoutDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginOnlineViewController)

public:
    explicit YLLoginOnlineViewController(QWidget* parent = nullptr);
    ~YLLoginOnlineViewController() override;

    void updateLocalizedString() override;

    // The browser sign-in button: opens the state-check dialog.
    void browerLogin();
    // Stores the login type "pd" and shows "/login/pd".
    void openPdLogin();
    void browerRegister();
    void openSettingLogin();

    void loginSuccess() override;
    void loginTimeout() override;
    void retryLogin() override;

    YLLoginViewModel* viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;

private:
    void buildViews();

    YLLoginViewModel* m_viewModel = nullptr; // owned as a child
    QPointer<QLabel> m_welcomeTitleView;
    QPointer<QPushButton> m_onlineLoginBtnView;
    QPointer<QPushButton> m_pgLoginBtnView;
    QPointer<QPushButton> m_registerBtnView;
    QPointer<QPushButton> m_settingBtnView;
    QPointer<QLabel> m_iconImageView;
};
