#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class YLRequest;

inline const QString LOGIN_TYPE_ONLINE = QStringLiteral("online");
inline const QString LOGIN_TYPE_PD = QStringLiteral("pd");

// Keys of the sign-in state in the settings suite, in the order `clear` removes them.
namespace YLLoginCacheKeys {
inline constexpr char IsLogin[] = "user_is_login";
inline constexpr char LoginType[] = "user_login_type";
// Only read: a token stored here by an earlier version is moved into the secure store.
inline constexpr char LegacyToken[] = "user_token";
inline constexpr char Domain[] = "user_domain";
inline constexpr char Lang[] = "user_lang";
inline constexpr char UserInfo[] = "user_info";
} // namespace YLLoginCacheKeys

// The stored sign-in state: the settings suite for the flags and texts, the secure store for the
// token. No state of its own; every operation reads or writes one entry afresh. Refused writes
// are logged and leave the stored value as it was.
class YLLoginCache
{
public:
    static QStringList keys();
    // The secure store entry that holds the token.
    static QString tokenKey();

    static bool isLogin();
    // "online" or "pd"; when unset, the build's default ("pd" for a private-deployment build),
    // which is stored.
    static QString loginType();
    static std::optional<QString> userToken();
    static std::optional<QString> userDomain();
    // "zh-cn", "zh-tw" or "en-us"; when unset, the settings file's language, which is stored.
    static std::optional<QString> userLang();
    static std::optional<QJsonObject> userInfo();

    // Sets the signed-in flag only; a sign-out goes through signOut, which also ends the session.
    static void updateLoginState(bool isLogin);
    // Clears the flag and ends the session of the request layer that signed in, which stops every run
    // that holds it.
    static void signOut(YLRequest& request);
    static void setLoginType(const QString& loginType);
    static void setUserToken(const QString& token);
    // Removes the token from the secure store and the session.
    static void removeUserToken();
    static void setUserDomain(const QString& domain);
    static void setUserLang(const QString& lang);
    static void setUserInfo(const std::optional<QJsonObject>& userInfo);
    // Writes a newly chosen team into the stored record's "defaultQiroTeamID", keeping its other keys.
    static void updateDefaultTeam(const QString& teamID);

    // Removes the sign-in state from the suite and the token from the secure store; the caller ends
    // the session of its request layer.
    static void clear();
};
