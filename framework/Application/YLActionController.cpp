/*
 * Keeps at most one window per slot in s_slots and passes menu commands, document events,
 * sign-outs and language changes on to the windows that exist. openWindow() fills a slot on first
 * use and shows the same window again later, until clearWindow() or releaseWindows() empties the
 * slot. A sign-out and clearCache() both lead the module windows back to the sign-in page through
 * showSignInEverywhere(). After registerLanguageListeners(), a language switch retitles the
 * windows, the live plug-in menu and the manifest on disk.
 */
#include "Application/YLActionController.h"

#include "Application/Asset/Model/YLAssetCache.h"
#include "Application/Asset/View/YLAssetWindow.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLRequest.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Library/View/YLLibraryWindow.h"
#include "Application/Lint/Model/YLLintCache.h"
#include "Application/Lint/View/YLLintWindow.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/YLAboutWindow.h"
#include "YLCore/YLAlertPresenter.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "app/MSMenu.h"
#include "app/MSMenuItem.h"
#include "app/MSSketchApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Windows live until the process ends; they go just before the application object does.
std::array<YLAppWindow*, YLActionController::SlotCount> s_slots{};
// The pointer turns null when the item is destroyed; pluginMenuItem() also checks that the item is
// still in the Plugins menu before using it.
QPointer<MSMenuItem> s_pluginItem; // found once, so a re-titled item is found again

// Each slot is nulled through the reference after its delete, so a second run, such as process
// exit after resetForTesting(), finds nothing to delete twice.
void releaseWindows()
{
    for (YLAppWindow*& window : s_slots) {
        delete window;
        window = nullptr;
    }
}

// openWindow() calls initWindow() on the result at once, so a new slot below SlotCount needs its
// own case here.
YLAppWindow* createWindow(unsigned slot)
{
    switch (slot) {
    case YLActionController::Design:
        return new YLDesignWindow(YLRequest::instance());
    case YLActionController::Library:
        return new YLLibraryWindow(YLRequest::instance());
    case YLActionController::Asset:
        return new YLAssetWindow(YLRequest::instance());
    case YLActionController::Lint:
        return new YLLintWindow(YLRequest::instance());
    case YLActionController::About:
        return new YLAboutWindow;
    default:
        return nullptr;
    }
}

QString tr18(const char* key)
{
    return YLI18n::localizedString(QString::fromLatin1(key));
}

// Sign-in pages are known by a class name that starts with "YLLogin". A new one must keep that
// prefix and carry Q_OBJECT, or metaObject() reports its base class instead. A window without a
// panel or page counts as not showing the sign-in.
bool showsSignIn(YLAppWindow* window)
{
    const QWidget* page = window->window() ? window->window()->contentViewController() : nullptr;
    return page && QString::fromLatin1(page->metaObject()->className()).startsWith(u"YLLogin"_s);
}

// Puts the module windows back on the sign-in page and drops the view models that hold the session;
// with `skipSignedOut`, windows already there are left as they are.
void showSignInEverywhere(bool skipSignedOut)
{
    const auto skip = [skipSignedOut](YLAppWindow* window) { return skipSignedOut && showsSignIn(window); };
    // The casts hold because createWindow() puts exactly this type in the slot; changing the class
    // there means changing the cast here.
    if (auto* design = static_cast<YLDesignWindow*>(s_slots[YLActionController::Design]); design && !skip(design)) {
        design->setHomeViewModel(nullptr);
        design->navigatorByPath(u"/login/online"_s, std::nullopt);
    }
    // The library window is only navigated, with no view model reset. The about window is left
    // out, as it has no sign-in pages.
    if (YLAppWindow* library = s_slots[YLActionController::Library]; library && !skip(library))
        library->navigatorByPath(u"/login/online"_s, std::nullopt);
    if (auto* asset = static_cast<YLAssetWindow*>(s_slots[YLActionController::Asset]); asset && !skip(asset)) {
        asset->setHomeViewModel(nullptr);
        asset->navigatorByPath(u"/login/online"_s, std::nullopt);
    }
    if (auto* lint = static_cast<YLLintWindow*>(s_slots[YLActionController::Lint]); lint && !skip(lint)) {
        lint->setMainViewModel(nullptr);
        lint->navigatorByPath(u"/login/online"_s, std::nullopt);
    }
}

// The comparison is case-sensitive and ignores what stands in front: "&Plugins" matches the suffix
// "Plugins".
bool endsWithAny(const QString& title, const QStringList& suffixes)
{
    for (const QString& suffix : suffixes)
        if (title.endsWith(suffix))
            return true;
    return false;
}

void retitle(MSMenu* menu, qsizetype index, const char* key)
{
    if (MSMenuItem* item = menu ? menu->itemAtIndex(index) : nullptr)
        item->setTitle(tr18(key));
}

// The manifest layout the plug-in ships: an object with "menu" (with "items", entry 3 an object)
// and "commands" (at least eight entries, 1 to 7 objects).
bool hasShippedLayout(const QJsonObject& manifest)
{
    // An absent or mistyped key reads as an empty object or array, which then fails the size test.
    // Command 0 isn't checked because modifyPluginMenu() never touches it.
    const QJsonArray items = manifest.value("menu"_L1).toObject().value("items"_L1).toArray();
    const QJsonArray commands = manifest.value("commands"_L1).toArray();
    if (!manifest.value("menu"_L1).isObject() || items.size() < 4 || !items.at(3).isObject() || commands.size() < 8)
        return false;
    for (qsizetype index = 1; index < 8; ++index)
        if (!commands.at(index).isObject())
            return false;
    return true;
}

} // namespace

void YLActionController::openWindow(unsigned slot)
{
    if (slot >= SlotCount)
        return;
    if (YLAppWindow* window = s_slots[slot]) {
        window->showWindow();
        return;
    }
    // The initializer runs on the first call that creates a window and not again, so the exit
    // routine and the sign-out connection are registered once, even after resetForTesting(). The
    // handler looks at s_slots when it runs, which covers windows opened later.
    static const bool releaseAtExit = [] {
        qAddPostRoutine(releaseWindows);
        // A sign-out in one window signs every window out. Handled once the signing-out page has
        // finished, so that it is not navigated twice.
        QObject::connect(
            &YLRequest::instance(), &YLRequest::sessionEnded, &YLRequest::instance(),
            [](bool signedOut) {
                // Delivery is queued, so someone may have signed in again by now; the stored state
                // is asked once more before windows are sent to the sign-in page.
                if (signedOut && !YLLoginCache::isLogin())
                    showSignInEverywhere(true);
            },
            Qt::QueuedConnection);
        return true;
    }();
    Q_UNUSED(releaseAtExit);
    YLAppWindow* window = createWindow(slot);
    // The slot is filled only after initWindow(), so documentAction() and windowTitleI18n() don't
    // meet a window that is still being set up.
    window->initWindow();
    s_slots[slot] = window;
    window->showWindow();
}

void YLActionController::documentAction(unsigned eventNumber, const QVariant& data)
{
    Q_UNUSED(data); // the event reaches the windows without its data
    // The loop goes by enumerator value, so a window that should receive document events needs a
    // slot from Design to Lint.
    for (unsigned slot = Design; slot <= Lint; ++slot)
        if (YLAppWindow* window = s_slots[slot])
            window->handleDocumentAction(eventNumber, QVariant());
}

// clearCache() deletes these with everything in them, so list only what belongs to the plug-in.
QStringList YLActionController::temporaryPaths()
{
    return {u"yalvo-sketch-plugin"_s, u"A.sketch"_s, u"yalvo-design-data/jsons"_s, u"yalvo-design-data/images"_s};
}

// The order matters: the stored sign-in is gone before the windows return to the sign-in page, and
// the language is switched before the alert's texts are looked up.
void YLActionController::clearCache()
{
    YLLoginCache::clear();
    YLDesignCache::clear();
    YLLintCache::clear();
    YLAssetCache::clear();

    YLI18n::changeLanguage(YLPluginConfigs::language().value_or(QString()));

    // QFileInfo::exists() follows links and is false for a dangling one, so isSymLink() is asked
    // as well and such a link is removed too. A failed removal is logged and the loop goes on.
    for (const QString& relative : temporaryPaths()) {
        const QString path = YLPlatformPaths::temporaryPath(relative);
        // An empty path means the temporary folder was refused: there is nothing of ours to remove.
        if (path.isEmpty() || !(QFileInfo::exists(path) || QFileInfo(path).isSymLink()))
            continue;
        if (!YLPlatformPaths::removeRecursively(path))
            YL_LOG(u"could not remove %1"_s.arg(path));
    }

    // Windows already on a sign-in page are navigated as well, unlike after a sign-out.
    showSignInEverywhere(false);

    YLAlertPresenter::instance().runModal(
        YLAlert{tr18("clear_cache_message"), tr18("clear_cache_information"), {tr18("common_view_btn_ok")}});
}

void YLActionController::registerLanguageListeners()
{
    // Without this guard a second call would add the listeners again, and each language change
    // would rewrite the manifest twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    YLI18n::addLanguageListener(&YLActionController::windowTitleI18n);
    YLI18n::addLanguageListener(&YLActionController::pluginMenuI18n);
}

void YLActionController::windowTitleI18n()
{
    for (YLAppWindow* window : s_slots)
        if (window)
            window->updateTitle();
}

MSMenuItem* YLActionController::pluginMenuItem()
{
    MSMenu* mainMenu = MSSketchApplication::sketchApp()->mainMenu();
    MSMenu* pluginsMenu = nullptr;
    for (MSMenuItem* item : mainMenu->itemArray()) {
        if (endsWithAny(item->title(), {u"插件"_s, u"Plugins"_s})) {
            pluginsMenu = item->submenu();
            break;
        }
    }
    if (!pluginsMenu)
        return nullptr;
    // The kept item is tried before the titles, since pluginMenuI18n() may have given it a title
    // that ends in none of the suffixes below.
    if (s_pluginItem && pluginsMenu->itemArray().contains(s_pluginItem.data()))
        return s_pluginItem;
    for (MSMenuItem* item : pluginsMenu->itemArray()) {
        if (endsWithAny(item->title(), {u"❤️ 雅沃"_s, u"❤️ Yalvo"_s, u"Sylvane"_s})) {
            s_pluginItem = item;
            return item;
        }
    }
    return nullptr;
}

void YLActionController::pluginMenuI18n()
{
    // The manifest comes first, so it is updated even when the live menu has no plug-in item.
    modifyPluginMenu();
    MSMenuItem* pluginItem = pluginMenuItem();
    if (!pluginItem)
        return;
    pluginItem->setTitle(tr18("yalvo_plugin_menu_title"));
    // Items are addressed by position, and 1 and 5 keep their titles. Reordering the menu means
    // changing these indices and, for entry 3, those in hasShippedLayout() and modifyPluginMenu().
    MSMenu* submenu = pluginItem->submenu();
    retitle(submenu, 0, "yalvo_plugin_menu_toolbar");
    retitle(submenu, 2, "yalvo_plugin_menu_design");
    retitle(submenu, 3, "yalvo_plugin_menu_system");
    retitle(submenu, 4, "yalvo_plugin_menu_lint");
    retitle(submenu, 6, "yalvo_plugin_menu_cache");
    retitle(submenu, 7, "yalvo_plugin_menu_about");
    if (MSMenuItem* system = submenu ? submenu->itemAtIndex(3) : nullptr) {
        retitle(system->submenu(), 0, "yalvo_plugin_menu_library");
        retitle(system->submenu(), 1, "yalvo_plugin_menu_asset");
    }
}

QString YLActionController::manifestPath()
{
    const QString framework = YLBundle::frameworkPath();
    if (framework.isEmpty())
        return {};
    // "/p/Sketch/Yalvo.framework" becomes "/p/Sketch/manifest.json". The copy is needed because
    // remove() edits the string in place.
    return QString(framework).remove(u"Yalvo.framework"_s) + u"manifest.json"_s;
}

void YLActionController::modifyPluginMenu()
{
    const QString path = manifestPath();
    if (path.isEmpty()) {
        YL_LOG(u"manifest is not rewritten: the framework does not run from a plug-in bundle"_s);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        YL_LOG(u"manifest is not readable, left untouched: %1"_s.arg(path));
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    QJsonObject manifest = document.object();
    // The edits below index entry 3 and commands 1 to 7 without further checks, so any other shape
    // stops here with the file unchanged.
    if (error.error != QJsonParseError::NoError || !document.isObject() || !hasShippedLayout(manifest)) {
        YL_LOG(u"manifest has an unexpected shape, left untouched: %1"_s.arg(path));
        return;
    }

    // Qt's JSON values are copies, so each edited child must be put back into its parent: the
    // system entry into the items, the items into the menu, the menu into the manifest.
    QJsonObject menu = manifest.value("menu"_L1).toObject();
    menu.insert("title"_L1, tr18("yalvo_plugin_menu_title"));
    QJsonArray items = menu.value("items"_L1).toArray();
    QJsonObject system = items.at(3).toObject();
    system.insert("title"_L1, tr18("yalvo_plugin_menu_system"));
    items.replace(3, system);
    menu.insert("items"_L1, items);
    manifest.insert("menu"_L1, menu);

    // A key's position is the index of its command in the manifest. Entry 0 is null because the
    // loop starts at 1. This order differs from the menu's: lint is command 3 but menu item 4.
    static const char* const commandKeys[] = {nullptr,
                                              "yalvo_plugin_menu_toolbar",
                                              "yalvo_plugin_menu_design",
                                              "yalvo_plugin_menu_lint",
                                              "yalvo_plugin_menu_library",
                                              "yalvo_plugin_menu_asset",
                                              "yalvo_plugin_menu_cache",
                                              "yalvo_plugin_menu_about"};
    QJsonArray commands = manifest.value("commands"_L1).toArray();
    for (qsizetype index = 1; index < 8; ++index) {
        QJsonObject command = commands.at(index).toObject();
        command.insert("name"_L1, tr18(commandKeys[index]));
        commands.replace(index, command);
    }
    manifest.insert("commands"_L1, commands);

    // QSaveFile writes to a temporary file and replaces the manifest only in commit(), which is
    // reached only after a successful write. A failure at any step leaves the old manifest in
    // place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(manifest).toJson(QJsonDocument::Compact)) < 0 ||
        !out.commit())
        YL_LOG(u"manifest could not be written: %1"_s.arg(path));
}

void YLActionController::clearWindow(qint64 windowNumber)
{
    for (YLAppWindow*& window : s_slots) {
        if (window && window->window() && qint64(window->window()->winId()) == windowNumber) {
            // Deletion waits for the event loop, so a window whose own code led here can finish
            // first. The slot is emptied at once, and the next openWindow() builds a new window.
            window->deleteLater();
            window = nullptr;
            return;
        }
    }
}

// Null for a slot out of range or without a window. The window stays owned by its slot, so the
// caller must not delete it.
YLAppWindow* YLActionController::window(unsigned slot)
{
    return slot < SlotCount ? s_slots[slot] : nullptr;
}

// Only the windows and the kept menu item go; the language listeners and the sign-out connection
// stay registered.
void YLActionController::resetForTesting()
{
    releaseWindows();
    s_pluginItem = nullptr;
}
