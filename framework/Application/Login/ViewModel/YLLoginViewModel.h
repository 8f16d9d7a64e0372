#pragma once

#include "Application/Login/Model/YLLoginApi.h"
#include "Application/Login/ViewModel/YLLoginRules.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class YLRequest;

// The sign-in's state and intents for every sign-in page and dialog: the server address form of a
// private deployment and its probe, and the browser sign-in attempt with its polls, manual checks
// and time-out. Pages forward what the user does and render on changed(); each makes its own.
class YLLoginViewModel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginViewModel)

public:
    using Callback = std::function<void(bool)>;
    using SignIn = YLLoginRules::SignIn;

    enum class ProbeState { Idle, Probing, Reachable, Unreachable };
    // Checking: waiting for the user, polling; NoLogin: a manual check found nobody signed in (for a
    // moment); CheckFailure: the manual checks are used up, only the time-out or a close ends it.
    enum class AttemptState { Idle, Checking, NoLogin, CheckFailure, SignedIn, TimedOut, Closed };
    // What submitting the server address led to.
    // A reachable server of the public build first shows who may sign in there.
    enum class SubmitOutcome { PlainHttpName, Unreachable, Reachable, ReachableWithUserTips };
    static constexpr int MaxManualChecks = 3;

    // The view model keeps its own copy of the given API. Every call goes through that API's request
    // layer, and a sign-in arms that one.
    explicit YLLoginViewModel(YLLoginApi api, QObject* parent = nullptr);
    ~YLLoginViewModel() override;

    // The server address form.
    QString address() const { return m_address; }
    // The message key of the address's error; empty for none (also before the first edit).
    QString addressErrorKey() const { return m_addressErrorKey; }
    bool canSubmit() const;
    ProbeState probeState() const { return m_probeState; }
    // The server is being asked for its help page.
    bool helpProbing() const { return m_helpProbing; }

    // The browser sign-in attempt.
    AttemptState attemptState() const { return m_attemptState; }
    bool attemptLive() const;
    bool pollInFlight() const { return m_pollInFlight; }
    bool manualCheckInFlight() const { return m_manualCheckInFlight; }
    int manualChecks() const { return m_manualChecks; }
    bool pollScheduled() const { return m_pollTimer.isActive(); }
    bool timeoutArmed() const { return m_timeoutTimer.isActive(); }

    QString loginType() const { return m_loginType; }
    void setLoginType(const QString& loginType) { m_loginType = loginType; }
    // The code of the current browser sign-in; empty before the first.
    QString pluginCode() const { return m_pluginCode; }
    bool isLogin() const { return m_isLogin; }
    void setIsLogin(bool isLogin) { m_isLogin = isLogin; }
    bool isDomainValid() const { return m_isDomainValid; }
    void setIsDomainValid(bool isDomainValid) { m_isDomainValid = isDomainValid; }

    // Intents of the address form: a typed address (checked as typed, without a message until the
    // first edit), and its submission: the plain-http warning, or the probe and its outcome.
    void loadAddress();
    void editAddress(const QString& address);
    void submitAddress(std::function<void(SubmitOutcome)> done);
    // Opens the server's help page once the server answers.
    void openServerHelp();
    // Switches to the other kind of sign-in.
    void chooseOnlineLogin();
    void choosePdLogin();

    // Intents of the attempt: it opens the browser with a fresh code, polls after each interval and
    // ends by itself at the time-out; a manual check polls at once; closing ends it without a report.
    void startAttempt();
    void checkNow();
    void closeAttempt();
    // The support page of the stored settings, in the browser.
    void openSupport();

    // Makes a new plug-in code and opens the sign-in page for it in the browser.
    virtual void openBrwoserLogin();
    // Polls once with the current code. YES once the token and the user record are stored and the
    // request layer carries the token with its server; NO for anything else, with nothing stored
    // (also for an approval while an earlier one's token is being written).
    virtual void checkLoginState(Callback callback);
    // Answers of polls already sent are dropped, and nothing they carry is stored, even when they
    // arrive while the token is being written.
    virtual void cancelChecks();
    // Probes a server address (one trailing "/" cut); when it answers, stores it as the server address.
    void validDomain(const QString& domain, Callback callback);

    // Applies the stored sign-in state (token, login type, language, server address) to a request layer.
    static void refreshRequest(YLRequest& request);
    // "English" for the stored language "en-us", otherwise "中文".
    static QString getCurrentLang();
    // "中文" stores "zh-cn", "English" stores "en-us", then the interface switches; other texts change nothing.
    static void changeLang(const QString& choice);
    static void changeLoginType(const QString& loginType);
    void userRegister();
    void loginHelp();
    void loginTutorial();

    // The sign-in page of the stored login type for a code; empty for an unknown type.
    static QString browserLoginUrl(const QString& pluginCode);
    // The URL set of the stored language, server address and login type.
    static QString storedUrl(const QString& key);

signals:
    // Any state above changed; pages re-read what they show.
    void changed();

protected:
    void setPluginCode(const QString& code);
    // Starts the attempt's time-out again with the timing table's current value.
    void restartTimeout();
    // Sends a poll unless one is out or the attempt is over (the poll timer's tick).
    void pollNow();

private:
    void completeSignIn(const SignIn& signIn, quint64 generation, const Callback& callback);
    void setAttemptState(AttemptState state);
    void schedulePoll();
    // Ends the attempt in `state`: timers stop and answers still out are dropped.
    void endAttempt(AttemptState state);

    YLRequest& m_request;
    YLLoginApi m_api;
    QString m_loginType;
    QString m_pluginCode;
    bool m_isLogin = false;
    bool m_isDomainValid = false;
    quint64 m_checkGeneration = 0; // a poll sent before cancelChecks() is dropped
    bool m_storingSignIn = false;  // the token is being written; other approvals wait for nothing

    QString m_address;
    QString m_addressErrorKey;
    bool m_awaitingEdit = false; // a refused address is submitted again only once it was edited
    bool m_helpProbing = false;
    ProbeState m_probeState = ProbeState::Idle;

    AttemptState m_attemptState = AttemptState::Idle;
    quint64 m_attemptGeneration = 0; // an answer to an earlier attempt is dropped
    bool m_pollInFlight = false;
    bool m_manualCheckInFlight = false;
    int m_manualChecks = 0;
    QTimer m_pollTimer;
    QTimer m_timeoutTimer;
    QTimer m_noLoginReturnTimer;
};
