/*
 * Builds the table of service and web addresses that the plug-in opens, and picks the service
 * address for start-up. getURLs chooses among three sources: a private deployment, a debug build's
 * test servers, or the public service in its international or Chinese variant. The builders for
 * these fill in the service and sign-in entries themselves, then share addWebSitePages and
 * addHelpPages for the rest, so the tables carry the same keys. startUpDomain makes a separate
 * choice that yields one address, or nothing.
 */
#include "Application/Common/YLURLConfig.h"

#include "Application/Common/YLPluginConfigs.h"
#include "YLCore/YLI18n.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The public service's addresses in one variant (scheme and host, no trailing slash).
struct PublicSite
{
    QString api;
    QString web;
    QString app;
    QString user;
    QString help;
};

const PublicSite& internationalSite()
{
    static const PublicSite site{QStringLiteral("https://api.yalvo.com"), QStringLiteral("https://www.yalvo.com"),
                                 QStringLiteral("https://app.yalvo.com"), QStringLiteral("https://account.yalvo.com"),
                                 QStringLiteral("https://help.yalvo.com")};
    return site;
}

const PublicSite& chineseSite()
{
    static const PublicSite site{QStringLiteral("https://api.yalvo.cn"), QStringLiteral("https://www.yalvo.cn"),
                                 QStringLiteral("https://app.yalvo.cn"), QStringLiteral("https://account.yalvo.cn"),
                                 QStringLiteral("https://help.yalvo.cn")};
    return site;
}

QString signUp(const QString& userSite, const QString& webApp)
{
    // One arg() call fills both places in a single pass, so a "%2" inside the first address would
    // not be taken for a place marker.
    return QStringLiteral("%1/signup?next=%2/app?hmsr=qiro-sketch").arg(userSite, webApp);
}

// The pages that live on the public web site: the international texts or the Chinese ones.
void addWebSitePages(YLURLSet& urls, bool international)
{
    // The web root depends on the language flag alone, so a private deployment or debug table also
    // points at the public site for these pages.
    const QString web = international ? internationalSite().web : chineseSite().web;
    urls.insert(QStringLiteral("homeDomain"), web);
    urls.insert(QStringLiteral("buyUrl"), web + QStringLiteral("/buy/order"));
    urls.insert(QStringLiteral("priceUrl"),
                web + (international ? QStringLiteral("/buy/yalvo-cloud") : QStringLiteral("/buy/qiro")));
    urls.insert(QStringLiteral("support"), web + QStringLiteral("/support"));
    // These paths already hold percent escapes. They are joined with +, because arg() would read a
    // piece such as %20 as a place marker.
    urls.insert(QStringLiteral("feedback"),
                web + (international ? QStringLiteral("/community/Yalvo%20Cloud/all")
                                     : QStringLiteral("/community/%E9%9B%85%E6%B2%83%E5%8D%8F%E4%BD%9C/all")));
}

// The help pages: each key's page path under a help root ("/p/250" on the international site).
void addHelpPages(YLURLSet& urls, const QString& root, bool international)
{
    // Picks one of two page paths and appends it to the root. The two help sites number pages and
    // sections differently: deviceHelper is section 7 of page 250 on one and section 8 of page 232
    // on the other, so root and flag must belong to the same site.
    const auto page = [&](const char* intl, const char* chinese) {
        return root + QString::fromLatin1(international ? intl : chinese);
    };
    urls.insert(QStringLiteral("designTutorials"), page("/p/250", "/p/232"));
    urls.insert(QStringLiteral("deviceHelper"), page("/p/250#7", "/p/232#8"));
    urls.insert(QStringLiteral("identifyByNameHelper"), page("/p/250#15", "/p/232#16"));
    urls.insert(QStringLiteral("settingHelper"), page("/p/250", "/p/232"));
    urls.insert(QStringLiteral("LibraryTutorials"), page("/p/507#import_libraries", "/p/205"));
    urls.insert(QStringLiteral("AssetTutorials"), page("/p/507", "/p/205"));
    urls.insert(QStringLiteral("lintTutorial"), page("/p/250", "/p/636"));
}

YLURLSet publicURLs(bool international)
{
    const PublicSite& site = international ? internationalSite() : chineseSite();
    YLURLSet urls;
    urls.insert(QStringLiteral("prefix"), site.api);
    urls.insert(QStringLiteral("homepage"), site.app);
    urls.insert(QStringLiteral("signInUrl"), site.user + QStringLiteral("/plugin-signin"));
    urls.insert(QStringLiteral("signUpUrl"), signUp(site.user, site.app));
    addWebSitePages(urls, international);
    addHelpPages(urls, site.help, international);
    return urls;
}

YLURLSet privateDeploymentURLs(const QString& domain, bool english)
{
    // One server plays the API, web app and sign-in roles here. The paths appended to domain start
    // with a slash, so domain is expected to end without one.
    YLURLSet urls;
    urls.insert(QStringLiteral("prefix"), domain);
    urls.insert(QStringLiteral("homepage"), domain);
    urls.insert(QStringLiteral("signInUrl"), domain + QStringLiteral("/plugin-signin"));
    urls.insert(QStringLiteral("signUpUrl"), signUp(domain, domain));
    addWebSitePages(urls, english);
    // The English form points at the public help site; the Chinese form at the deployment's own.
    addHelpPages(urls, english ? internationalSite().help : domain + QStringLiteral("/help"), english);
    return urls;
}

QString nonEmptyOr(const std::optional<QString>& value, const QString& fallback)
{
    // An empty setting counts as absent, so a key left blank in the configuration falls back too.
    return value && !value->isEmpty() ? *value : fallback;
}

YLURLSet debugURLs()
{
    const auto configs = YLPluginConfigs::getConfigs();
    const QString api =
        nonEmptyOr(YLPluginConfigs::textValue(configs, QStringLiteral("testApi")), YLURLConfig::builtInTestApi());
    // This must follow the API address, which is its fallback: with testHome unset, the home page
    // uses testApi, or the built-in test address if that is unset as well.
    const QString home = nonEmptyOr(YLPluginConfigs::textValue(configs, QStringLiteral("testHome")), api);
    const QString sign =
        nonEmptyOr(YLPluginConfigs::textValue(configs, QStringLiteral("testSign")), YLURLConfig::builtInTestSign());
    YLURLSet urls;
    urls.insert(QStringLiteral("prefix"), api);
    urls.insert(QStringLiteral("homepage"), home);
    urls.insert(QStringLiteral("signInUrl"), sign + QStringLiteral("/plugin-signin"));
    urls.insert(QStringLiteral("signUpUrl"), signUp(sign, home));
    // Debug tables take the Chinese web and help pages whatever language was asked for.
    addWebSitePages(urls, false);
    addHelpPages(urls, chineseSite().help, false);
    return urls;
}

} // namespace

YLURLSet YLURLConfig::getURLs(const QString& language, const std::optional<QString>& domain, bool isPd)
{
    // The comparison is exact and case-sensitive, so "en" or "en-US" selects the Chinese texts.
    const bool english = language == QLatin1String("en-us");
    // This test comes before the debug one, so a private deployment keeps its own server in a
    // debug build. The flag without a domain falls through to the choices below.
    if (isPd && domain)
        return privateDeploymentURLs(*domain, english);
    if (YLPluginConfigs::isDebug())
        return debugURLs();
    return english ? internationalURLs() : chineseURLs();
}

YLURLSet YLURLConfig::internationalURLs()
{
    // Built once on first use; callers get a copy, so changing it does not touch the shared table.
    static const YLURLSet urls = publicURLs(true);
    return urls;
}

YLURLSet YLURLConfig::chineseURLs()
{
    static const YLURLSet urls = publicURLs(false);
    return urls;
}

QStringList YLURLConfig::keys()
{
    // Must be kept in step with the insert calls above: a key added to the builders does not
    // appear here by itself.
    return {
        QStringLiteral("prefix"),          QStringLiteral("homeDomain"),       QStringLiteral("homepage"),
        QStringLiteral("signInUrl"),       QStringLiteral("signUpUrl"),        QStringLiteral("buyUrl"),
        QStringLiteral("priceUrl"),        QStringLiteral("support"),          QStringLiteral("feedback"),
        QStringLiteral("designTutorials"), QStringLiteral("deviceHelper"),     QStringLiteral("identifyByNameHelper"),
        QStringLiteral("settingHelper"),   QStringLiteral("LibraryTutorials"), QStringLiteral("AssetTutorials"),
        QStringLiteral("lintTutorial")};
}

QString YLURLConfig::builtInTestApi()
{
    return QStringLiteral("https://api-test.yalvo.cn");
}

QString YLURLConfig::builtInTestSign()
{
    return QStringLiteral("https://account-test.yalvo.cn");
}

std::optional<QString> YLURLConfig::startUpDomain(bool isDebug, const std::optional<QString>& testApi, bool isOnline,
                                                  const std::optional<QString>& userLang,
                                                  const std::optional<QString>& userDomain)
{
    // An absent test address is returned as absent; the built-in one that debugURLs falls back to
    // is not used here.
    if (isDebug)
        return testApi;
    if (isOnline) {
        // An absent language equals none of these constants and ends at the nullopt below. Unlike
        // getURLs, which treats unknown languages as Chinese, this leaves the address undecided,
        // and applying an absent domain keeps the request layer's earlier one.
        if (userLang == I18N_LANG_ZH_CN || userLang == I18N_LANG_ZH_TW)
            return chineseURLs().value(u"prefix"_s);
        if (userLang == I18N_LANG_EN_US)
            return internationalURLs().value(u"prefix"_s);
        return std::nullopt;
    }
    // Neither debug nor online: the stored server address is passed on as it is, absent or empty
    // included.
    return userDomain;
}
