/*
 * Each call reads the URL set anew from the stored login, so a changed language, domain or login
 * type counts from the next page opened.
 */
#include "Application/Design/ViewModel/YLDesignSimpleViewModel.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Design/Model/YLDesignTeamInfo.h"
#include "Application/Login/Model/YLLoginCache.h"

#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

YLURLSet storedURLs()
{
    return YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                YLLoginCache::loginType() == LOGIN_TYPE_PD);
}

} // namespace

void YLDesignSimpleViewModel::viewDetailByNoTeam()
{
    YLCommonUtils::openUrlInBrowser(storedURLs().value(u"homepage"_s));
}

void YLDesignSimpleViewModel::upgradeTeam(int state, const YLDesignTeamInfo& teamInfo)
{
    YLCommonUtils::openUrlInBrowser(
        purchaseURL(storedURLs().value(u"homeDomain"_s), state, teamInfo).toString(QUrl::FullyEncoded));
}

void YLDesignSimpleViewModel::openPricePage()
{
    YLCommonUtils::openUrlInBrowser(storedURLs().value(u"priceUrl"_s));
}

QUrl YLDesignSimpleViewModel::purchaseURL(const QString& homeDomain, int state, const YLDesignTeamInfo& teamInfo)
{
    // Plan and team come from the service: each is one query value, whatever characters it holds.
    QUrl url(homeDomain + u"/buy/order"_s);
    QUrlQuery query;
    // Percent-encoding comes before the value enters the query, so a "&" or "=" inside it cannot
    // end the value early: "a&b" goes in as "a%26b". For state 1 the team's own version is not
    // looked at; the id below is encoded in the same way.
    query.addQueryItem(u"license"_s,
                       QString::fromLatin1(QUrl::toPercentEncoding(state == 1 ? u"ent"_s : teamInfo.license.version)));
    query.addQueryItem(u"payment"_s, u"annual"_s);
    query.addQueryItem(u"teamID"_s, QString::fromLatin1(QUrl::toPercentEncoding(teamInfo.id)));
    url.setQuery(query);
    return url;
}
