/*
 * Keeps the sign-in state in two places: settings for the flag, login type, domain, language and
 * user record, and the secure store for the token. A token is looked for in process memory, then
 * in the secure store, then in the old setting, from which it is moved when possible. The getters
 * for login type and language fall back to the plug-in's configuration and may store that
 * fallback, so a read can write. The text setters log and ignore an empty value.
 */
#include "Application/Login/Model/YLLoginCache.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLSecureStore.h"
#include "Application/Common/YLSettingValue.h"

#include <QJsonDocument>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

const YLSettingValue<bool> isLoginSetting(YLLoginCacheKeys::IsLogin);
const YLSettingValue<QString> loginTypeSetting(YLLoginCacheKeys::LoginType);
const YLSettingValue<QString> legacyTokenSetting(YLLoginCacheKeys::LegacyToken);
const YLSettingValue<QString> domainSetting(YLLoginCacheKeys::Domain);
const YLSettingValue<QString> langSetting(YLLoginCacheKeys::Lang);
const YLSettingValue<QString> userInfoSetting(YLLoginCacheKeys::UserInfo);

// The token when the secure store did not take it: kept for this process only, never on disk.
std::mutex s_sessionMutex;
std::optional<QString> s_sessionToken;

std::optional<QString> sessionToken()
{
    // The caller gets a copy made under the lock, so no reference to the shared value leaves this
    // function.
    std::lock_guard lock(s_sessionMutex);
    return s_sessionToken;
}

void setSessionToken(const std::optional<QString>& token)
{
    std::lock_guard lock(s_sessionMutex);
    s_sessionToken = token;
}

bool isLanguage(const QString& code)
{
    // The match is exact, so "en" or "en-US" does not count as a language here.
    return code == QLatin1String("zh-cn") || code == QLatin1String("zh-tw") || code == QLatin1String("en-us");
}

// The stored legacy token moves into the secure store; the suite key goes only once that worked.
std::optional<QString> migrateLegacyToken(bool secureStoreAnswered)
{
    const std::optional<QString> legacy = legacyTokenSetting.get();
    if (!legacy || legacy->isEmpty())
        return std::nullopt;
    // After a failed read no write is tried; the old token serves this call and stays where it is
    // for a later attempt.
    if (!secureStoreAnswered)
        return legacy;
    const auto written = YLSecureStore::shared()->write(YLLoginCache::tokenKey(), *legacy);
    if (!written) {
        YL_LOG(QStringLiteral("legacy user token not moved, it stays where it was: %1").arg(written.error().message));
        return legacy;
    }
    legacyTokenSetting.remove();
    return legacy;
}

} // namespace

QStringList YLLoginCache::keys()
{
    using namespace YLLoginCacheKeys;
    // clear() removes exactly these keys, so a new setting has to be added here to be cleared. The
    // token's own key is absent because it belongs to the secure store.
    return {QString::fromLatin1(IsLogin), QString::fromLatin1(LoginType), QString::fromLatin1(LegacyToken),
            QString::fromLatin1(Domain),  QString::fromLatin1(Lang),      QString::fromLatin1(UserInfo)};
}

QString YLLoginCache::tokenKey()
{
    return QStringLiteral("user_token");
}

bool YLLoginCache::isLogin()
{
    return isLoginSetting.get().value_or(false);
}

QString YLLoginCache::loginType()
{
    const std::optional<QString> stored = loginTypeSetting.get();
    if (stored && (*stored == LOGIN_TYPE_ONLINE || *stored == LOGIN_TYPE_PD))
        return *stored;
    const QString fallback = YLPluginConfigs::isPd() ? LOGIN_TYPE_PD : LOGIN_TYPE_ONLINE;
    if (loginTypeSetting.isStored()) {
        // A value that is neither type reads as unset; it is left for a person to look at.
        YL_LOG(QStringLiteral("stored login type is not \"online\" or \"pd\"; using \"%1\"").arg(fallback));
        return fallback;
    }
    // Nothing was stored, so the fallback is written down and later calls keep this type even if
    // the configuration changes.
    setLoginType(fallback);
    return fallback;
}

std::optional<QString> YLLoginCache::userToken()
{
    // Memory comes first because it is filled only when the secure store refused a token; the
    // store may then still hold an older one.
    if (const auto session = sessionToken())
        return session;
    const auto secure = YLSecureStore::shared()->read(tokenKey());
    // Three outcomes are told apart: a failed read, a read that found no token, and a token. The
    // first two go on to the legacy token, and the flag passed there says whether the store
    // answered.
    if (!secure)
        YL_LOG(QStringLiteral("cannot read the user token: %1").arg(secure.error().message));
    else if (*secure && !(*secure)->isEmpty())
        return **secure;
    return migrateLegacyToken(bool(secure));
}

std::optional<QString> YLLoginCache::userDomain()
{
    return domainSetting.get();
}

std::optional<QString> YLLoginCache::userLang()
{
    const std::optional<QString> stored = langSetting.get();
    if (stored && isLanguage(*stored))
        return stored;
    std::optional<QString> fallback = YLPluginConfigs::language();
    if (fallback && !isLanguage(*fallback)) {
        YL_LOG(QStringLiteral("settings language \"%1\" is not a known language; read as unset").arg(*fallback));
        fallback.reset();
    }
    // An unknown stored value is left in place and only bypassed; just a missing one is filled in
    // below.
    if (langSetting.isStored()) {
        YL_LOG(QStringLiteral("stored language is not a known language; using the settings' language"));
        return fallback;
    }
    // Without a fallback this passes an empty string, which setUserLang ignores, so the setting
    // stays unset and the next call looks again.
    setUserLang(fallback.value_or(QString()));
    return fallback;
}

std::optional<QJsonObject> YLLoginCache::userInfo()
{
    const std::optional<QString> stored = userInfoSetting.get();
    if (!stored)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    // Text that cannot be parsed gives a null document, so this one test covers broken JSON as
    // well as valid JSON that is an array.
    if (!document.isObject()) {
        YL_LOG(QStringLiteral("get user info NSJSONSerialization error!"));
        return std::nullopt;
    }
    return document.object();
}

void YLLoginCache::updateLoginState(bool isLogin)
{
    isLoginSetting.set(isLogin);
}

void YLLoginCache::signOut(YLRequest& request)
{
    // The flag drops first, so code that reacts to the end of the session already reads isLogin()
    // as false.
    updateLoginState(false);
    // Signing out, from any window, stops every run that holds the session.
    request.endSession();
}

void YLLoginCache::setLoginType(const QString& loginType)
{
    // Only an empty value is refused here. Another unknown type would be stored, and loginType()
    // would then bypass it.
    if (loginType.isEmpty()) {
        YL_LOG(QStringLiteral("login type cache not empty!"));
        return;
    }
    loginTypeSetting.set(loginType);
}

void YLLoginCache::setUserToken(const QString& token)
{
    if (token.isEmpty()) {
        YL_LOG(QStringLiteral("user token cache not empty!"));
        return;
    }
    const auto written = YLSecureStore::shared()->write(tokenKey(), token);
    if (!written) {
        YL_LOG(QStringLiteral("secure store refused the user token; it is kept in memory for this session only: %1")
                   .arg(written.error().message));
        // userToken() reads memory first, so this token wins over whatever the secure store still
        // holds.
        setSessionToken(token);
        return;
    }
    // Needed after a successful write: a token kept from an earlier refusal would otherwise hide
    // the new one.
    setSessionToken(std::nullopt);
    // An older token left in the suite in clear is no longer needed.
    if (legacyTokenSetting.isStored())
        legacyTokenSetting.remove();
}

void YLLoginCache::setUserDomain(const QString& domain)
{
    if (domain.isEmpty()) {
        YL_LOG(QStringLiteral("user domain cache not empty!"));
        return;
    }
    domainSetting.set(domain);
}

void YLLoginCache::setUserLang(const QString& lang)
{
    if (lang.isEmpty()) {
        YL_LOG(QStringLiteral("user lang cache not empty!"));
        return;
    }
    langSetting.set(lang);
}

void YLLoginCache::setUserInfo(const std::optional<QJsonObject>& userInfo)
{
    if (!userInfo) {
        YL_LOG(QStringLiteral("user info cache not empty!"));
        return;
    }
    // Stored as JSON text, which userInfo() parses back into an object.
    userInfoSetting.set(QString::fromUtf8(QJsonDocument(*userInfo).toJson(QJsonDocument::Indented)));
}

void YLLoginCache::updateDefaultTeam(const QString& teamID)
{
    // Reads the whole record, changes one field and writes it back, so the other fields survive.
    // With no readable record it starts from an empty object, and the result holds this field
    // alone.
    QJsonObject record = userInfo().value_or(QJsonObject());
    record.insert(QStringLiteral("defaultQiroTeamID"), teamID);
    setUserInfo(record);
}

void YLLoginCache::removeUserToken()
{
    // Memory is emptied first, so that copy is gone even when the secure store reports an error.
    setSessionToken(std::nullopt);
    const auto removed = YLSecureStore::shared()->remove(tokenKey());
    if (!removed)
        YL_LOG(u"cannot remove the user token from the secure store: %1"_s.arg(removed.error().message));
}

void YLLoginCache::clear()
{
    for (const QString& key : keys())
        YLUserDefaults::remove(key);
    // The loop above covers the settings, the old token among them; the token in memory and the
    // one in the secure store each need their own step.
    setSessionToken(std::nullopt);
    const auto removed = YLSecureStore::shared()->remove(tokenKey());
    if (!removed)
        YL_LOG(QStringLiteral("cannot remove the user token from the secure store: %1").arg(removed.error().message));
}
