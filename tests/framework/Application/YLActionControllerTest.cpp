/*
 * Tests the static YLActionController through its public calls: opening windows by slot number,
 * passing on document events, clearing the cache, and re-titling the plug-in's manifest and the
 * host's menu. The state under test is process-wide, so the base fixture installs it in SetUp and
 * takes it down in TearDown, and the two derived fixtures add stored login data or a temporary
 * plug-in folder on top. Alerts and browser requests end up in fakes, where the tests read them
 * back. Most title checks go through YLI18n::changeLanguage, which reaches the controller through
 * the listeners registered in SetUp.
 */
#include "Application/YLActionController.h"
#include "YLBuildPaths.h"

#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLUserDefaults.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Lint/View/YLLintWindow.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Asset/View/YLAssetWindow.h"
#include "Application/YLAboutViewController.h"
#include "Application/YLScenes.h"
#include "Application/Common/YLURLConfig.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLViewRouter.h"
#include "app/MSMenu.h"
#include "app/MSMenuItem.h"
#include "app/MSSketchApplication.h"
#include "framework/Application/YLShellFakes.h"
#include "framework/YLTestResources.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Identifies the page a window shows by the page's object name, which the tests compare with route
// paths such as /design/home. A slot without a window, or a window without a page, gives an empty
// string, so a comparison fails instead of crashing.
QString pagePath(unsigned slot)
{
    YLAppWindow* window = YLActionController::window(slot);
    QWidget* page = window ? window->window()->contentViewController() : nullptr;
    return page ? page->objectName() : QString();
}

// Base fixture for state that outlives a single test: the shared secure store, the registered
// scenes, the controller's windows and the host menu. Derived fixtures that override SetUp have to
// call this one first.
class YLActionControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A new store for each test means that a token saved by one test is not there for the
        // next.
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        YLScenes::registerScenes();
        // The title tests depend on this: they call changeLanguage and expect windows, manifest
        // and menu to follow without calling the controller themselves.
        YLActionController::registerLanguageListeners();
        registerStandInPages();
    }
    void TearDown() override
    {
        YLActionController::resetForTesting();
        YLStoryboard::clearForTesting();
        YLBundle::setFrameworkPathForTesting({});
        // The main menu belongs to the shared application object. Left in place, the items added
        // by one test would give the next one two Plugins menus to search.
        MSSketchApplication::sketchApp()->mainMenu()->removeAllItems();
    }

    // As members, the fakes are constructed before SetUp and destroyed after TearDown, so they are
    // in place for the whole life of the windows. Their lists start empty in each test, which lets
    // tests check exact counts.
    YLFakeAlerts m_alerts;
    YLFakeBrowser m_browser;
};

// What a freshly opened module window must look like. The home path is used when the user is
// signed in; signed out, the same window opens on the login page instead.
struct SlotRow
{
    unsigned slot;
    const char* windowClass;
    QSize size;
    const char* title;
    const char* home;
};

// The about window is left out because it has no routes and does not depend on the login state.
// The titles are the English ones, since the test that reads them leaves the language alone.
const SlotRow kModuleSlots[] = {
    {YLActionController::Design, "YLDesignWindow", {300, 473}, "Upload Designs", "/design/home"},
    {YLActionController::Library, "YLLibraryWindow", {520, 512}, "Design System", "/library/home"},
    {YLActionController::Asset, "YLAssetWindow", {800, 600}, "Design Assets", "/asset/home"},
    {YLActionController::Lint, "YLLintWindow", {400, 600}, "Design Lint", "/lint/home"},
};

TEST_F(YLActionControllerTest, EachModuleCommandBuildsItsWindowOnceAndShowsTheSignInPageWhenSignedOut)
{
    for (const SlotRow& row : kModuleSlots) {
        SCOPED_TRACE(row.windowClass);
        // Checked inside the loop, so it also shows that opening the earlier rows did not create
        // this window as a side effect.
        EXPECT_EQ(YLActionController::window(row.slot), nullptr);
        YLActionController::openWindow(row.slot);
        YLAppWindow* window = YLActionController::window(row.slot);
        ASSERT_TRUE(window);
        EXPECT_STREQ(window->metaObject()->className(), row.windowClass);
        EXPECT_EQ(window->window()->size(), row.size);
        EXPECT_EQ(window->window()->windowTitle(), QString::fromUtf8(row.title));
        EXPECT_TRUE(window->window()->isVisible());
        EXPECT_EQ(pagePath(row.slot), u"/login/online"_s);
        // The QPointer turns null once the page is deleted. That lets the test prove the replaced
        // page is really freed, and comparing through data() stays valid whether deletion has
        // happened yet or not.
        QPointer<QWidget> firstPage = window->window()->contentViewController();

        YLActionController::openWindow(row.slot);
        EXPECT_EQ(YLActionController::window(row.slot), window) << "the same window is shown again";
        EXPECT_NE(window->window()->contentViewController(), firstPage.data()) << "with a fresh page";
        // Waits instead of checking at once, which leaves room for the old page to be deleted
        // later from the event loop.
        YL_TRY_VERIFY(firstPage.isNull());
        YLTestSupport::saveScreenshot(window->window(),
                                      u"YLActionController-"_s + QString::fromLatin1(row.windowClass));
    }
}

TEST_F(YLActionControllerTest, SignedInTheModuleWindowsOpenOnTheirHomePage)
{
    // Has to come before openWindow, because the choice between the login page and the home page
    // is made while the window opens.
    YLLoginCache::updateLoginState(true);
    for (const SlotRow& row : kModuleSlots) {
        SCOPED_TRACE(row.windowClass);
        YLActionController::openWindow(row.slot);
        EXPECT_EQ(pagePath(row.slot), QString::fromLatin1(row.home));
    }
}

TEST_F(YLActionControllerTest, TheLoginRoutesComeFirstThenTheModulesOwn)
{
    YLActionController::openWindow(YLActionController::Design);
    const QList<YLViewRoute>& routes = YLActionController::window(YLActionController::Design)->viewRouter()->routes();
    // Four login routes take indexes 0 to 3, so the module's own start at 4. For the design window
    // that makes 17 routes, with forceUpdate last at index 16.
    ASSERT_EQ(routes.size(), 4 + 13);
    EXPECT_EQ(routes[0].path, u"/login/online"_s);
    EXPECT_EQ(routes[3].path, u"/login/test"_s);
    EXPECT_EQ(routes[4].name, u"home"_s);
    EXPECT_EQ(routes[4].path, u"/design/home"_s);
    EXPECT_EQ(routes.last().path, u"/design/forceUpdate"_s);

    YLActionController::openWindow(YLActionController::Lint);
    YLActionController::openWindow(YLActionController::Asset);
    YLActionController::openWindow(YLActionController::Library);
    const auto lint = YLActionController::window(YLActionController::Lint)->viewRouter();
    const auto asset = YLActionController::window(YLActionController::Asset)->viewRouter();
    const auto library = YLActionController::window(YLActionController::Library)->viewRouter();
    EXPECT_EQ(lint->routes().size(), 4 + 6);
    EXPECT_EQ(asset->routes().size(), 4 + 4);
    EXPECT_EQ(library->routes().size(), 4 + 3);
    // The no-team pages the lint and asset windows navigate to are routes of their windows.
    EXPECT_NE(lint->getRouteByPath(u"/lint/noteam"_s), nullptr);
    EXPECT_NE(asset->getRouteByPath(u"/asset/noteam"_s), nullptr);
    // Each module names its main route "home", so the name is unique only within one router and
    // must be looked up in the router of the window concerned.
    for (const YLViewRouter* router : {lint, asset, library})
        ASSERT_NE(router->getRouteByName(u"home"_s), nullptr);
}

TEST_F(YLActionControllerTest, SlotsFromFiveUpAreIgnored)
{
    YLActionController::openWindow(5);
    YLActionController::openWindow(99);
    // Checks the valid slots as well as the ones past the end. If a slot number were wrapped
    // instead of ignored, 5 would turn up as slot 0 and 99 as slot 4.
    for (unsigned slot = 0; slot < 8; ++slot)
        EXPECT_EQ(YLActionController::window(slot), nullptr);
}

TEST_F(YLActionControllerTest, TheAboutWindowShowsTheVersionAndOpensTheFeedbackPage)
{
    YLActionController::openWindow(YLActionController::About);
    YLAppWindow* about = YLActionController::window(YLActionController::About);
    ASSERT_TRUE(about);
    EXPECT_EQ(about->window()->size(), QSize(280, 214));
    EXPECT_EQ(about->window()->windowTitle(), u"About"_s);
    // With no routes there is nothing to navigate to, which is why the about window stays on its
    // page when the cache is cleared.
    EXPECT_TRUE(about->viewRouter()->routes().isEmpty());
    auto* page = qobject_cast<YLAboutViewController*>(about->window()->contentViewController());
    ASSERT_TRUE(page);
    // This is the page class's own window() and not QWidget::window(), which returns the widget
    // itself when there is no ancestor window and so could not be null.
    EXPECT_EQ(page->window(), nullptr) << "the about page is not handed its window";
    EXPECT_EQ(page->findChild<QLabel*>(u"pluginVersionView"_s)->text(), u"Yalvo v5.0.0"_s);
    YLTestSupport::saveScreenshot(about->window(), u"YLAboutWindow"_s);

    // The feedback address follows the language in the login cache, so it is set before the click.
    // No private login type is set here, hence the international address.
    YLLoginCache::setUserLang(u"en-us"_s);
    QTest::mouseClick(page->findChild<QPushButton*>(u"feedbackBtnView"_s), Qt::LeftButton);
    ASSERT_EQ(m_browser.opened.size(), 1);
    EXPECT_EQ(m_browser.opened.first().toString(QUrl::FullyEncoded),
              YLURLConfig::internationalURLs().value(u"feedback"_s));

    // A second command builds a fresh page and leaves the panel where the user moved it.
    about->window()->move(30, 40);
    QPointer<QWidget> firstPage = page;
    YLActionController::openWindow(YLActionController::About);
    EXPECT_EQ(about->window()->pos(), QPoint(30, 40));
    EXPECT_NE(about->window()->contentViewController(), firstPage.data());
}

TEST_F(YLActionControllerTest, AnEditionNamesThePrivateDeploymentPluginInItsVersionLine)
{
    YLTestResources resources;
    resources.writeConfigs({{u"pluginVersion"_s, u"5.0.0"_s}, {u"isNorvik"_s, true}});
    resources.writeTable(u"en-us"_s, u"common"_s,
                         QJsonObject{{u"common_view_pd_plugin_name"_s, u"Design Collaboration"_s}});
    YLI18n::changeLanguage(u"en-us"_s);
    EXPECT_EQ(YLAboutViewController::versionText(), u"Design Collaboration v5.0.0"_s);
    // The second text must follow from this write alone: without the isNorvik flag the name falls
    // back from the translated private deployment name to Yalvo.
    resources.writeConfigs({{u"pluginVersion"_s, u"5.0.0"_s}});
    EXPECT_EQ(YLAboutViewController::versionText(), u"Yalvo v5.0.0"_s);
}

TEST_F(YLActionControllerTest, AUserOfAPrivateDeploymentGetsItsFeedbackPage)
{
    // Login type, domain and language together select the address. The expected value is built
    // from the same domain and language, so the test fails if the page ignores either of them.
    YLLoginCache::setLoginType(LOGIN_TYPE_PD);
    YLLoginCache::setUserDomain(u"https://design.example.test"_s);
    YLLoginCache::setUserLang(u"zh-cn"_s);
    YLActionController::openWindow(YLActionController::About);
    auto* page = qobject_cast<YLAboutViewController*>(
        YLActionController::window(YLActionController::About)->window()->contentViewController());
    page->feedbackIssues();
    ASSERT_EQ(m_browser.opened.size(), 1);
    EXPECT_EQ(m_browser.opened.first().toString(QUrl::FullyEncoded),
              YLURLConfig::getURLs(u"zh-cn"_s, u"https://design.example.test"_s, true).value(u"feedback"_s));
}

// Keeps each payload it is handed, so a test can check both how often an event arrived and what
// came with it.
class YLRecordingEvents final : public YLViewController
{
public:
    void record(const QVariant& data) { received.append(data); }
    QList<QVariant> received;
};

TEST_F(YLActionControllerTest, DocumentEventsReachEveryModuleWindowWithoutTheirData)
{
    YLActionController::documentAction(1, u"data"_s); // no window: nothing happens
    YLActionController::openWindow(YLActionController::Design);
    YLActionController::openWindow(YLActionController::Lint);
    YLActionController::openWindow(YLActionController::About);
    YLRecordingEvents design, lint, about;
    // Handlers are attached to a window, so the windows must be open first. The event sent before
    // that is not replayed, which is why exactly one delivery is expected below.
    YLActionController::window(YLActionController::Design)->addDocumntAction(1, &design, &YLRecordingEvents::record);
    YLActionController::window(YLActionController::Lint)->addDocumntAction(1, &lint, &YLRecordingEvents::record);
    YLActionController::window(YLActionController::About)->addDocumntAction(1, &about, &YLRecordingEvents::record);

    YLActionController::documentAction(1, u"data"_s);
    ASSERT_EQ(design.received.size(), 1);
    // The event was sent with the string "data", which would make a valid QVariant. An invalid one
    // proves that the payload was dropped on the way.
    EXPECT_FALSE(design.received.first().isValid());
    EXPECT_EQ(lint.received.size(), 1);
    EXPECT_TRUE(about.received.isEmpty()) << "the about window gets no events";
}

// Starts from a signed-in private deployment user with values under all the keys that clearing
// must remove, plus two that must survive: the design guide flag and a key that is not the
// plug-in's.
class YLClearCacheTest : public YLActionControllerTest
{
protected:
    void SetUp() override
    {
        // Must run first, because it replaces the secure store. A token saved before it would go
        // into the store being replaced.
        YLActionControllerTest::SetUp();
        YLLoginCache::updateLoginState(true);
        YLLoginCache::setLoginType(LOGIN_TYPE_PD);
        YLLoginCache::setUserToken(u"secret-token"_s);
        YLLoginCache::setUserDomain(u"https://design.example.test"_s);
        YLLoginCache::setUserLang(u"en-us"_s);
        YLLoginCache::setUserInfo(QJsonObject{{u"id"_s, 7}});
        // A token in the plain settings as well as in the secure store, so that clearing has to
        // remove it from both places.
        YLUserDefaults::setValue(u"user_token"_s, u"legacy"_s);
        for (const QString& key : YLDesignCache::clearedKeys())
            YLUserDefaults::setValue(key, u"x"_s);
        YLUserDefaults::setValue(CACHE_DESIGN_SHOW_GUIDE, false);
        for (const char* key : {"lint_check_libs", "lint_ignore_items", "asset_lib_id", "someone_elses_key"})
            YLUserDefaults::setValue(QString::fromLatin1(key), u"x"_s);
    }

    static QStringList storedKeys()
    {
        // Sorted so that comparing with a fixed list does not depend on the order in which the
        // settings return their keys.
        QStringList keys = YLUserDefaults::open()->allKeys();
        keys.sort();
        return keys;
    }
};

TEST_F(YLClearCacheTest, RemovesExactlyThePluginsStoredStateAndTellsTheUser)
{
    YLActionController::clearCache();
    EXPECT_EQ(storedKeys(), (QStringList{u"design_show_guide"_s, u"someone_elses_key"_s}));
    EXPECT_FALSE(YLLoginCache::userToken().has_value()) << "the token left the secure store too";
    // SetUp stored en-us for the user, so zh-cn shows that this choice is gone. The Chinese alert
    // texts below also show that the language falls back before the alert is put together.
    EXPECT_EQ(YLI18n::language(), u"zh-cn"_s) << "the settings file's language";
    ASSERT_EQ(m_alerts.shown.size(), 1);
    EXPECT_EQ(m_alerts.shown.first().messageText, u"缓存已清除"_s);
    EXPECT_EQ(m_alerts.shown.first().informativeText, u"插件的登录信息、设置和临时文件已全部清除。"_s);
    EXPECT_EQ(m_alerts.shown.first().buttons, QStringList{u"好的"_s});
}

TEST_F(YLClearCacheTest, RemovesEachTemporaryPathThatExistsAndNothingElse)
{
    const QString root = *YLPlatformPaths::temporaryRoot();
    // The order matters: the first four entries lie under paths that clearing removes, the last
    // two must survive. The loop below leaves out one of the first four by index.
    const QStringList made = {u"yalvo-sketch-plugin/images/a.png"_s, u"A.sketch"_s,
                              u"yalvo-design-data/jsons/1.json"_s,   u"yalvo-design-data/images/2.png"_s,
                              u"yalvo-design-data/keep.txt"_s,       u"other.txt"_s};
    // Round -1 creates all six files, and rounds 0 to 3 each skip one removable file. In round 2,
    // for example, 1.json is not written, and the images folder must still go. A missing path must
    // not stop the removal of the others.
    for (int omitted = -1; omitted < 4; ++omitted) {
        SCOPED_TRACE(omitted);
        for (int index = 0; index < made.size(); ++index) {
            if (index == omitted)
                continue;
            const QString path = root + u'/' + made[index];
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
        YLActionController::clearCache();
        EXPECT_FALSE(QFileInfo::exists(root + u"/yalvo-sketch-plugin"_s));
        EXPECT_FALSE(QFileInfo::exists(root + u"/A.sketch"_s));
        EXPECT_FALSE(QFileInfo::exists(root + u"/yalvo-design-data/jsons"_s));
        EXPECT_FALSE(QFileInfo::exists(root + u"/yalvo-design-data/images"_s));
        EXPECT_TRUE(QFileInfo::exists(root + u"/yalvo-design-data/keep.txt"_s));
        EXPECT_TRUE(QFileInfo::exists(root + u"/other.txt"_s));
    }
}

TEST_F(YLClearCacheTest, ASymlinkedTemporaryFolderIsNotFollowed)
{
    const QString root = *YLPlatformPaths::temporaryRoot();
    QTemporaryDir elsewhere;
    QFile(elsewhere.filePath(u"precious.txt"_s)).open(QIODevice::WriteOnly);
    // QFile::link takes the target first and the link's own name second, so the plug-in's
    // temporary folder becomes a link to a directory outside it.
    QFile::link(elsewhere.path(), root + u"/yalvo-sketch-plugin"_s);
    YLActionController::clearCache();
    // The link itself must go while the file behind it stays. A recursive removal that went
    // through the link would delete precious.txt.
    EXPECT_FALSE(QFileInfo(root + u"/yalvo-sketch-plugin"_s).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(u"precious.txt"_s)));
}

TEST_F(YLClearCacheTest, WithOnlyTheLibraryWindowOpenItIsReTitledAndSentToSignIn)
{
    YLActionController::openWindow(YLActionController::Library);
    EXPECT_EQ(pagePath(YLActionController::Library), u"/library/home"_s);
    YLActionController::clearCache();
    YLAppWindow* library = YLActionController::window(YLActionController::Library);
    // Clearing resets the language, so an open window needs its new title as well as the login
    // page. The design window must still be null afterwards: clearing updates open windows and
    // does not create others.
    EXPECT_EQ(library->window()->windowTitle(), u"设计系统"_s);
    EXPECT_EQ(pagePath(YLActionController::Library), u"/login/online"_s);
    EXPECT_EQ(YLActionController::window(YLActionController::Design), nullptr);
    EXPECT_EQ(m_alerts.shown.size(), 1);
}

TEST_F(YLClearCacheTest, DropsTheDesignAndLintViewModelsKeepsTheAssetsAndNavigatesHiddenWindows)
{
    // Opens every slot but the library's, the one module window the test above covers by itself.
    for (unsigned slot : {0u, 2u, 3u, 4u})
        YLActionController::openWindow(slot);
    // The static casts rely on each slot holding its own window class, which the first test checks
    // through className().
    auto* design = static_cast<YLDesignWindow*>(YLActionController::window(YLActionController::Design));
    auto* asset = static_cast<YLAssetWindow*>(YLActionController::window(YLActionController::Asset));
    auto* lint = static_cast<YLLintWindow*>(YLActionController::window(YLActionController::Lint));
    // The models are created without a parent and watched through QPointers, so the test can tell
    // a model that was deleted from one the window merely let go of.
    QPointer<QObject> designModel = new QObject, assetModel = new QObject;
    QPointer<YLLintMainViewModel> lintModel = new YLLintMainViewModel(lint->request());
    design->setHomeViewModel(designModel);
    asset->setHomeViewModel(assetModel);
    lint->setMainViewModel(lintModel);
    // Hiding keeps the window in its slot. Clearing must still move it to the login page, or it
    // would come back showing a signed-in page, and must not make it visible while doing so.
    lint->hideWindow();
    QWidget* aboutPage = YLActionController::window(YLActionController::About)->window()->contentViewController();

    YLActionController::clearCache();
    EXPECT_EQ(design->homeViewModel(), nullptr);
    EXPECT_EQ(lint->mainViewModel(), nullptr);
    YL_TRY_VERIFY(designModel.isNull() && lintModel.isNull());
    EXPECT_EQ(asset->homeViewModel(), assetModel.data());
    EXPECT_EQ(pagePath(YLActionController::Lint), u"/login/online"_s) << "a hidden window gets the page all the same";
    EXPECT_FALSE(lint->window()->isVisible());
    EXPECT_EQ(YLActionController::window(YLActionController::About)->window()->contentViewController(), aboutPage);
}

// Gives the controller a temporary plug-in folder in which manifest.json lies beside
// Yalvo.framework. The base TearDown resets the framework path before the folder is deleted,
// because members are destroyed after TearDown.
class YLPluginTitlesTest : public YLActionControllerTest
{
protected:
    void SetUp() override
    {
        YLActionControllerTest::SetUp();
        QDir(m_plugin.path()).mkpath(u"Yalvo.framework"_s);
        YLBundle::setFrameworkPathForTesting(m_plugin.filePath(u"Yalvo.framework"_s));
    }

    QString manifestPath() const { return m_plugin.filePath(u"manifest.json"_s); }
    // WriteOnly truncates, so a short manifest leaves nothing of a longer one behind. The file is
    // closed on return, so the bytes are on disk before the controller reads them.
    void writeManifest(const QByteArray& bytes)
    {
        QFile file(manifestPath());
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // Reads the manifest from the source tree, so the title tests notice when its layout and the
    // controller's expectations drift apart.
    static QByteArray shippedManifest()
    {
        QFile file(QStringLiteral(YL_RESOURCES_SOURCE_DIR) + u"/../plugin/manifest.json"_s);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    QByteArray readManifest() const
    {
        QFile file(manifestPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // The host's menu as it stands after loading the plug-in's manifest.
    MSMenuItem* buildHostMenu(const QString& pluginsTitle, const QString& pluginTitle)
    {
        MSMenu* main = MSSketchApplication::sketchApp()->mainMenu();
        // The File menu here and the Manage Plugins item below come first, so the plug-in's item
        // cannot be found by simply taking the first entry.
        main->addItemWithTitle(u"File"_s)->setSubmenu(new MSMenu(u"File"_s));
        MSMenuItem* plugins = main->addItemWithTitle(pluginsTitle);
        plugins->setSubmenu(new MSMenu(pluginsTitle));
        plugins->submenu()->addItemWithTitle(u"Manage Plugins…"_s);
        MSMenuItem* plugin = plugins->submenu()->addItemWithTitle(pluginTitle);
        auto* submenu = new MSMenu;
        plugin->setSubmenu(submenu);
        // Positions matter to the tests: 0 toolbar, 1 separator, 2 upload, 3 design system with
        // its own two items, 4 lint, 5 separator, 6 clear cache, 7 about.
        submenu->addItemWithTitle(u"工具栏"_s);
        submenu->addSeparatorItem();
        submenu->addItemWithTitle(u"上传设计稿"_s);
        MSMenuItem* system = submenu->addItemWithTitle(u"设计系统"_s);
        system->setSubmenu(new MSMenu);
        system->submenu()->addItemWithTitle(u"组件库"_s);
        system->submenu()->addItemWithTitle(u"设计资产"_s);
        submenu->addItemWithTitle(u"设计规范检查"_s);
        submenu->addSeparatorItem();
        submenu->addItemWithTitle(u"清除缓存"_s);
        submenu->addItemWithTitle(u"关于"_s);
        return plugin;
    }

    QTemporaryDir m_plugin;
};

TEST_F(YLPluginTitlesTest, ALanguageChangeRewritesExactlyTheManifestsTitles)
{
    // The manifest must be in place before changeLanguage, since the language listener is what
    // rewrites it.
    writeManifest(shippedManifest());
    const QJsonObject before = QJsonDocument::fromJson(shippedManifest()).object();
    YLI18n::changeLanguage(u"en-us"_s);
    const QByteArray written = readManifest();
    EXPECT_FALSE(written.contains('\n')) << "written compact";
    QJsonObject after = QJsonDocument::fromJson(written).object();
    EXPECT_EQ(after.value("menu"_L1).toObject().value("title"_L1).toString(), u"❤️ Yalvo"_s);
    const QJsonArray commands = after.value("commands"_L1).toArray();
    // In the order of the manifest's commands, which is not the menu's order: the plug-in's own
    // name comes first, and lint precedes the libraries.
    const QStringList names = {u"Yalvo"_s,     u"Toolbar"_s,       u"Upload Designs"_s, u"Design Lint"_s,
                               u"Libraries"_s, u"Design Assets"_s, u"Clear Cache"_s,    u"About"_s};
    for (qsizetype index = 0; index < commands.size(); ++index)
        EXPECT_EQ(commands.at(index).toObject().value("name"_L1).toString(), names.at(index));
    EXPECT_EQ(after.value("menu"_L1).toObject().value("items"_L1).toArray().at(3).toObject().value("title"_L1),
              u"Design System"_s);

    // Putting the old titles back gives the file as shipped: nothing else changed.
    QJsonObject menu = after.value("menu"_L1).toObject();
    menu.insert("title"_L1, before.value("menu"_L1).toObject().value("title"_L1));
    QJsonArray items = menu.value("items"_L1).toArray();
    // JSON values are copies, so a change to items has to be inserted into menu, and menu into
    // after, before the comparison sees it. Entry 3 is the design system submenu, the one menu
    // item holding a title.
    items.replace(3, before.value("menu"_L1).toObject().value("items"_L1).toArray().at(3));
    menu.insert("items"_L1, items);
    after.insert("menu"_L1, menu);
    after.insert("commands"_L1, before.value("commands"_L1));
    EXPECT_EQ(after, before);
}

TEST_F(YLPluginTitlesTest, AManifestOfAnotherShapeIsLeftUntouched)
{
    const QByteArray shipped = shippedManifest();
    QJsonObject shortCommands = QJsonDocument::fromJson(shipped).object();
    QJsonArray commands = shortCommands.value("commands"_L1).toArray();
    // Leaves seven of the eight commands, so titles can no longer be matched to commands by
    // position.
    commands.removeLast();
    shortCommands.insert("commands"_L1, commands);
    QJsonObject flatMenu = QJsonDocument::fromJson(shipped).object();
    QJsonObject menu = flatMenu.value("menu"_L1).toObject();
    QJsonArray items = menu.value("items"_L1).toArray();
    // Puts a plain string where the design system object is expected, so there is no title to
    // replace.
    items.replace(3, u"yalvo_menu_action_library"_s);
    menu.insert("items"_L1, items);
    flatMenu.insert("menu"_L1, menu);
    // toJson() indents by default, so for the two altered manifests even a rewrite with unchanged
    // content would show up as different bytes, because the controller writes compact JSON.
    const std::pair<const char*, QByteArray> rows[] = {
        {"not JSON", "{\"menu\": "},
        {"an array", "[1, 2, 3]"},
        {"seven commands", QJsonDocument(shortCommands).toJson()},
        {"menu entry 3 not an object", QJsonDocument(flatMenu).toJson()},
        {"empty file", ""},
    };
    for (const auto& [name, bytes] : rows) {
        SCOPED_TRACE(name);
        writeManifest(bytes);
        // A new capture for each row, so a message logged for an earlier row cannot satisfy this
        // one.
        YLLogCapture log;
        YLActionController::modifyPluginMenu();
        EXPECT_EQ(readManifest(), bytes);
        EXPECT_TRUE(log.contains(u"manifest has an unexpected shape, left untouched"_s));
    }
    // An absent manifest is a separate case with its own message, and the controller must not
    // create the file.
    QFile::remove(manifestPath());
    YLLogCapture log;
    YLActionController::modifyPluginMenu();
    EXPECT_FALSE(QFileInfo::exists(manifestPath()));
    EXPECT_TRUE(log.contains(u"manifest is not readable, left untouched"_s));
}

TEST_F(YLPluginTitlesTest, TheHostMenuIsReTitledAndItsSeparatorsLeftAlone)
{
    MSMenuItem* plugin = buildHostMenu(u"Plugins"_s, u"❤️ 雅沃"_s);
    YLI18n::changeLanguage(u"en-us"_s);
    EXPECT_EQ(plugin->title(), u"❤️ Yalvo"_s);
    QStringList titles;
    for (MSMenuItem* item : plugin->submenu()->itemArray())
        titles.append(item->isSeparatorItem() ? u"-"_s : item->title());
    EXPECT_EQ(titles, (QStringList{u"Toolbar"_s, u"-"_s, u"Upload Designs"_s, u"Design System"_s, u"Design Lint"_s,
                                   u"-"_s, u"Clear Cache"_s, u"About"_s}));
    EXPECT_EQ(plugin->submenu()->itemAtIndex(3)->submenu()->itemAtIndex(0)->title(), u"Libraries"_s);
    EXPECT_EQ(plugin->submenu()->itemAtIndex(3)->submenu()->itemAtIndex(1)->title(), u"Design Assets"_s);
    // The separator keeps its empty title. Had separators been counted when handing out titles,
    // the items after index 1 would have received the wrong ones.
    EXPECT_EQ(plugin->submenu()->itemAtIndex(1)->title(), QString());
}

TEST_F(YLPluginTitlesTest, AnEditionsItemIsFoundByItsSuffixAndFoundAgainAfterItsTitleChanged)
{
    // Covers the Chinese title of the host's Plugins menu and an item whose name after the heart
    // differs from the two names used elsewhere.
    MSMenuItem* plugin = buildHostMenu(u"插件"_s, u"❤️ Sylvane"_s);
    YLI18n::changeLanguage(u"zh-cn"_s);
    EXPECT_EQ(plugin->title(), u"❤️ 雅沃"_s);
    plugin->setTitle(u"❤️ 需求原型设计"_s); // an edition's own wording no suffix matches
    // No known suffix matches the title now, so the item can be reached only through what the
    // first language change found. Without that earlier change this one would leave it alone.
    YLI18n::changeLanguage(u"en-us"_s);
    EXPECT_EQ(plugin->title(), u"❤️ Yalvo"_s);
    EXPECT_EQ(plugin->submenu()->itemAtIndex(7)->title(), u"About"_s);
}

TEST_F(YLPluginTitlesTest, AHostWithoutThePluginsMenuOrWithAShortMenuIsLeftAsItIs)
{
    MSMenu* main = MSSketchApplication::sketchApp()->mainMenu();
    MSMenuItem* tools = main->addItemWithTitle(u"Tools"_s);
    tools->setSubmenu(new MSMenu);
    // The same title as the plug-in's item but under another menu. It must stay as it is, because
    // the search is limited to the Plugins menu.
    MSMenuItem* lookalike = tools->submenu()->addItemWithTitle(u"❤️ 雅沃"_s);
    YLI18n::changeLanguage(u"en-us"_s);
    EXPECT_EQ(lookalike->title(), u"❤️ 雅沃"_s);

    MSMenuItem* plugins = main->addItemWithTitle(u"Plugins"_s);
    plugins->setSubmenu(new MSMenu);
    MSMenuItem* shortItem = plugins->submenu()->addItemWithTitle(u"❤️ 雅沃"_s);
    shortItem->setSubmenu(new MSMenu);
    shortItem->submenu()->addItemWithTitle(u"工具栏"_s);
    // The language is already en-us, yet the titles below are expected to change, so the listeners
    // must also run when the same language is set again.
    YLI18n::changeLanguage(u"en-us"_s);
    EXPECT_EQ(shortItem->title(), u"❤️ Yalvo"_s);
    // The submenu ends after one item where eight are expected. The item that exists is re-titled
    // and the remaining titles are dropped.
    EXPECT_EQ(shortItem->submenu()->itemAtIndex(0)->title(), u"Toolbar"_s);
}

TEST_F(YLPluginTitlesTest, ALanguageChangeReTitlesEveryOpenWindow)
{
    YLActionController::openWindow(YLActionController::Design);
    // The about window receives no document events, but a language change must still reach it.
    YLActionController::openWindow(YLActionController::About);
    YLI18n::changeLanguage(u"zh-tw"_s);
    EXPECT_EQ(YLActionController::window(YLActionController::Design)->window()->windowTitle(), u"設計稿上傳"_s);
    EXPECT_EQ(YLActionController::window(YLActionController::About)->window()->windowTitle(), u"關於"_s);
}

} // namespace
