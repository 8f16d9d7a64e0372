/*
 * Holds the state behind the sign-in pages: the typed server address with its probe, and one
 * browser sign-in attempt with its timers. An attempt opens the browser with a fresh code and asks
 * the service about that code, by timer or on request, until a user signs in, time runs out, the
 * user closes it or too many manual checks fail. Replies arrive later, so one counter for attempts
 * and one for checks tell which of them still matter. On success the token, user record and
 * request settings are stored before the attempt is reported as signed in.
 */
#include "Application/Login/ViewModel/YLLoginViewModel.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLRequestConfig.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLTimings.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shown in the language selector and also compared by changeLang, so a changed text here needs the
// same change in the settings page.
const QString ChineseChoice = u"中文"_s;
const QString EnglishChoice = u"English"_s;

QString yesNo(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

// The request settings of the stored sign-in state, all but the token.
YLRequestConfig storedRequestConfig(bool& online, bool& debug)
{
    YLRequestConfig config;
    // Fields left unset keep the request layer's current values.
    config.version = YLPluginConfigs::pluginVersion();
    config.platform = YLPluginConfigs::platform();
    config.baseUrl = QString();
    // online and debug go back by reference because updateConfig takes them separately from the
    // config.
    debug = YLPluginConfigs::isDebug();
    online = YLLoginCache::loginType() == LOGIN_TYPE_ONLINE;
    // The same address as start-up chooses.
    config.domain = YLURLConfig::startUpDomain(debug, YLPluginConfigs::testApi(), online, YLLoginCache::userLang(),
                                               YLLoginCache::userDomain());
    return config;
}

} // namespace

YLLoginViewModel::YLLoginViewModel(YLLoginApi api, QObject* parent)
    : QObject(parent), m_request(api.request()), m_api(api)
{
    for (QTimer* timer : {&m_pollTimer, &m_timeoutTimer, &m_noLoginReturnTimer}) {
        // Each poll is started singly, after the previous one was answered, so slow replies cannot
        // pile up.
        timer->setSingleShot(true);
        // Coarse timers may fire up to 5% early; a poll must wait its whole interval, and the time-out
        // must keep its order with the polls.
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_pollTimer, &QTimer::timeout, this, &YLLoginViewModel::pollNow);
    // The time-out ends the attempt itself, whether or not a poll is still out.
    connect(&m_timeoutTimer, &QTimer::timeout, this, [this] { endAttempt(AttemptState::TimedOut); });
    // The attempt may have moved on to CheckFailure while this timer ran, and that state must not
    // be turned back into Checking.
    connect(&m_noLoginReturnTimer, &QTimer::timeout, this, [this] {
        if (m_attemptState == AttemptState::NoLogin)
            setAttemptState(AttemptState::Checking);
    });
}

YLLoginViewModel::~YLLoginViewModel()
{
    YLLog::removeSecret(m_pluginCode);
}

void YLLoginViewModel::setPluginCode(const QString& code)
{
    // The old code has to be removed before it is overwritten, as it is not kept anywhere else
    // here.
    YLLog::removeSecret(m_pluginCode);
    m_pluginCode = code;
    // The code signs in whoever holds it: no log line shows it, wherever it appears.
    YLLog::addSecret(m_pluginCode);
}

// The server address form.

bool YLLoginViewModel::canSubmit() const
{
    // The address is checked afresh because m_addressErrorKey does not answer this question: after
    // a failed probe it is set although the same address may be tried again, and after loadAddress
    // it is clear even if the address is empty.
    return YLLoginRules::addressErrorKey(m_address).isEmpty() && m_probeState != ProbeState::Probing && !m_awaitingEdit;
}

void YLLoginViewModel::loadAddress()
{
    m_address = YLLoginCache::userDomain().value_or(QString());
    m_addressErrorKey.clear();
    m_probeState = ProbeState::Idle;
    m_awaitingEdit = false;
    emit changed();
}

void YLLoginViewModel::editAddress(const QString& address)
{
    m_address = address;
    m_addressErrorKey = YLLoginRules::addressErrorKey(address);
    m_probeState = ProbeState::Idle;
    m_awaitingEdit = false;
    emit changed();
}

void YLLoginViewModel::submitAddress(std::function<void(SubmitOutcome)> done)
{
    if (!canSubmit())
        return;
    if (YLLoginRules::isHttpDomainAddress(m_address)) {
        // Submitting stays off until the address is edited.
        m_awaitingEdit = true;
        emit changed();
        done(SubmitOutcome::PlainHttpName);
        return;
    }
    // Probing makes canSubmit false, so a second click before the answer is ignored.
    m_probeState = ProbeState::Probing;
    emit changed();
    // The result is set and changed emitted before done runs, so the page is up to date when a
    // dialog opens. For a reachable server, validDomain has stored the address by then.
    validDomain(m_address, [this, done = std::move(done)](bool reachable) {
        m_probeState = reachable ? ProbeState::Reachable : ProbeState::Unreachable;
        if (!reachable)
            m_addressErrorKey = u"login_view_pd_input_url_error"_s;
        emit changed();
        if (!reachable)
            done(SubmitOutcome::Unreachable);
        else
            done(YLPluginConfigs::isPd() ? SubmitOutcome::Reachable : SubmitOutcome::ReachableWithUserTips);
    });
}

void YLLoginViewModel::openServerHelp()
{
    // Without this, an address ending in a slash would lead to "//help".
    QString address = m_address;
    if (address.endsWith(u'/'))
        address.chop(1);
    // Kept apart from m_probeState, so asking for help does not disable the sign-in button.
    m_helpProbing = true;
    emit changed();
    // A reachable server also becomes the stored user domain here, since validDomain does that for
    // a help request as well as for a submit.
    validDomain(address, [this, address](bool reachable) {
        if (reachable)
            YLCommonUtils::openUrlInBrowser(address + u"/help"_s);
        m_helpProbing = false;
        emit changed();
    });
}

void YLLoginViewModel::chooseOnlineLogin()
{
    YLLoginCache::setLoginType(LOGIN_TYPE_ONLINE);
}

void YLLoginViewModel::choosePdLogin()
{
    YLLoginCache::setLoginType(LOGIN_TYPE_PD);
}

// The browser sign-in attempt.

bool YLLoginViewModel::attemptLive() const
{
    // CheckFailure still counts as live, so that the attempt can be closed; pollNow and checkNow
    // exclude that state themselves.
    return m_attemptState == AttemptState::Checking || m_attemptState == AttemptState::NoLogin ||
           m_attemptState == AttemptState::CheckFailure;
}

void YLLoginViewModel::setAttemptState(AttemptState state)
{
    m_attemptState = state;
    // A further negative manual check starts this timer again from its full length.
    if (state == AttemptState::NoLogin)
        m_noLoginReturnTimer.start(YLTimings::current().loginNoLoginReturn);
    emit changed();
}

void YLLoginViewModel::startAttempt()
{
    // Callbacks compare this number with the one they captured, and so recognise that they belong
    // to an earlier attempt.
    ++m_attemptGeneration;
    m_pollInFlight = false;
    m_manualCheckInFlight = false;
    m_manualChecks = 0;
    // Must come before the first poll, because this sets the code that the polls send.
    openBrwoserLogin();
    restartTimeout();
    schedulePoll();
    setAttemptState(AttemptState::Checking);
}

void YLLoginViewModel::restartTimeout()
{
    m_timeoutTimer.start(YLTimings::current().loginTimeout);
}

void YLLoginViewModel::schedulePoll()
{
    m_pollTimer.start(YLTimings::current().loginPoll);
}

void YLLoginViewModel::pollNow()
{
    // While a poll is out, its answer schedules the next one, so nothing is scheduled here.
    if (m_pollInFlight || (m_attemptState != AttemptState::Checking && m_attemptState != AttemptState::NoLogin))
        return;
    m_pollInFlight = true;
    emit changed();
    const quint64 attempt = m_attemptGeneration;
    checkLoginState([this, attempt](bool signedIn) {
        // Every answer clears the in-flight mark, also one that arrives after the attempt ended.
        m_pollInFlight = false;
        if (attempt != m_attemptGeneration || !attemptLive()) {
            emit changed();
            return;
        }
        YL_LOG(u"auto check result: %1"_s.arg(yesNo(signedIn)));
        if (signedIn)
            endAttempt(AttemptState::SignedIn);
        else {
            // The interval runs from the answer, not from the request: with an interval of 2
            // seconds and an answer after 5, polls start 7 seconds apart.
            schedulePoll();
            emit changed();
        }
    });
}

void YLLoginViewModel::checkNow()
{
    // A manual check may run beside an automatic poll, but not beside another manual one. After
    // CheckFailure none is accepted.
    if (!attemptLive() || m_attemptState == AttemptState::CheckFailure || m_manualCheckInFlight)
        return;
    // Counted when asked. With a limit of 3, a negative answer to the third check leads to
    // CheckFailure.
    ++m_manualChecks;
    m_manualCheckInFlight = true;
    emit changed();
    const quint64 attempt = m_attemptGeneration;
    checkLoginState([this, attempt](bool signedIn) {
        if (attempt != m_attemptGeneration || !attemptLive())
            return;
        m_manualCheckInFlight = false;
        YL_LOG(u"manual check result: %1"_s.arg(yesNo(signedIn)));
        if (signedIn)
            endAttempt(AttemptState::SignedIn);
        else if (m_manualChecks >= MaxManualChecks) {
            // The user can still close, ask for support or wait for the time-out.
            m_pollTimer.stop();
            // A poll may still be out. Its reply is dropped by the check counter, so the callback
            // that would clear m_pollInFlight does not run and the mark is cleared by hand.
            ++m_attemptGeneration;
            cancelChecks();
            m_pollInFlight = false;
            setAttemptState(AttemptState::CheckFailure);
        } else
            setAttemptState(AttemptState::NoLogin);
    });
}

void YLLoginViewModel::closeAttempt()
{
    // An attempt that has already signed in or timed out keeps that state instead of becoming
    // Closed.
    if (attemptLive())
        endAttempt(AttemptState::Closed);
}

void YLLoginViewModel::endAttempt(AttemptState state)
{
    // Polls still out will not answer: nothing they carry is stored.
    ++m_attemptGeneration;
    cancelChecks();
    m_pollInFlight = false;
    m_manualCheckInFlight = false;
    m_pollTimer.stop();
    m_timeoutTimer.stop();
    m_noLoginReturnTimer.stop();
    // Set last, so that whoever reacts to changed finds the timers stopped and no check marked as
    // running.
    setAttemptState(state);
}

void YLLoginViewModel::openSupport()
{
    YLCommonUtils::openUrlInBrowser(storedUrl(u"support"_s));
}

// The service calls.

QString YLLoginViewModel::storedUrl(const QString& key)
{
    // Read from the cache on each call, so a new language or login type applies from the next
    // click.
    const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                               YLLoginCache::loginType() == LOGIN_TYPE_PD);
    return urls.value(key);
}

QString YLLoginViewModel::browserLoginUrl(const QString& pluginCode)
{
    const QString loginType = YLLoginCache::loginType();
    // Asks for the online addresses whatever the login type is; the rule called below picks
    // between these and the private domain.
    const YLURLSet online = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), std::nullopt, false);
    return YLLoginRules::browserLoginUrl(loginType, YLLoginCache::userDomain().value_or(QString()),
                                         online.value(u"signInUrl"_s), pluginCode);
}

void YLLoginViewModel::openBrwoserLogin()
{
    // A fresh code for each attempt keeps its polls from matching a browser page left open by an
    // earlier one.
    setPluginCode(YLCommonUtils::generateUUID());
    const QString url = browserLoginUrl(m_pluginCode);
    YL_LOG(u"open browser login: %1"_s.arg(YLLog::redactedUrl(url)));
    YLCommonUtils::openUrlInBrowser(url);
}

void YLLoginViewModel::checkLoginState(Callback callback)
{
    // Captured when sending. The attempt number tested by the callers would come too late, because
    // the token is stored before their callback runs.
    const quint64 generation = m_checkGeneration;
    m_api.checkLoginState(
        m_pluginCode, this,
        [this, generation, callback](const QJsonValue& reply) {
            if (generation != m_checkGeneration)
                return;
            const std::optional<SignIn> signIn = YLLoginRules::signInFromReply(reply);
            if (!signIn) {
                callback(false);
                return;
            }
            completeSignIn(*signIn, generation, callback);
        },
        [this, generation, callback](const YLError& error) {
            if (generation != m_checkGeneration)
                return;
            // A failed request counts as not signed in yet, so automatic polling goes on after a
            // passing network error.
            YL_LOG(error.message);
            callback(false);
        });
}

void YLLoginViewModel::completeSignIn(const SignIn& signIn, quint64 generation, const Callback& callback)
{
    // Another approval while the token is being written: the first one completes the sign-in.
    if (m_storingSignIn) {
        callback(false);
        return;
    }
    // Becomes null if the view model is deleted while the store is waiting; no member may be
    // touched after that.
    QPointer<YLLoginViewModel> self(this);
    const std::optional<QString> previousToken = YLLoginCache::userToken();
    if (!self || generation != m_checkGeneration)
        return;
    m_storingSignIn = true;
    // The secure store may wait on the keyring, and the attempt can end meanwhile.
    YLLoginCache::setUserToken(signIn.token);
    if (!self || generation != m_checkGeneration) {
        // The attempt was cancelled during the write, so the earlier token is put back, or the new
        // one removed if there was none. The callback is not called, since whatever cancelled the
        // check has reset the attempt's marks.
        if (previousToken)
            YLLoginCache::setUserToken(*previousToken);
        else
            YLLoginCache::removeUserToken();
        if (self)
            m_storingSignIn = false;
        return;
    }
    m_storingSignIn = false;
    YLLoginCache::setUserInfo(signIn.user);
    // The server and the token change together, so the token never goes to another server.
    bool online = false;
    bool debug = false;
    YLRequestConfig config = storedRequestConfig(online, debug);
    config.token = signIn.token;
    m_request.updateConfig(config, online, debug);
    // Comes last because it leads to endAttempt, and views told of SignedIn must find the token,
    // user record and request settings in place.
    callback(true);
}

void YLLoginViewModel::cancelChecks()
{
    // Requests already sent are not aborted; their replies no longer match the number and are
    // dropped.
    ++m_checkGeneration;
}

void YLLoginViewModel::validDomain(const QString& domain, Callback callback)
{
    QString address = domain;
    if (address.endsWith(u'/'))
        address.chop(1);
    if (!YLLoginRules::isProbeableAddress(address)) {
        YL_LOG(u"server address refused: %1"_s.arg(YLLog::redactedUrl(address)));
        // Answered like a failed probe, after the caller has returned.
        QMetaObject::invokeMethod(
            this, [callback] { callback(false); }, Qt::QueuedConnection);
        return;
    }
    m_api.checkDomain(
        address, this,
        [address, callback](const QJsonValue&) {
            // Stored without the trailing slash, and before the callback, so that a dialog opened
            // by it already works with this address. The reply's content is not looked at: a reply
            // without an error counts as reachable.
            YLLoginCache::setUserDomain(address);
            callback(true);
        },
        [callback](const YLError&) { callback(false); });
}

void YLLoginViewModel::refreshRequest(YLRequest& request)
{
    const std::optional<QString> token = YLLoginCache::userToken();
    bool online = false;
    bool debug = false;
    YLRequestConfig config = storedRequestConfig(online, debug);
    // Taken from the store, unlike in completeSignIn, which uses the token of the reply it has
    // just received.
    config.token = token;
    request.updateConfig(config, online, debug);
}

QString YLLoginViewModel::getCurrentLang()
{
    // Anything other than stored English, including no stored language, shows as Chinese.
    return YLLoginCache::userLang() == I18N_LANG_EN_US ? EnglishChoice : ChineseChoice;
}

void YLLoginViewModel::changeLang(const QString& choice)
{
    QString lang;
    if (choice == ChineseChoice)
        lang = I18N_LANG_ZH_CN;
    else if (choice == EnglishChoice)
        lang = I18N_LANG_EN_US;
    else
        return;
    // Stored before the switch, so code that reacts to the change and reads the cache finds the
    // new language.
    YLLoginCache::setUserLang(lang);
    YLI18n::changeLanguage(lang);
}

void YLLoginViewModel::changeLoginType(const QString& loginType)
{
    YLLoginCache::setLoginType(loginType);
}

void YLLoginViewModel::userRegister()
{
    YLCommonUtils::openUrlInBrowser(storedUrl(u"signUpUrl"_s));
}

void YLLoginViewModel::loginHelp()
{
    // Uses the same key as openSupport, so both open the same page.
    YLCommonUtils::openUrlInBrowser(storedUrl(u"support"_s));
}

void YLLoginViewModel::loginTutorial()
{
    YLCommonUtils::openUrlInBrowser(storedUrl(u"AssetTutorials"_s));
}
