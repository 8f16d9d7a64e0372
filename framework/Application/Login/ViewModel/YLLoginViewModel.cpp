#include "Application/Login/ViewModel/YLLoginViewModel.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLRequestConfig.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/YLI18n.h"

#include <QHostAddress>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ChineseChoice = u"中文"_s;
const QString EnglishChoice = u"English"_s;

bool isOnline()
{
    return YLLoginCache::loginType() == LOGIN_TYPE_ONLINE;
}

} // namespace

YLLoginViewModel::YLLoginViewModel(QObject* parent) : QObject(parent) {}

YLLoginViewModel::~YLLoginViewModel() = default;

QString YLLoginViewModel::storedUrl(const QString& key)
{
    const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                               YLLoginCache::loginType() == LOGIN_TYPE_PD);
    return urls.value(key);
}

QString YLLoginViewModel::browserLoginUrl(const QString& pluginCode)
{
    const QString loginType = YLLoginCache::loginType();
    if (loginType == LOGIN_TYPE_PD) {
        QUrl url(YLLoginCache::userDomain().value_or(QString()) + u"/signin"_s);
        QUrlQuery query;
        query.addQueryItem(u"next"_s, u"sketch"_s);
        query.addQueryItem(u"plugCode"_s, pluginCode);
        url.setQuery(query);
        return url.toString(QUrl::FullyEncoded);
    }
    if (loginType == LOGIN_TYPE_ONLINE) {
        const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), std::nullopt, false);
        return urls.value(u"signInUrl"_s) + u'/' + pluginCode;
    }
    return QString();
}

void YLLoginViewModel::openBrwoserLogin()
{
    m_pluginCode = YLCommonUtils::generateUUID();
    const QString url = browserLoginUrl(m_pluginCode);
    YL_LOG(u"open browser login: %1"_s.arg(YLLog::redactedUrl(url)));
    YLCommonUtils::openUrlInBrowser(url);
}

std::optional<YLLoginViewModel::SignIn> YLLoginViewModel::signInFromReply(const QJsonValue& reply)
{
    // Only an explicit success with a token and a user record signs in; an empty or partial reply does not.
    if (!reply.isObject())
        return std::nullopt;
    const QJsonObject envelope = reply.toObject();
    const QJsonValue code = envelope.value(u"code"_s);
    if (!code.isDouble() || code.toDouble() != 0)
        return std::nullopt;
    const QJsonObject payload = envelope.value(u"payload"_s).toObject();
    const QJsonValue token = payload.value(u"token"_s);
    const QJsonValue user = payload.value(u"user"_s);
    if (!token.isString() || token.toString().isEmpty() || !user.isObject())
        return std::nullopt;
    return SignIn{token.toString(), user.toObject()};
}

void YLLoginViewModel::checkLoginState(Callback callback)
{
    const quint64 generation = m_checkGeneration;
    m_api.checkLoginState(
        m_pluginCode, this,
        [this, generation, callback](const QJsonValue& reply) {
            if (generation != m_checkGeneration)
                return;
            const std::optional<SignIn> signIn = signInFromReply(reply);
            if (!signIn) {
                callback(false);
                return;
            }
            completeSignIn(*signIn, callback);
        },
        [this, generation, callback, code = m_pluginCode](const YLError& error) {
            if (generation != m_checkGeneration)
                return;
            // The description may quote the address, which holds the code.
            QString description = error.message;
            if (!code.isEmpty())
                description.replace(code, u"***"_s);
            YL_LOG(description);
            callback(false);
        });
}

void YLLoginViewModel::completeSignIn(const SignIn& signIn, const Callback& callback)
{
    const quint64 generation = m_checkGeneration;
    QPointer<YLLoginViewModel> self(this);
    YLLoginCache::setUserToken(signIn.token);
    YLRequestConfig config;
    config.token = signIn.token;
    YLRequest::instance().updateConfig(config, isOnline(), YLPluginConfigs::isDebug());
    YLLoginCache::setUserInfo(signIn.user);
    // The secure store may wait on the keyring; the attempt can have ended meanwhile.
    if (!self || generation != m_checkGeneration)
        return;
    callback(true);
}

void YLLoginViewModel::cancelChecks()
{
    ++m_checkGeneration;
}

bool YLLoginViewModel::isProbeableAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    return url.scheme() == u"http"_s || url.scheme() == u"https"_s;
}

void YLLoginViewModel::validDomain(const QString& domain, Callback callback)
{
    QString address = domain;
    if (address.endsWith(u'/'))
        address.chop(1);
    if (!isProbeableAddress(address)) {
        YL_LOG(u"server address refused: %1"_s.arg(YLLog::redactedUrl(address)));
        // Answered like a failed probe, after the caller has returned.
        QMetaObject::invokeMethod(
            this, [callback] { callback(false); }, Qt::QueuedConnection);
        return;
    }
    m_api.checkDomain(
        address, this,
        [address, callback](const QJsonValue&) {
            YLLoginCache::setUserDomain(address);
            callback(true);
        },
        [callback](const YLError&) { callback(false); });
}

bool YLLoginViewModel::isHttpDomainAddress(const QString& address)
{
    if (!address.startsWith(u"http://"_s))
        return false;
    // A numeric host is allowed over plain http; a name, or anything that does not parse, is not.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return true;
    QHostAddress host;
    return !host.setAddress(url.host());
}

void YLLoginViewModel::refreshRequest()
{
    YLRequestConfig config;
    // Fields left unset keep the request layer's current values.
    config.version = YLPluginConfigs::pluginVersion();
    config.platform = YLPluginConfigs::platform();
    config.token = YLLoginCache::userToken();
    config.baseUrl = QString();
    const bool debug = YLPluginConfigs::isDebug();
    const QString loginType = YLLoginCache::loginType();
    // The same address as start-up chooses.
    const bool online = loginType == LOGIN_TYPE_ONLINE;
    config.domain = YLURLConfig::startUpDomain(debug, YLPluginConfigs::testApi(), online, YLLoginCache::userLang(),
                                               YLLoginCache::userDomain());
    YLRequest::instance().updateConfig(config, online, debug);
}

QString YLLoginViewModel::getCurrentLang()
{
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
    YLCommonUtils::openUrlInBrowser(storedUrl(u"support"_s));
}

void YLLoginViewModel::loginTutorial()
{
    YLCommonUtils::openUrlInBrowser(storedUrl(u"AssetTutorials"_s));
}
