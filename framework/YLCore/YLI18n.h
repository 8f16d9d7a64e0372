#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class YLI18nPlugin;
class YLI18nPluginDelegate;

inline const QString I18N_LANG_ZH_CN = QStringLiteral("zh-cn");
inline const QString I18N_LANG_ZH_TW = QStringLiteral("zh-tw");
inline const QString I18N_LANG_EN_US = QStringLiteral("en-us");

// The interface language of the process and the texts of localisation keys. Tables are the JSON
// files in the resources' "i18n/<language>/" folder, merged, loaded once per language. A lookup
// passes through the registered translation plug-ins, in order; the last live one decides.
class YLI18n
{
public:
    // "en-us" until the first change.
    static QString language();
    // The text of a key in the current language; the key itself when it has none.
    static QString localizedString(const QString& key);
    // Sets "zh-cn", "zh-tw" or "en-us" (anything else gives "en-us"), then calls the language
    // listeners in the order they were added (the application re-titles its windows, menu and
    // manifest there), then the language-changed handler.
    static void changeLanguage(const QString& code);

    // Called after every language change, whether or not the language changed.
    static void addLanguageListener(std::function<void()> listener);
    // Called after every language change, once the listeners have run.
    static void setLanguageChangedHandler(std::function<void()> handler);

    static void addPlugin(const std::shared_ptr<YLI18nPluginDelegate>& plugin);
    static bool hasPlugin(const std::shared_ptr<YLI18nPluginDelegate>& plugin);
    static void removePlugin(const std::shared_ptr<YLI18nPluginDelegate>& plugin);
    static void deletePlugin(const std::shared_ptr<YLI18nPlugin>& holder);
    static void clearInvalidPlugin();
    static void removeAllPlugin();
    static QList<std::shared_ptr<YLI18nPlugin>> plugins();

    // The merged table of a language as loaded from the resources.
    static QHash<QString, QString> table(const QString& language);
};
