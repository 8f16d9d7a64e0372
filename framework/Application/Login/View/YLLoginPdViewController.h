#pragma once

#include "Application/Login/View/Dialog/YLLoginPdUserTipsViewController.h"
#include "Application/Login/View/Dialog/YLLoginStateCheckDelegate.h"
#include "Application/Login/View/Dialog/YLLoginTimeoutDelegate.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class YLLoginViewModel;

// "/login/pd": sign-in to a private deployment at an address the user types. The address is
// checked as it is typed, plain http is allowed only to a numeric address, the server is probed,
// and then the browser sign-in runs against it.
class YLLoginPdViewController final : public YLViewController,
                                      public YLLoginStateCheckDelegate,
                                      public YLLoginTimeoutDelegate,
                                      public YLLoginPdUserTipsViewController::Delegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginPdViewController)

public:
    explicit YLLoginPdViewController(QWidget* parent = nullptr);
    ~YLLoginPdViewController() override;

    void updateLocalizedString() override;

    // The form check after each edit of the address field.
    void controlTextDidChange();
    // Shows a message in the error line, or hides it for none.
    void updateURLErrorStateView(const QString& message);
    // The sign-in button: address test, probe, then the sign-in dialogs.
    void browerLogin();
    void contimueLogin() override;
    void loginSuccess() override;
    void loginTimeout() override;
    void retryLogin() override;
    // Stores the login type "online" and shows "/login/online".
    void openOnlineLogin();
    // The help button: the server's help page, once the server answers.
    void getHelper();
    // The tooltip button: a short explanation of the field.
    void urlHelpTip();
    // Stops observing the address field.
    void viewWillDisappear();

    YLLoginViewModel* viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildViews();
    // Shows the view model's form state.
    void render();

    YLLoginViewModel* m_viewModel = nullptr; // owned as a child
    QMetaObject::Connection m_textObserver;
    QPointer<QLineEdit> m_urlInput;
    QPointer<QPushButton> m_pdLoginBtnView;
    QPointer<QWidget> m_inputBoxView;
    QPointer<QLabel> m_inputURLErrorView;
    QPointer<QPushButton> m_helpBtnView;
    QPointer<QPushButton> m_onlineLoginBtnView;
    QPointer<QPushButton> m_urlHelpTipBtnView;
    QPointer<QLabel> m_iconImageView;
};
