/*
 * Checks which set of addresses YLURLConfig returns for a language, a private address, a private
 * flag and the debug settings, and which service address it picks at start-up. Two functions spell
 * out the public sets, and the others derive the private and debug sets by replacing entries. The
 * table pairs inputs with such a set. Debug settings reach getURLs through the written
 * configuration, so each case writes it first; startUpDomain takes everything as arguments.
 */
#include "Application/Common/YLURLConfig.h"

#include "framework/YLTestResources.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Has no slash at the end, because the builders append paths such as "/plugin-signin" directly.
const QString D = QStringLiteral("https://pd.example.org");

// The expected sets, written out in full so that a slip in any one entry shows.
YLURLSet international()
{
    // The keys matter as much as the values, since the test compares the key lists too. A new
    // address needs an entry both here and in chinese().
    return {
        {"prefix", "https://api.yalvo.com"},
        {"homeDomain", "https://www.yalvo.com"},
        {"homepage", "https://app.yalvo.com"},
        {"signInUrl", "https://account.yalvo.com/plugin-signin"},
        {"signUpUrl", "https://account.yalvo.com/signup?next=https://app.yalvo.com/app?hmsr=qiro-sketch"},
        {"buyUrl", "https://www.yalvo.com/buy/order"},
        {"priceUrl", "https://www.yalvo.com/buy/yalvo-cloud"},
        {"support", "https://www.yalvo.com/support"},
        {"feedback", "https://www.yalvo.com/community/Yalvo%20Cloud/all"},
        {"designTutorials", "https://help.yalvo.com/p/250"},
        {"deviceHelper", "https://help.yalvo.com/p/250#7"},
        {"identifyByNameHelper", "https://help.yalvo.com/p/250#15"},
        {"settingHelper", "https://help.yalvo.com/p/250"},
        {"LibraryTutorials", "https://help.yalvo.com/p/507#import_libraries"},
        {"AssetTutorials", "https://help.yalvo.com/p/507"},
        {"lintTutorial", "https://help.yalvo.com/p/250"},
    };
}

// Also the base of the private Chinese and the debug sets, so a change here reaches those
// expectations too. Help pages have their own numbers and anchors, for example 232#8 where the
// international set has 250#7, so neither set can be made from the other by swapping the host.
YLURLSet chinese()
{
    return {
        {"prefix", "https://api.yalvo.cn"},
        {"homeDomain", "https://www.yalvo.cn"},
        {"homepage", "https://app.yalvo.cn"},
        {"signInUrl", "https://account.yalvo.cn/plugin-signin"},
        {"signUpUrl", "https://account.yalvo.cn/signup?next=https://app.yalvo.cn/app?hmsr=qiro-sketch"},
        {"buyUrl", "https://www.yalvo.cn/buy/order"},
        {"priceUrl", "https://www.yalvo.cn/buy/qiro"},
        {"support", "https://www.yalvo.cn/support"},
        {"feedback", "https://www.yalvo.cn/community/%E9%9B%85%E6%B2%83%E5%8D%8F%E4%BD%9C/all"},
        {"designTutorials", "https://help.yalvo.cn/p/232"},
        {"deviceHelper", "https://help.yalvo.cn/p/232#8"},
        {"identifyByNameHelper", "https://help.yalvo.cn/p/232#16"},
        {"settingHelper", "https://help.yalvo.cn/p/232"},
        {"LibraryTutorials", "https://help.yalvo.cn/p/205"},
        {"AssetTutorials", "https://help.yalvo.cn/p/205"},
        {"lintTutorial", "https://help.yalvo.cn/p/636"},
    };
}

// The deployment serves the API, the web app and the sign-in pages; the English form keeps the
// public international pages, the Chinese form serves its own help pages.
YLURLSet privateEnglish(const QString& d)
{
    // Only the four entries below move to the deployment; buying, support and help keep their
    // public addresses.
    YLURLSet urls = international();
    urls["prefix"] = d;
    urls["homepage"] = d;
    urls["signInUrl"] = d + "/plugin-signin";
    // The address occurs twice: once for the sign-up page and once for the app to which the user
    // goes on afterwards.
    urls["signUpUrl"] = d + "/signup?next=" + d + "/app?hmsr=qiro-sketch";
    return urls;
}

YLURLSet privateChinese(const QString& d)
{
    YLURLSet urls = chinese();
    urls["prefix"] = d;
    urls["homepage"] = d;
    urls["signInUrl"] = d + "/plugin-signin";
    urls["signUpUrl"] = d + "/signup?next=" + d + "/app?hmsr=qiro-sketch";
    // The deployment serves help below "/help", so the public path "/p/232" becomes "/help/p/232"
    // while page numbers and anchors stay the same. The home domain, buying, price, support and
    // feedback entries remain public.
    urls["designTutorials"] = d + "/help/p/232";
    urls["deviceHelper"] = d + "/help/p/232#8";
    urls["identifyByNameHelper"] = d + "/help/p/232#16";
    urls["settingHelper"] = d + "/help/p/232";
    urls["LibraryTutorials"] = d + "/help/p/205";
    urls["AssetTutorials"] = d + "/help/p/205";
    urls["lintTutorial"] = d + "/help/p/636";
    return urls;
}

// Takes separate addresses for the API, the web app and the sign-in pages, because each can be
// configured on its own.
YLURLSet debug(const QString& api, const QString& home, const QString& sign)
{
    // The Chinese set is the base whatever the language, so an English debug build is also
    // expected to have the Chinese help pages.
    YLURLSet urls = chinese();
    urls["prefix"] = api;
    urls["homepage"] = home;
    urls["signInUrl"] = sign + "/plugin-signin";
    // Mixes two of the addresses: the page comes from sign, the app to continue to from home.
    urls["signUpUrl"] = sign + "/signup?next=" + home + "/app?hmsr=qiro-sketch";
    return urls;
}

// Three different ports, so that an address put in the wrong entry is noticed.
const QVariantMap debugBuild{{"isDebug", true},
                             {"testApi", "http://127.0.0.1:8080"},
                             {"testHome", "http://127.0.0.1:8081"},
                             {"testSign", "http://127.0.0.1:8082"}};

struct UrlRow
{
    const char* name;
    // An empty map stands for a build without debug settings.
    QVariantMap configs;
    QString language;
    // No value and an empty text are different cases: without a value the private flag has no
    // effect, while an empty text still selects the private set.
    std::optional<QString> domain;
    bool isPd;
    YLURLSet expected;
    friend void PrintTo(const UrlRow& row, std::ostream* os) { *os << row.name; }
};

class YLURLConfigTest : public testing::TestWithParam<UrlRow>
{
};

// Compares key by key, so that a failure names the entry that is wrong and not just the set.
TEST_P(YLURLConfigTest, ChoosesTheSetAndFillsEveryEntry)
{
    const UrlRow& row = GetParam();
    // Kept in a local variable for the whole test, so that the configuration is in place while
    // getURLs runs.
    YLTestResources resources;
    resources.writeConfigs(row.configs);
    const YLURLSet urls = YLURLConfig::getURLs(row.language, row.domain, row.isPd);
    // Finds an extra entry, which the loop below would miss because it visits only the expected
    // keys.
    EXPECT_EQ(urls.keys(), YLURLSet(row.expected).keys());
    for (const QString& key : row.expected.keys()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(urls.value(key).toStdString(), row.expected.value(key).toStdString());
    }
}

// A private flag together with an address wins, even in a debug build. Next comes the debug flag,
// whatever the language, and then the language itself: "en-us" gets the international set, while
// "zh-cn", "zh-tw" and no language get the Chinese one. In debug, a missing or empty test home
// takes the test API address, and a missing or empty test API or sign-in address takes the
// built-in one. An empty private address leaves bare paths such as "/plugin-signin".
INSTANTIATE_TEST_SUITE_P(
    Variants, YLURLConfigTest,
    testing::Values(UrlRow{"International", {}, "en-us", std::nullopt, false, international()},
                    UrlRow{"Chinese", {}, "zh-cn", std::nullopt, false, chinese()},
                    UrlRow{"TraditionalChineseGetsTheChineseSet", {}, "zh-tw", std::nullopt, false, chinese()},
                    UrlRow{"NoLanguageGetsTheChineseSet", {}, QString(), std::nullopt, false, chinese()},
                    UrlRow{"PrivateEnglish", {}, "en-us", D, true, privateEnglish(D)},
                    UrlRow{"PrivateChinese", {}, "zh-cn", D, true, privateChinese(D)},
                    UrlRow{"PrivateTraditionalChinese", {}, "zh-tw", D, true, privateChinese(D)},
                    UrlRow{"Debug", debugBuild, "en-us", std::nullopt, false,
                           debug("http://127.0.0.1:8080", "http://127.0.0.1:8081", "http://127.0.0.1:8082")},
                    // Fall-throughs.
                    UrlRow{"PrivateFlagWithoutAddressInEnglish", {}, "en-us", std::nullopt, true, international()},
                    UrlRow{"PrivateFlagWithoutAddressInChinese", {}, "zh-tw", std::nullopt, true, chinese()},
                    UrlRow{"PrivateFlagWithoutAddressInDebug", debugBuild, "en-us", std::nullopt, true,
                           debug("http://127.0.0.1:8080", "http://127.0.0.1:8081", "http://127.0.0.1:8082")},
                    UrlRow{"AddressWithoutPrivateFlag", {}, "en-us", D, false, international()},
                    UrlRow{"EmptyAddressStillBuildsThePrivateSet", {}, "zh-cn", QString(""), true, privateChinese("")},
                    UrlRow{"DebugBuildSignedInToAPrivateDeployment", debugBuild, "en-us", D, true, privateEnglish(D)},
                    UrlRow{"DebugWithoutTestHomeUsesTheTestApi",
                           {{"isDebug", true}, {"testApi", "http://127.0.0.1:8080"}},
                           "zh-cn",
                           std::nullopt,
                           false,
                           debug("http://127.0.0.1:8080", "http://127.0.0.1:8080", YLURLConfig::builtInTestSign())},
                    UrlRow{"DebugWithEmptyTestApiUsesTheBuiltInOne",
                           {{"isDebug", true}, {"testApi", ""}, {"testHome", ""}, {"testSign", ""}},
                           "zh-cn",
                           std::nullopt,
                           false,
                           debug(YLURLConfig::builtInTestApi(), YLURLConfig::builtInTestApi(),
                                 YLURLConfig::builtInTestSign())},
                    UrlRow{"TestAddressesWithoutTheDebugFlagAreIgnored",
                           {{"testApi", "http://127.0.0.1:8080"}},
                           "en-us",
                           std::nullopt,
                           false,
                           international()}),
    [](const testing::TestParamInfo<UrlRow>& row) { return std::string(row.param.name); });

// Lets the rows write nullptr for "not stored"; an empty text would still count as a value.
std::optional<QString> text(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

struct DomainRow
{
    const char* name;
    bool isDebug;
    bool isOnline;
    const char* userLang;
    const char* userDomain;
    // No value means that no service address can be determined from the row's inputs.
    std::optional<QString> expected;
};

TEST(YLURLConfigStartUpTest, TheStartUpServiceAddressFollowsDebugThenLoginTypeThenLanguage)
{
    // Taken from the public sets and not written out again, since this test is about which address
    // is chosen.
    const QString chinese = YLURLConfig::chineseURLs().value(u"prefix"_s);
    const QString international = YLURLConfig::internationalURLs().value(u"prefix"_s);
    // The test and server addresses differ from each other and from the public ones, so each wrong
    // choice gives a visible mismatch.
    const QString test = u"http://127.0.0.1:9000"_s;
    const QString server = u"https://design.example.test"_s;
    // Debug is decided first. An online login then looks only at the language and ignores a stored
    // server; a private login looks only at the server and ignores the language. An online login
    // with no language gets no address here, whereas getURLs falls back to the Chinese set.
    const DomainRow rows[] = {
        {"debug beats online", true, true, "en-us", nullptr, test},
        {"debug beats a private deployment", true, false, "zh-cn", "https://design.example.test", test},
        {"online Chinese", false, true, "zh-cn", nullptr, chinese},
        {"online traditional Chinese", false, true, "zh-tw", nullptr, chinese},
        {"online English", false, true, "en-us", nullptr, international},
        {"online, another language", false, true, "fr", nullptr, std::nullopt},
        {"online, no language", false, true, nullptr, nullptr, std::nullopt},
        {"online ignores a stored server", false, true, "en-us", "https://design.example.test", international},
        {"private deployment", false, false, "en-us", "https://design.example.test", server},
        {"private deployment without a server", false, false, "zh-cn", nullptr, std::nullopt},
    };
    for (const DomainRow& row : rows) {
        // All rows share one test, so the trace tells which of them failed, and the loop goes on
        // to the remaining rows.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLURLConfig::startUpDomain(row.isDebug, test, row.isOnline, text(row.userLang), text(row.userDomain)),
                  row.expected);
    }
}

} // namespace
