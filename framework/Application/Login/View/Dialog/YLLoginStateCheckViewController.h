#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>
#include <QTimer>

class QLabel;
class QPushButton;
class YLLoginViewModel;

// The sheet shown while the user signs in in the browser. It opens the browser with a fresh
// plug-in code, polls the service 5 s after it opens and 5 s after each unsuccessful answer,
// offers three manual checks, and ends the attempt at the latest 60 s after it opened. Its opener
// (a YLLoginStateCheckDelegate) hears of a success or a time-out, once; closing it tells nobody.
class YLLoginStateCheckViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginStateCheckViewController)

public:
    static inline const QString CheckState = QStringLiteral("check");
    static inline const QString NoLoginState = QStringLiteral("noLogin");
    static inline const QString CheckFailureState = QStringLiteral("checkFailure");
    static constexpr int MaxManualChecks = 3;

    // Takes the view model to poll with (tests give a scripted one); by default it makes its own.
    explicit YLLoginStateCheckViewController(YLLoginViewModel* viewModel = nullptr, QWidget* parent = nullptr);
    ~YLLoginStateCheckViewController() override;

    void updateLocalizedString() override;

    // Starts the one-shot time-out of the attempt.
    void checkTimeoutTask();
    // One automatic poll, unless one is in flight or the attempt is over.
    void checkLoginStateTask();
    // The check button: one manual poll.
    void checkLoginState();
    // Shows "check", "noLogin" or "checkFailure"; any other key changes nothing.
    void updateCheckState(const QString& state);
    // The close button: ends the attempt without telling the opener.
    void closeDialog();
    // The support button: the service's support page in the browser.
    void getSupport();
    // Stops both timers.
    void viewWillDisappear();

    bool cancelLogin() const { return m_cancelLogin; }
    bool loginChecking() const { return m_loginChecking; }
    bool checkTimeout() const { return m_checkTimeout; }
    int manualCheckNumber() const { return m_manualCheckNumber; }
    QString checkState() const { return m_checkState; }
    YLLoginViewModel* viewModel() const { return m_viewModel; }
    const QTimer& loginCheckTimer() const { return m_loginCheckTimer; }
    const QTimer& checkTimeoutTimer() const { return m_checkTimeoutTimer; }

protected:
    void viewDidLoad() override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildViews();
    void scheduleNextPoll();
    void abandonPolls();
    // Ends the attempt: later answers are ignored, timers stop, the opener hears `outcome`.
    enum class Outcome { Success, Timeout, Closed };
    void endAttempt(Outcome outcome);

    YLLoginViewModel* m_viewModel = nullptr; // owned as a child
    bool m_cancelLogin = false;
    bool m_loginChecking = false;
    bool m_checkTimeout = false;
    qint32 m_manualCheckNumber = 0;
    QString m_checkState;
    QTimer m_loginCheckTimer;
    QTimer m_checkTimeoutTimer;
    QTimer m_noLoginReturnTimer;

    QPointer<QLabel> m_browserLoginTitleView;
    QPointer<QLabel> m_loginDoneTipsView;
    QPointer<QLabel> m_noLoginTipsView;
    QPointer<QLabel> m_loginErrorTipsView;
    QPointer<QPushButton> m_checkLoginBtnView;
    QPointer<QPushButton> m_getSupportBtnView;
    QPointer<QPushButton> m_closeBtnView;
};
