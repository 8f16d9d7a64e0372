#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The sign-in's rules that depend on nothing but their arguments: the browser sign-in address, what
// a poll reply means, and which server addresses may be probed or need the plain-http warning.
namespace YLLoginRules {

// What a successful poll carries.
struct SignIn
{
    QString token;
    QJsonObject user;
};

// The browser sign-in page for a code: the private deployment's "/signin" with the code as a query
// value, or the online sign-in page with the code as its last path segment; empty for another type.
QString browserLoginUrl(const QString& loginType, const QString& pdDomain, const QString& onlineSignInUrl,
                        const QString& pluginCode);
// The token and user record of a poll reply, when it says a user has signed in.
std::optional<SignIn> signInFromReply(const QJsonValue& reply);
// An address the probe may be sent to: http or https with a host and no user info.
bool isProbeableAddress(const QString& address);
// Whether an address is plain http to a host name rather than a numeric address.
bool isHttpDomainAddress(const QString& address);
// The message key for a typed server address, or empty when it may be probed.
QString addressErrorKey(const QString& address);

} // namespace YLLoginRules
