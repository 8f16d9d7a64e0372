#pragma once

#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The sheet shown while the user signs in in the browser. Its view model runs the attempt (the
// browser with a fresh plug-in code, polls 5 s after it opens and 5 s after each unsuccessful answer,
// three manual checks, the end at the latest 60 s after it opened); the sheet shows its state. Its
// opener (a YLLoginStateCheckDelegate) hears of a success or a time-out, once; closing it tells nobody.
class YLLoginStateCheckViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginStateCheckViewController)

public:
    static inline const QString CheckState = QStringLiteral("check");
    static inline const QString NoLoginState = QStringLiteral("noLogin");
    static inline const QString CheckFailureState = QStringLiteral("checkFailure");
    static constexpr int MaxManualChecks = YLLoginViewModel::MaxManualChecks;

    // Takes the view model to sign in with (tests give a scripted one); by default it makes its own
    // over the process's request layer.
    explicit YLLoginStateCheckViewController(YLLoginViewModel* viewModel = nullptr, QWidget* parent = nullptr);
    ~YLLoginStateCheckViewController() override;

    void updateLocalizedString() override;

    // The check button: one manual poll.
    void checkLoginState();
    // Shows "check", "noLogin" or "checkFailure"; any other key changes nothing.
    void updateCheckState(const QString& state);
    // The close button: ends the attempt without telling the opener.
    void closeDialog();
    // The support button: the service's support page in the browser.
    void getSupport();

    bool cancelLogin() const { return !m_viewModel || !m_viewModel->attemptLive(); }
    bool loginChecking() const { return m_viewModel && m_viewModel->pollInFlight(); }
    bool checkTimeout() const
    {
        return m_viewModel && m_viewModel->attemptState() == YLLoginViewModel::AttemptState::TimedOut;
    }
    int manualCheckNumber() const { return m_viewModel ? m_viewModel->manualChecks() : 0; }
    QString checkState() const { return m_checkState; }
    YLLoginViewModel* viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildViews();
    // Shows the view model's state; reports the end of the attempt to the opener, once.
    void render();

    YLLoginViewModel* m_viewModel = nullptr; // owned as a child
    bool m_reported = false;
    QString m_checkState;

    QPointer<QLabel> m_browserLoginTitleView;
    QPointer<QLabel> m_loginDoneTipsView;
    QPointer<QLabel> m_noLoginTipsView;
    QPointer<QLabel> m_loginErrorTipsView;
    QPointer<QPushButton> m_checkLoginBtnView;
    QPointer<QPushButton> m_getSupportBtnView;
    QPointer<QPushButton> m_closeBtnView;
};
