/*
 * Builds the sign-in addresses and sends the two GET requests through the caller's request layer.
 * The poll's address is worked out anew on each call, so a changed login type, language or domain
 * takes effect at the next poll.
 */
#include "Application/Login/Model/YLLoginApi.h"

#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/YLTimings.h"

using namespace Qt::Literals::StringLiterals;

QString YLLoginApi::apiPathPrefix()
{
    if (YLPluginConfigs::isDebug())
        return u"/api/v1"_s;
    return YLLoginCache::loginType() == LOGIN_TYPE_ONLINE ? u"/v1"_s : u"/apiforapp/v1"_s;
}

QString YLLoginApi::checkLoginStateUrl()
{
    const QString loginType = YLLoginCache::loginType();
    const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                               loginType == LOGIN_TYPE_PD);
    return urls.value(u"prefix"_s) + apiPathPrefix() + u"/user/checkPluginLogin"_s;
}

QString YLLoginApi::checkDomainUrl(const QString& domain)
{
    // The path is fixed and does not follow the cached login type, because the server under test
    // is the argument and not the stored domain.
    return domain + u"/apiforapp/v1/utils/foo"_s;
}

void YLLoginApi::checkLoginState(const QString& pluginCode, QObject* context, YLRequest::Success success,
                                 YLRequest::Failure failure)
{
    // Both calls take the login's own transfer timeout from the current timings.
    m_request->get(checkLoginStateUrl(), {{u"pluginCode"_s, pluginCode}}, {}, context, std::move(success),
                   std::move(failure), YLTimings::current().loginTransferTimeout);
}

void YLLoginApi::checkDomain(const QString& domain, QObject* context, YLRequest::Success success,
                             YLRequest::Failure failure)
{
    m_request->get(checkDomainUrl(domain), {}, {}, context, std::move(success), std::move(failure),
                   YLTimings::current().loginTransferTimeout);
}
