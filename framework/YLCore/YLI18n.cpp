/*
 * Turns localisation keys into texts for the current language. A lookup takes copies of the
 * language and the plug-in chain, then lets each live plug-in change the key, the text or both,
 * with the cached JSON tables as the default source. Everything shared sits in one State behind a
 * mutex that is not recursive, so the lock is held only around direct access to it and is released
 * before plug-ins, listeners or the other YLI18n methods run.
 */
#include "YLCore/YLI18n.h"

#include "Application/Common/YLLog.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLI18nPlugin.h"
#include "YLCore/YLI18nPluginDelegate.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>
#include <optional>

namespace {

// Process-wide state; a mutex keeps a lookup from another thread from racing a table load.
struct State
{
    std::mutex mutex;
    QString language = I18N_LANG_EN_US;
    // Unset until the first addPlugin() and again after removeAllPlugin(); plugins() reports both
    // as an empty list.
    std::optional<QList<std::shared_ptr<YLI18nPlugin>>> plugins;
    // The key is the full folder path, so another resources folder gets entries of its own instead
    // of stale texts.
    QHash<QString, QHash<QString, QString>> tables; // by resources folder and language
    std::function<void()> languageChanged;
    QList<std::function<void()>> languageListeners;
};

State& state()
{
    static State instance;
    return instance;
}

QHash<QString, QString> loadTable(const QString& folder)
{
    QHash<QString, QString> table;
    // Outside a bundle there is no folder; an empty path would name the working directory.
    if (folder.isEmpty()) {
        YL_LOG(QStringLiteral("no localisation tables outside the plug-in's bundle"));
        return table;
    }
    const QDir dir(folder);
    // Sorted by name because the order decides duplicates: when "a.json" and "b.json" both define
    // a key, the text from "b.json" replaces the earlier one.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        YL_LOG(QStringLiteral("no localisation tables in %1").arg(folder));
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            YL_LOG(QStringLiteral("localisation table %1 unreadable: %2").arg(file.fileName(), file.errorString()));
            continue;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        // True both for a parse failure, which yields a null document, and for valid JSON such as
        // an array; the parse error tells the two apart in the log.
        if (!document.isObject()) {
            YL_LOG(QStringLiteral("localisation table %1 skipped: %2")
                       .arg(file.fileName(), error.error != QJsonParseError::NoError
                                                 ? error.errorString()
                                                 : QStringLiteral("not an object")));
            continue;
        }
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // One wrong value costs only its own key; the rest of the file is still merged.
            if (!it.value().isString()) {
                YL_LOG(QStringLiteral("localisation table %1: \"%2\" is not a text").arg(file.fileName(), it.key()));
                continue;
            }
            table.insert(it.key(), it.value().toString());
        }
    }
    return table;
}

// The table text of a key in a language, or an empty text when the table has none.
QString tableLookup(const QString& key, const QString& language)
{
    return YLI18n::table(language).value(key);
}

void logNotFound(const QString& key)
{
    YL_LOG(QStringLiteral("localizedString error, \"%1\" not found!").arg(key));
}

} // namespace

QString YLI18n::language()
{
    std::lock_guard lock(state().mutex);
    return state().language;
}

QHash<QString, QString> YLI18n::table(const QString& language)
{
    const QString folder = YLBundle::resourcePath(QStringLiteral("i18n/") + language);
    {
        std::lock_guard lock(state().mutex);
        const auto it = state().tables.constFind(folder);
        if (it != state().tables.cend())
            return *it;
    }
    // Files are read without the lock, so other lookups are not held up by the disk. Two threads
    // may load the same table at once; the later insert simply replaces the earlier. An empty
    // table is cached too, so a folder that failed to load is not tried again.
    QHash<QString, QString> loaded = loadTable(folder);
    std::lock_guard lock(state().mutex);
    state().tables.insert(folder, loaded);
    return loaded;
}

QString YLI18n::localizedString(const QString& key)
{
    const QString lang = language();
    // A copy of the chain, whose shared holders stay alive even if a plug-in is removed during the
    // loop.
    const QList<std::shared_ptr<YLI18nPlugin>> chain = plugins();
    if (chain.isEmpty()) {
        const QString text = tableLookup(key, lang);
        // A key whose table text is empty counts as not found.
        if (!text.isEmpty())
            return text;
        logNotFound(key);
        return key;
    }

    QString result = QStringLiteral("");
    bool prune = false;
    for (const auto& holder : chain) {
        // The locked pointer keeps the plug-in alive through all of its steps below.
        const std::shared_ptr<YLI18nPluginDelegate> plugin = holder->pluginDelegate.lock();
        if (!plugin) {
            prune = true;
            continue;
        }
        // Every plug-in starts from the caller's key, never from another plug-in's.
        const QString lookupKey =
            plugin->implements(YLI18nPluginDelegate::ModifyKey) ? plugin->modifyKey(key, lang) : key;
        QString text = plugin->implements(YLI18nPluginDelegate::CustomTranslate)
                           ? plugin->customTranslate(lookupKey, lang)
                           : tableLookup(lookupKey, lang);
        // Tested before modifyResult(), so a plug-in may blank a text on purpose without it being
        // taken for a missing one.
        if (text.isEmpty()) {
            logNotFound(lookupKey);
            text = plugin->implements(YLI18nPluginDelegate::HandleEmpty) ? plugin->handleEmpty(lookupKey, lang)
                                                                         : lookupKey;
        }
        if (plugin->implements(YLI18nPluginDelegate::ModifyResult))
            text = plugin->modifyResult(lookupKey, text, lang);
        // Overwrites what an earlier plug-in gave: if the first yields "x" and the second "y", the
        // caller gets "y".
        result = text;
    }
    // Left until the loop is over, and done only when a dead holder was met.
    if (prune)
        clearInvalidPlugin();
    return result;
}

void YLI18n::changeLanguage(const QString& code)
{
    const bool known = code == I18N_LANG_ZH_CN || code == I18N_LANG_ZH_TW || code == I18N_LANG_EN_US;
    if (!known)
        YL_LOG(QStringLiteral("change language error, \"%1\" not exsit!")
                   .arg(code.isNull() ? QStringLiteral("(null)") : code));
    std::function<void()> handler;
    QList<std::function<void()>> listeners;
    {
        // The callbacks are copied under the lock and called after it. A listener that asks for
        // language() or a text takes the same mutex and would deadlock otherwise. A listener added
        // during the calls is first heard at the next change.
        std::lock_guard lock(state().mutex);
        state().language = known ? code : I18N_LANG_EN_US;
        handler = state().languageChanged;
        listeners = state().languageListeners;
    }
    for (const std::function<void()>& listener : listeners)
        listener();
    if (handler)
        handler();
}

void YLI18n::addLanguageListener(std::function<void()> listener)
{
    std::lock_guard lock(state().mutex);
    state().languageListeners.append(std::move(listener));
}

void YLI18n::setLanguageChangedHandler(std::function<void()> handler)
{
    std::lock_guard lock(state().mutex);
    state().languageChanged = std::move(handler);
}

void YLI18n::addPlugin(const std::shared_ptr<YLI18nPluginDelegate>& plugin)
{
    // hasPlugin() takes the mutex itself, so it has to run before the lock below.
    if (!plugin || hasPlugin(plugin))
        return;
    std::lock_guard lock(state().mutex);
    if (!state().plugins)
        state().plugins.emplace();
    state().plugins->append(std::make_shared<YLI18nPlugin>(plugin));
}

bool YLI18n::hasPlugin(const std::shared_ptr<YLI18nPluginDelegate>& plugin)
{
    std::lock_guard lock(state().mutex);
    // A null argument must stop here: an expired holder also locks to null and would compare equal
    // to it.
    if (!state().plugins || !plugin)
        return false;
    for (const auto& holder : *state().plugins) {
        if (holder->pluginDelegate.lock() == plugin)
            return true;
    }
    return false;
}

void YLI18n::removePlugin(const std::shared_ptr<YLI18nPluginDelegate>& plugin)
{
    std::lock_guard lock(state().mutex);
    if (!state().plugins || !plugin)
        return;
    auto& list = *state().plugins;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i)->pluginDelegate.lock() == plugin) {
            list.removeAt(i);
            return;
        }
    }
}

void YLI18n::deletePlugin(const std::shared_ptr<YLI18nPlugin>& holder)
{
    // Matches the holder itself, not its plug-in, so an expired registration can still be removed;
    // an unknown holder changes nothing.
    std::lock_guard lock(state().mutex);
    if (state().plugins)
        state().plugins->removeOne(holder);
}

void YLI18n::clearInvalidPlugin()
{
    // Walks a copy and holds no lock, because plugins() and deletePlugin() each take the mutex and
    // the latter changes the list.
    const QList<std::shared_ptr<YLI18nPlugin>> chain = plugins();
    for (const auto& holder : chain) {
        if (holder->pluginDelegate.expired())
            deletePlugin(holder);
    }
}

void YLI18n::removeAllPlugin()
{
    std::lock_guard lock(state().mutex);
    state().plugins.reset();
}

QList<std::shared_ptr<YLI18nPlugin>> YLI18n::plugins()
{
    std::lock_guard lock(state().mutex);
    return state().plugins.value_or(QList<std::shared_ptr<YLI18nPlugin>>{});
}
