#pragma once

#include "Application/Login/Model/YLLoginApi.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What every sign-in page and dialog asks of the sign-in: the browser sign-in with a fresh plug-in
// code and its poll, the probe of a private deployment's server, the plain-http test, the
// language choice and the refresh of the request layer. Each page or dialog makes its own.
class YLLoginViewModel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginViewModel)

public:
    using Callback = std::function<void(bool)>;

    // What a successful poll carries.
    struct SignIn
    {
        QString token;
        QJsonObject user;
    };

    explicit YLLoginViewModel(QObject* parent = nullptr);
    ~YLLoginViewModel() override;

    QString loginType() const { return m_loginType; }
    void setLoginType(const QString& loginType) { m_loginType = loginType; }
    // The code of the current browser sign-in; empty before the first.
    QString pluginCode() const { return m_pluginCode; }
    bool isLogin() const { return m_isLogin; }
    void setIsLogin(bool isLogin) { m_isLogin = isLogin; }
    bool isDomainValid() const { return m_isDomainValid; }
    void setIsDomainValid(bool isDomainValid) { m_isDomainValid = isDomainValid; }

    // Makes a new plug-in code and opens the sign-in page for it in the browser.
    virtual void openBrwoserLogin();
    // Polls once with the current code. YES once the token and the user record are stored and the
    // request layer carries the token; NO for anything else, with nothing stored.
    virtual void checkLoginState(Callback callback);
    // Answers of polls already sent are dropped, and nothing they carry is stored.
    virtual void cancelChecks();
    // Probes a server address (one trailing "/" cut); when it answers, stores it as the server address.
    void validDomain(const QString& domain, Callback callback);

    // Whether an address is plain http to a host name rather than a numeric address.
    static bool isHttpDomainAddress(const QString& address);
    // Applies the stored sign-in state (token, login type, language, server address) to the request layer.
    static void refreshRequest();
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
    // The token and user record of a poll reply, when it says a user has signed in.
    static std::optional<SignIn> signInFromReply(const QJsonValue& reply);
    // The URL set of the stored language, server address and login type.
    static QString storedUrl(const QString& key);
    // An address the probe may be sent to: http or https with a host and no user info.
    static bool isProbeableAddress(const QString& address);

protected:
    void setPluginCode(const QString& code) { m_pluginCode = code; }

private:
    void completeSignIn(const SignIn& signIn, const Callback& callback);

    YLLoginApi m_api;
    QString m_loginType;
    QString m_pluginCode;
    bool m_isLogin = false;
    bool m_isDomainValid = false;
    quint64 m_checkGeneration = 0; // a poll sent before cancelChecks() is dropped
};
