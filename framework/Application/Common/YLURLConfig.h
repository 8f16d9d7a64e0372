#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The service and web addresses, by key: "prefix" (the API root), "homeDomain", "homepage" (the
// web app), "signInUrl", "signUpUrl", "buyUrl", "priceUrl", "support", "feedback",
// "designTutorials", "deviceHelper", "identifyByNameHelper", "settingHelper", "LibraryTutorials",
// "AssetTutorials", "lintTutorial".
using YLURLSet = QMap<QString, QString>;

class YLURLConfig
{
public:
    // The set for a language, a private deployment's server address and whether the stored login
    // type is a private deployment. A given server address (even empty) with the flag wins; else a
    // debug build's test addresses; else the international set for "en-us" and the Chinese set for
    // every other language.
    static YLURLSet getURLs(const QString& language, const std::optional<QString>& domain, bool isPd);

    // The request layer's service address at start-up: the test address in a debug build, the
    // Chinese or international address for an online sign-in by language, else the stored server.
    static std::optional<QString> startUpDomain(bool isDebug, const std::optional<QString>& testApi, bool isOnline,
                                                const std::optional<QString>& userLang,
                                                const std::optional<QString>& userDomain);

    static YLURLSet internationalURLs();
    static YLURLSet chineseURLs();
    static QStringList keys();

    // Test addresses of a debug build when its settings leave them out.
    static QString builtInTestApi();
    static QString builtInTestSign();
};
