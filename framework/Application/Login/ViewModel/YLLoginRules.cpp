/*
 * Builds the browser address and judges replies and typed addresses without keeping any state. The
 * address checks differ in depth: addressErrorKey looks at the prefix as the user types,
 * isHttpDomainAddress can stop a submit, and isProbeableAddress parses the whole address just
 * before a probe.
 */
#include "Application/Login/ViewModel/YLLoginRules.h"

#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Login/Model/YLLoginCache.h"

#include <QHostAddress>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace YLLoginRules {

QString browserLoginUrl(const QString& loginType, const QString& pdDomain, const QString& onlineSignInUrl,
                        const QString& pluginCode)
{
    if (loginType == LOGIN_TYPE_PD) {
        // Joined as plain text, so the domain must not end in a slash; validDomain removes one
        // before storing it. The code abc gives the query next=sketch&plugCode=abc.
        QUrl url(pdDomain + u"/signin"_s);
        QUrlQuery query;
        query.addQueryItem(u"next"_s, u"sketch"_s);
        query.addQueryItem(u"plugCode"_s, pluginCode);
        url.setQuery(query);
        return url.toString(QUrl::FullyEncoded);
    }
    if (loginType == LOGIN_TYPE_ONLINE)
        return onlineSignInUrl + u'/' + pluginCode;
    return QString();
}

std::optional<SignIn> signInFromReply(const QJsonValue& reply)
{
    // Only an explicit success with a token and a user record signs in; an empty or partial reply does not.
    if (!reply.isObject())
        return std::nullopt;
    const YLReplyEnvelope envelope(reply);
    if (!envelope.isSuccess())
        return std::nullopt;
    const QJsonObject payload = envelope.payloadObject();
    const QJsonValue token = payload.value(u"token"_s);
    const QJsonValue user = payload.value(u"user"_s);
    // A token sent as a number is refused too, since toString would turn it into an empty string.
    if (!token.isString() || token.toString().isEmpty() || !user.isObject())
        return std::nullopt;
    return SignIn{token.toString(), user.toObject()};
}

bool isProbeableAddress(const QString& address)
{
    // Strict parsing rejects malformed text that QUrl's default mode would try to repair.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    return url.scheme() == u"http"_s || url.scheme() == u"https"_s;
}

bool isHttpDomainAddress(const QString& address)
{
    if (!address.startsWith(u"http://"_s))
        return false;
    // A numeric host is allowed over plain http; a name, or anything that does not parse, is not.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return true;
    // setAddress parses the text without a name lookup: a numeric host gives false here, while a
    // name such as localhost gives true.
    QHostAddress host;
    return !host.setAddress(url.host());
}

QString addressErrorKey(const QString& address)
{
    // Tested first, since an empty address would otherwise get the message about the missing
    // scheme. An address that is nothing but a scheme passes this function and is refused later by
    // isProbeableAddress for want of a host.
    if (address.isEmpty())
        return u"login_view_pd_input_url_empty"_s;
    if (!address.startsWith(u"http://"_s) && !address.startsWith(u"https://"_s))
        return u"login_view_pd_input_url_http"_s;
    return QString();
}

} // namespace YLLoginRules
