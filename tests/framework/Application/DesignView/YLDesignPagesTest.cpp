/*
 * Checks how the design window's pages behave: the home page's choices, the hand-over to upload or
 * lint, the progress, failure and success pages, and the first-run guide. showHome builds a window
 * and waits for its data; the tests then act on widgets or view models and read the result from
 * the page, the caches or a recorder. Server replies are scripted through m_standin, opened links
 * are kept by m_browser, and hand-overs end in YLHandOverRecorder. Caches, language, timings and
 * the recorder's list outlive a single window, so they are reset in set-up, between passes or at
 * the end.
 */
#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/YLDesignHomeViewController.h"
#include "Application/Design/View/YLDesignScenes.h"
#include "Application/Design/View/YLDesignUploadFailureViewController.h"
#include "Application/Design/View/YLDesignUploadProgressViewController.h"
#include "Application/Design/View/YLDesignUploadSuccessViewController.h"
#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Design/ViewModel/YLDesignUploadProgressViewModel.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "Application/YLScenes.h"
#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/UIComponent/YLCheckbox.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/UIComponent/YLProgressView.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLTimings.h"

#include "framework/Application/Common/YLHostVersionScope.h"
#include "framework/Application/Design/YLDesignWindowTestSupport.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "support/YLTestWait.h"
#include "support/YLWindowDriver.h"

#include "app/MSLayerArray.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the page a hand-over goes to, keeping what it was handed.
class YLHandOverRecorder final : public YLViewController
{
public:
    // Static because the storyboard creates the page and the test holds no pointer to it. All
    // recorders share the list, so it has to be cleared before hand-overs are counted.
    static inline QList<std::pair<QString, QVariantMap>> received;
    explicit YLHandOverRecorder(QString path) : m_path(std::move(path)) {}

protected:
    // Loading the view is the moment of recording. A page opened without parameters is recorded
    // with an empty map, so it still counts as a hand-over.
    void viewDidLoad() override
    {
        YLViewController::viewDidLoad();
        setObjectName(m_path);
        received.append({m_path, viewRouterParams().value_or(QVariantMap())});
    }

private:
    // Tells the recorders apart, since one class takes the place of both the progress and the lint
    // page.
    QString m_path;
};

// Joins the window fixture with the driver that finds pages, dialogs and controls in the current
// window.
class YLDesignPagesTest : public YLDesignWindowTest, public YLWindowDriver
{
protected:
    // The driver gets a function rather than a pointer because tests replace m_window many times.
    // Bases are built before members, so the function may be called only once the fixture is
    // complete.
    YLDesignPagesTest() : YLWindowDriver([this] { return m_window.get(); }) {}

    void SetUp() override
    {
        // The in-memory store is put in place before the base set-up runs, so anything saved
        // through the shared store from then on stays in memory.
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        YLDesignWindowTest::SetUp();
        YLScenes::registerScenes();
        YLMessage::resetForTesting();
        // The recorder's list is static and would otherwise still hold the hand-overs of an
        // earlier test.
        YLHandOverRecorder::received.clear();
        YLDesignCache::setShowGuide(false);
        m_browser.loadsPages = false;
    }

    void TearDown() override
    {
        // The window goes first, while the scenes, language and base fixture it was built on still
        // stand.
        m_window.reset();
        YLStoryboard::clearForTesting();
        // The language is shared by the whole process, so it goes back to the one showHome uses by
        // default.
        YLI18n::changeLanguage(I18N_LANG_ZH_CN);
        YLDesignWindowTest::TearDown();
    }

    // Puts recorders in place of the progress and lint pages, so pressing upload ends in a
    // recorded hand-over and starts no real run. Call it after SetUp has registered the ordinary
    // scenes and before the button is pressed.
    void recordHandOvers()
    {
        YLStoryboard::registerScene(YLDesignScenes::Storyboard, u"YLDesignUploadProgressViewController"_s,
                                    [] { return new YLHandOverRecorder(u"/design/upload/progress"_s); });
        YLStoryboard::registerScene(u"YLDesignLintView"_s, u"YLDesignLintMainViewController"_s,
                                    [] { return new YLHandOverRecorder(u"/design/lint/main"_s); });
    }

    // The design window on its home page, once teams, app and groups have loaded.
    YLDesignHomeViewController* showHome(const QString& language = I18N_LANG_ZH_CN)
    {
        // The language is set before the window is built, because the pages take their texts while
        // they are being made.
        YLI18n::changeLanguage(language);
        YLLoginCache::setUserLang(language);
        m_window = std::make_unique<YLDesignWindow>(*m_request);
        m_window->initWindow();
        m_window->showWindow();
        YLDesignHomeViewController* home = page<YLDesignHomeViewController>();
        // Null means that some other page is showing; callers assert on it, since ASSERT macros
        // cannot be used in a function that returns a value.
        if (!home)
            return nullptr;
        // That nothing is loading would also be true before the first load has begun, so a
        // selected group is required as well.
        YL_TRY_VERIFY_FOR(home->viewModel()->selectedGroupInfo() && !home->viewModel()->isLoading(), 10000);
        return home;
    }

    // A host that counts frames as artboards, as today's does.
    YLHostVersionScope m_host{u"2025.2.1"_s};
    // Also holds the configuration, through which the upload test switches isTarsel.
    YLLoginTestResources m_resources;
    YLFetchingBrowser m_browser;
    // Declared last and so destroyed first, before the browser and resources it may use.
    std::unique_ptr<YLDesignWindow> m_window;
};

} // namespace

// The expected titles fit a padding as wide as the digits of count + 1. With 8 teams that is 9,
// one digit, giving "1."; with 9 it is 10, giving "01."; with 98 it is 99, still two digits; with
// 99 it is 100, giving "001.".
TEST_F(YLDesignPagesTest, TeamsAreNumberedWithPaddingFromNineAndNinetyNine)
{
    const struct
    {
        int count;
        QString first;
        QString last;
    } cases[] = {
        {8, u"1.t1"_s, u"8.t8"_s},       {9, u"01.t1"_s, u"09.t9"_s},       {98, u"01.t1"_s, u"98.t98"_s},
        {99, u"001.t1"_s, u"099.t99"_s}, {100, u"001.t1"_s, u"100.t100"_s},
    };
    for (const auto& row : cases) {
        QStringList names;
        for (int i = 1; i <= row.count; ++i)
            names.append(u"t%1"_s.arg(i));
        const QStringList titles = YLDesignHomeViewController::teamTitles(names);
        // The size is asserted first, because first() and last() need a list that is not empty.
        ASSERT_EQ(titles.size(), row.count);
        EXPECT_EQ(titles.first(), row.first) << row.count;
        EXPECT_EQ(titles.last(), row.last) << row.count;
    }
}

// Builds the home page once per language and compares its controls with the view model behind
// them, so the expected names and counts follow the loaded data.
TEST_F(YLDesignPagesTest, TheHomePageShowsTheChoicesInBothLanguages)
{
    openFixture(u"v139-sample-file.sketch"_s);
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLDesignHomeViewController* home = showHome(language);
        ASSERT_TRUE(home);
        auto* teams = child<QComboBox>(home, "teamSelectorView");
        ASSERT_EQ(teams->count(), home->viewModel()->teamInfos().size());
        // The bare "1." expects a list of at most eight teams; from nine on the first title would
        // start with "01.".
        EXPECT_EQ(teams->itemText(0), u"1."_s + home->viewModel()->teamInfos().first().name);
        EXPECT_EQ(teams->currentIndex(), 0);
        EXPECT_EQ(child<QPushButton>(home, "appSelectorView")->text(), home->viewModel()->selectedAppInfo()->name);
        // The root group shows a translated text rather than a name from the server.
        EXPECT_EQ(child<QPushButton>(home, "groupSelectorView")->text(),
                  YLI18n::localizedString(u"design_view_home_group_root_text"_s));
        auto* ranges = child<QComboBox>(home, "uploadTypeSelectorView");
        ASSERT_EQ(ranges->count(), 3);
        // The range entry ends with its page count in brackets, so three pages give "(3)".
        EXPECT_TRUE(ranges->itemText(0).endsWith(u"(%1)"_s.arg(home->viewModel()->allPages().size())));
        EXPECT_FALSE(child(home, "feedbackBtnView")->isVisible());
        ASSERT_GE(home->userMenu()->actions().size(), 2);
        // The first menu entry names the account and is disabled, so it serves as a heading and
        // not as a command.
        EXPECT_EQ(home->userMenu()->actions()[0]->text(), u"ana.ruiz@example.com"_s);
        EXPECT_FALSE(home->userMenu()->actions()[0]->isEnabled());
        // These positions and widths hold for the English layout only, so the Chinese pass is not
        // measured against them.
        if (language == I18N_LANG_EN_US) {
            EXPECT_EQ(child(home, "uploadSourceFileView")->x(), 66);
            EXPECT_EQ(child(home, "uploadSourceFileView")->width(), 169);
            EXPECT_EQ(child(home, "appHomeBtnView")->x(), 218);
            EXPECT_EQ(child(home, "appHomeBtnView")->width(), 70);
        }
        YLTestSupport::saveScreenshot(m_window->window(), u"design-home-"_s + language);
        m_window.reset();
    }
}

// With automatic matching the size box is hidden and the type box takes 203 in width; choosing a
// platform narrows it to 96 and shows the sizes beside it.
TEST_F(YLDesignPagesTest, TheAutomaticPlatformHidesTheSizesAndAChosenPlatformShowsItsMatchedSize)
{
    openFixture(u"v139-sample-file.sketch"_s);
    YLDesignHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    auto* types = child<QComboBox>(home, "deviceTypeSelectorView");
    auto* sizes = child<QComboBox>(home, "deviceSizeSelectorView");
    ASSERT_EQ(home->viewModel()->deviceType(), DESIGN_CONST_AUTO_MATCH);
    EXPECT_FALSE(sizes->isVisible());
    EXPECT_EQ(types->width(), 203);
    EXPECT_EQ(types->currentIndex(), 0);

    // The entry is looked up by its label, so the test does not depend on its place in the list;
    // -1 remains if it is missing and fails the assertion below.
    int ios = -1;
    for (int i = 0; i < types->count(); ++i)
        if (types->itemText(i) == u"iOS"_s)
            ios = i;
    ASSERT_GE(ios, 0);
    types->setCurrentIndex(ios);
    // QComboBox sends activated only when a user picks an entry, not on setCurrentIndex, so the
    // signal is sent by hand.
    emit types->activated(ios);
    EXPECT_TRUE(sizes->isVisible());
    EXPECT_EQ(types->width(), 96);
    // The matched index must select the entry in the box and also decide the size value that is
    // cached.
    const int matched = home->viewModel()->autoMatchDeviceSizeByType(u"iOS"_s);
    EXPECT_EQ(sizes->currentIndex(), matched);
    const auto iosSizes = YLDesignConfigData::getDeviceSizes(u"iOS"_s).value_or(QList<YLDesignDeviceSizeEntry>());
    // An unknown platform gives an empty list and fails here, before at() would read outside it.
    ASSERT_GT(iosSizes.size(), matched);
    EXPECT_EQ(YLDesignCache::deviceType(), u"iOS"_s);
    EXPECT_EQ(YLDesignCache::deviceSize(), iosSizes.at(matched).value);
    YLTestSupport::saveScreenshot(m_window->window(), u"design-home-ios-sizes"_s);
}

// First presses upload with an empty range, then hands over each range in turn and compares the
// parameters with the view model.
TEST_F(YLDesignPagesTest, TheUploadHandsEachRangeOverAndAnEmptyRangeShowsOneToast)
{
    recordHandOvers();
    MSDocument* document = openFixture(u"v146-render-artboard-multi.sketch"_s);
    ASSERT_TRUE(document);
    YLDesignHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    YLDesignHomeViewModel* viewModel = home->viewModel();
    ASSERT_FALSE(viewModel->allPages().isEmpty());
    auto* upload = child<QPushButton>(home, "uploadBtnView");

    // Nothing selected: the selected range is empty, one toast however often it is pressed.
    viewModel->changeUploadType(2);
    // Index 2 is the range of selected artboards, which is empty because nothing has been selected
    // in the document so far.
    ASSERT_EQ(viewModel->uploadType(), u"selectedArtboards"_s);
    QTest::mouseClick(upload, Qt::LeftButton);
    // The second press follows at once, so a toast per press would show up as two entries in the
    // list below.
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_EQ(toasts(), QStringList{YLI18n::localizedString(u"design_tips_artboard_no_null"_s)});
    EXPECT_TRUE(YLHandOverRecorder::received.isEmpty());
    EXPECT_TRUE(page<YLDesignHomeViewController>());

    // A layer inside an artboard counts its artboard as selected.
    QString artboardID;
    MSLayerPtr inner;
    // Looks for the first top-level layer that can hold others, counts as an artboard for the view
    // model and has a layer inside. The cast gives null for layers that are no group, and inner
    // stays null if none fits.
    for (const MSLayerPtr& layer : document->currentPage()->layers()) {
        auto* group = dynamic_cast<MSLayerGroup*>(layer.get());
        if (group && viewModel->allArtboards().contains(layer->objectID()) && !group->layers().isEmpty()) {
            artboardID = layer->objectID();
            inner = group->layers().first();
            break;
        }
    }
    ASSERT_TRUE(inner);

    // rangeIndex is the entry in the range box and name the upload type it must turn into. The
    // last row repeats the first with isTarsel on, which may change only the page that receives
    // the upload.
    const struct
    {
        int rangeIndex;
        QString name;
        bool tarsel;
    } cases[] = {{0, u"allPages"_s, false},
                 {1, u"allArtboards"_s, false},
                 {2, u"selectedArtboards"_s, false},
                 {0, u"allPages"_s, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE((row.name + (row.tarsel ? u" tarsel"_s : QString())).toStdString());
        // Cleared for each case, so the single entry read below belongs to this press.
        YLHandOverRecorder::received.clear();
        m_resources.setConfigs({{u"isTarsel"_s, row.tarsel}});
        // Showing the window again makes a new home page that reads the configuration just set, so
        // home is fetched again. The view model is kept between pages, which is why viewModel from
        // the start can still be compared.
        m_window->showWindow();
        home = page<YLDesignHomeViewController>();
        ASSERT_TRUE(home);
        document->setSelectedLayers({inner});
        // The window is told of the new selection before the range is chosen, so the selected
        // artboards are up to date when upload is pressed.
        m_window->handleDocumentAction(YLAppWindow::SelectionChanged, {});
        home->viewModel()->changeUploadType(row.rangeIndex);
        home->viewModel()->changeUploadSourceFile(true);
        QTest::mouseClick(child<QPushButton>(home, "uploadBtnView"), Qt::LeftButton);
        ASSERT_EQ(YLHandOverRecorder::received.size(), 1);
        const auto& [path, params] = YLHandOverRecorder::received.first();
        EXPECT_EQ(path, row.tarsel ? u"/design/lint/main"_s : u"/design/upload/progress"_s);
        EXPECT_EQ(params.value(u"uploadType"_s).toString(), row.name);
        EXPECT_EQ(params.value(u"teamID"_s).toString(), u"team-apps-3"_s);
        EXPECT_EQ(params.value(u"appID"_s).toString(), viewModel->selectedAppInfo()->_id);
        EXPECT_EQ(params.value(u"groupID"_s).toString(), u"root"_s);
        EXPECT_TRUE(params.value(u"isUploadSourceFile"_s).toBool());
        EXPECT_EQ(params.value(u"homeViewModel"_s).value<QObject*>(), viewModel);
        // For the selected range the expected ID is that of the artboard around the chosen layer,
        // not that of the layer itself.
        const QStringList expected = row.name == u"allPages"_s       ? viewModel->allPages()
                                     : row.name == u"allArtboards"_s ? viewModel->allArtboards()
                                                                     : QStringList{artboardID};
        EXPECT_EQ(params.value(u"artboards"_s).toStringList(), expected);
        // The source file must be chosen anew for the next upload.
        EXPECT_FALSE(viewModel->isUploadSourceFile());
    }
}

// Chooses another app and presses upload while its groups are loading, after their load has
// failed, or with no app at all. The outcome is either a hand-over with that app and its own root
// group, or a toast and no hand-over.
TEST_F(YLDesignPagesTest, TheUploadWaitsForTheChosenAppsGroupsAndNeverSendsAnotherAppsGroup)
{
    recordHandOvers();
    openFixture(u"v146-render-artboard-multi.sketch"_s);
    const struct
    {
        const char* name;
        QString appID;
        // The reply to the chosen app's next group load, and whether every later load gets it too;
        // none: the stand-in's own.
        std::optional<YLStandinReply> groups;
        bool always;
        // The toast instead of a hand-over.
        const char* refusal;
    } rows[] = {
        {"GroupsStillComing", u"app-ios"_s, YLStandinReply::ok(QJsonObject{{u"pages"_s, QJsonArray()}}).delayed(300),
         true, nullptr},
        {"GroupLoadFailedThenComes", u"app-ios"_s, YLStandinReply::dropped(), false, nullptr},
        {"GroupLoadKeepsFailing", u"app-ios"_s, YLStandinReply::dropped(), true,
         "design_view_home_group_placeholder_text"},
        {"NoApp", QString(), std::nullopt, false, "design_view_home_app_placeholder_text"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        YLHandOverRecorder::received.clear();
        YLMessage::resetForTesting();
        YLDesignHomeViewController* home = showHome();
        ASSERT_TRUE(home);
        YLDesignHomeViewModel* viewModel = home->viewModel();
        viewModel->changeUploadType(0);
        // The app at the start must be a different one, or a hand-over with the old app would go
        // unnoticed.
        ASSERT_NE(viewModel->selectedAppInfo()->_id, u"app-ios"_s);
        // A count of -1 keeps the reply for every later load, while 1 uses it once and leaves the
        // next load to the server's ordinary answer.
        if (row.groups)
            m_standin.scriptApi(u"GET"_s, u"app/module/app-ios/design"_s, *row.groups, row.always ? -1 : 1);
        // Chosen as the app picker does.
        const YLDesignAppInfoPtr chosen =
            row.appID.isEmpty() ? nullptr : YLDesignHomeViewModel::findAppByAppID(row.appID, viewModel->appInfos());
        viewModel->setSelectedAppInfo(chosen);
        if (chosen) {
            // The cached ID is changed along with the model before the groups are asked for, so
            // both name the same app.
            YLDesignCache::setAppID(chosen->_id);
            viewModel->getGroupsAndDefaultGroup();
            // A dropped reply has no delay, so the failed load is awaited and the press comes
            // after it. The reply delayed by 300 is not awaited, so there the press comes while
            // the groups are still on their way.
            if (row.groups && row.groups->delayMs == 0)
                YL_TRY_VERIFY(!viewModel->isLoading());
        }
        QTest::mouseClick(child<QPushButton>(home, "uploadBtnView"), Qt::LeftButton);
        // A refused upload leaves the same home page in place, apart from the toast.
        if (row.refusal) {
            YL_TRY_VERIFY(toasts().contains(YLI18n::localizedString(QString::fromLatin1(row.refusal))));
            EXPECT_TRUE(YLHandOverRecorder::received.isEmpty());
            EXPECT_EQ(page<YLDesignHomeViewController>(), home);
        } else {
            // Among the rows that end in a hand-over, only the delayed one has this flag set, so
            // there nothing may be recorded right after the press. When the second load is quick,
            // nothing can be said about that moment.
            if (row.always)
                EXPECT_TRUE(YLHandOverRecorder::received.isEmpty()) << "nothing goes before the app's groups";
            YL_TRY_VERIFY(YLHandOverRecorder::received.size() == 1);
            const QVariantMap params = YLHandOverRecorder::received.first().second;
            EXPECT_EQ(params.value(u"appID"_s).toString(), u"app-ios"_s);
            EXPECT_EQ(params.value(u"groupID"_s).toString(), u"root"_s);
        }
        // A reply scripted without end would also answer the next row's loads, so the scripts are
        // cleared.
        m_standin.clearScripts();
        m_window.reset();
        // The cache still names app-ios, so it goes back to another app; otherwise the next row
        // would start on the very app it is meant to switch to.
        YLDesignCache::setAppID(u"app-web"_s);
    }
}

// Two home pages in one window share a view model; logging out has to delete it, so that the next
// user does not see the old teams.
TEST_F(YLDesignPagesTest, ChangingUserDropsTheKeptViewModelAndTheNextHomeLoadsTeamsAgain)
{
    YLDesignHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    // QPointer turns null when the object is deleted, so it can show both that the model is reused
    // and that it is gone later.
    QPointer<YLDesignHomeViewModel> first = home->viewModel();
    m_window->showWindow();
    ASSERT_TRUE(page<YLDesignHomeViewController>());
    EXPECT_EQ(page<YLDesignHomeViewController>()->viewModel(), first) << "a new page reuses the kept view model";
    // Counted before the change of user, so a higher number afterwards proves a new request and
    // not a cached list.
    const qsizetype teamLoads = m_standin.receivedApi(u"GET"_s, u"team"_s).size();

    page<YLDesignHomeViewController>()->changeUser();
    EXPECT_FALSE(YLLoginCache::isLogin());
    // The deletion may come later than changeUser itself, so it is awaited.
    YL_TRY_VERIFY(!first);
    // Logs in again, because the next home page needs a logged-in user to load its teams.
    YLLoginCache::updateLoginState(true);
    home = showHome();
    ASSERT_TRUE(home);
    EXPECT_GT(m_standin.receivedApi(u"GET"_s, u"team"_s).size(), teamLoads);
}

// Opens the failure page by path with each type of failure; only a stopped upload shows the
// warning picture, the others show the error picture.
TEST_F(YLDesignPagesTest, TheFailurePageShowsTheWarningOnlyForAStop)
{
    const struct
    {
        QString type;
        bool warning;
    } cases[] = {{u"discontinue"_s, true},
                 {u"http_error"_s, false},
                 {u"auth_error"_s, false},
                 {u"parse_error"_s, false},
                 {u"program_error"_s, false}};
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        YLI18n::changeLanguage(language);
        m_window = std::make_unique<YLDesignWindow>(*m_request);
        m_window->initWindow();
        // The qualified call runs YLAppWindow's own showWindow; the page to test then comes from
        // navigatorByPath.
        m_window->YLAppWindow::showWindow();
        for (const auto& row : cases) {
            SCOPED_TRACE(row.type.toStdString());
            // The title holds markup on purpose, to see that it is shown as written and not turned
            // into bold text.
            m_window->navigatorByPath(u"/design/upload/failure"_s,
                                      QVariantMap{{u"type"_s, row.type},
                                                  {u"title"_s, u"<b>Stopped</b>"_s},
                                                  {u"desc"_s, u"Reason for "_s + row.type}});
            auto* failure = page<YLDesignUploadFailureViewController>();
            ASSERT_TRUE(failure);
            EXPECT_EQ(child(failure, "warnImageView")->isVisible(), row.warning);
            EXPECT_EQ(child(failure, "errorImageView")->isVisible(), !row.warning);
            auto* title = child<QLabel>(failure, "failureTitleView");
            EXPECT_EQ(title->text(), u"<b>Stopped</b>"_s);
            // QLabel::text() returns the raw string whatever the format, so the plain format has
            // to be checked separately.
            EXPECT_EQ(title->textFormat(), Qt::PlainText);
            EXPECT_EQ(child<QLabel>(failure, "failureDescView")->text(), u"Reason for "_s + row.type);
            if (language == I18N_LANG_EN_US) {
                EXPECT_EQ(child(failure, "contactYalvoBtnView")->x(), 115);
                EXPECT_EQ(child(failure, "contactYalvoBtnView")->width(), 70);
            }
            // One picture of each kind is enough: the other types differ from http_error only in
            // their text.
            if (row.type == u"discontinue"_s || row.type == u"http_error"_s)
                YLTestSupport::saveScreenshot(m_window->window(),
                                              u"design-upload-failure-%1-%2"_s.arg(row.type, language));
        }
        // Pressed on the page of the last case; the list of visits is checked before last() reads
        // from it.
        QTest::mouseClick(child<QPushButton>(page<QWidget>(), "contactYalvoBtnView"), Qt::LeftButton);
        ASSERT_FALSE(m_browser.visits.isEmpty());
        EXPECT_EQ(m_browser.visits.last().url, QUrl(YLLoginViewModel::storedUrl(u"feedback"_s)));
        m_window.reset();
    }
}

// Opens the success page with different records and checks both the address it builds and the one
// the browser receives.
TEST_F(YLDesignPagesTest, TheSuccessPageOpensTheAppWithThePublishedPagesChosen)
{
    const QString homepage = YLLoginViewModel::storedUrl(u"homepage"_s);
    // An invalid variant stands for a record without any IDs. That and an empty list both give the
    // plain address. The IDs p1 and p&2 become the JSON array ["p1","p&2"] in percent form: %5B
    // and %5D are the brackets, %22 the quotes, %2C the comma. The ampersand must become %26, or
    // it would start a new query parameter.
    const struct
    {
        QVariant ids;
        QString link;
    } cases[] = {
        {QVariant(), homepage + u"/app/app-ios/design"_s},
        {QStringList{}, homepage + u"/app/app-ios/design"_s},
        {QStringList{u"p1"_s, u"p&2"_s}, homepage + u"/app/app-ios/design?selectPages=%5B%22p1%22%2C%22p%262%22%5D"_s},
    };
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        YLI18n::changeLanguage(language);
        m_window = std::make_unique<YLDesignWindow>(*m_request);
        m_window->initWindow();
        m_window->YLAppWindow::showWindow();
        for (const auto& row : cases) {
            QVariantMap record{{u"appID"_s, u"app-ios"_s}, {u"groups"_s, QVariantList{}}};
            // The key is left out entirely for the first case, which is not the same as passing an
            // empty list.
            if (row.ids.isValid())
                record.insert(u"ids"_s, row.ids);
            m_window->navigatorByPath(u"/design/upload/success"_s, record);
            auto* success = page<YLDesignUploadSuccessViewController>();
            ASSERT_TRUE(success);
            EXPECT_EQ(success->viewModel().appDesignAddress(), row.link);
            // Visits add up over cases and languages, so each press is measured as one more than
            // before.
            const qsizetype visits = m_browser.visits.size();
            QTest::mouseClick(child<QPushButton>(success, "lookAppBtnView"), Qt::LeftButton);
            ASSERT_EQ(m_browser.visits.size(), visits + 1);
            EXPECT_EQ(m_browser.visits.last().url, QUrl(row.link));
        }
        auto* success = page<YLDesignUploadSuccessViewController>();
        QTest::mouseClick(child<QPushButton>(success, "notifyMemberBtnView"), Qt::LeftButton);
        // The last record named two pages, yet the notify address carries only its own parameter.
        EXPECT_EQ(m_browser.visits.last().url.toString(), homepage + u"/app/app-ios/design?update-notify=design"_s);
        if (language == I18N_LANG_EN_US) {
            EXPECT_EQ(child(success, "notifyMemberBtnView")->x(), 99);
            EXPECT_EQ(child(success, "notifyMemberBtnView")->width(), 102);
        }
        YLTestSupport::saveScreenshot(m_window->window(), u"design-upload-success-"_s + language);
        QTest::mouseClick(child<QPushButton>(success, "backHomeBtnView"), Qt::LeftButton);
        EXPECT_TRUE(page<YLDesignHomeViewController>());
        m_window.reset();
    }
}

// Holds an upload at its first check, so the progress page stays open long enough to watch its
// tips change and then be cancelled.
TEST_F(YLDesignPagesTest, TheProgressPageStartsAtOneAndChangesTipsOnlyWhileShown)
{
    // The timings are shared by the process; a copy is kept to be put back at the end, and the
    // time between tips is shortened so that several appear quickly.
    YLTimings saved = YLTimings::current();
    YLTimings::current().designUploadTip = 50;
    // The run waits on its checks: the network check never answers during this test.
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::ok(QJsonObject()).delayed(60000), 2);
    // Each language opens one progress page, and the two delayed replies above are scripted for
    // these two runs.
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLDesignHomeViewController* home = showHome(language);
        ASSERT_TRUE(home);
        // The progress page takes the home page's view model as a QObject pointer in its
        // parameters, so the home page has to be loaded first.
        m_window->navigatorByPath(u"/design/upload/progress"_s,
                                  QVariantMap{{u"homeViewModel"_s, QVariant::fromValue<QObject*>(home->viewModel())},
                                              {u"uploadType"_s, u"allPages"_s},
                                              {u"artboards"_s, QStringList{u"a"_s}}});
        auto* progress = page<YLDesignUploadProgressViewController>();
        ASSERT_TRUE(progress);
        // The bar starts at 1, not 0, while the first checks are still unanswered.
        EXPECT_EQ(progress->progressView()->progress(), 1);
        EXPECT_EQ(child<QLabel>(progress, "progressTipsView")->text(),
                  YLI18n::localizedString(u"design_view_upload_step_name_copy"_s));
        auto* tip = child<QLabel>(progress, "abstractTextView");
        QStringList seen{tip->text()};
        // The function runs at each poll and adds the current tip. Repeats are removed, so three
        // entries mean three different texts and therefore at least two changes.
        YL_TRY_VERIFY([&] {
            seen.append(tip->text());
            seen.removeDuplicates();
            return seen.size() >= 3;
        }());
        for (const QString& text : seen)
            EXPECT_FALSE(text.contains(u"雅沃"_s)) << text.toStdString();
        YLTestSupport::saveScreenshot(m_window->window(), u"design-upload-progress-"_s + language);

        // Leaving may delete the page, so it is watched by a QPointer; the timer is looked at only
        // if the page still exists.
        QPointer<YLDesignUploadProgressViewController> left = progress;
        ASSERT_EQ(page<YLDesignUploadProgressViewController>(), progress) << "the run is still waiting";
        QTest::mouseClick(child<QPushButton>(progress, "cancelUploadBtnView"), Qt::LeftButton);
        EXPECT_TRUE(page<YLDesignHomeViewController>());
        if (left)
            EXPECT_FALSE(left->tipTimer().isActive());
        m_window.reset();
    }
    // Puts the shared timings back for the tests that follow in the same process.
    YLTimings::current() = saved;
}

// Closing the window while the guide's dialog is open must delete the dialog too and not leave it
// standing alone.
TEST_F(YLDesignPagesTest, TheFirstRunGuideClosesWithItsWindow)
{
    YLDesignCache::setShowGuide(true);
    YLDesignHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    // Searches again at each call and gives null until a visible dialog holds the guide's page, so
    // it can be polled.
    const auto guide = [this]() -> QDialog* {
        for (QDialog* sheet : m_window->window()->findChildren<QDialog*>()) {
            if (sheet->isVisible() && sheet->findChild<QWidget*>(u"YLDesignGuideDialogViewController"_s))
                return sheet;
        }
        return nullptr;
    };
    YL_TRY_VERIFY(guide());
    QPointer<QDialog> sheet = guide();

    m_window->window()->close();

    // Waits until the dialog object is deleted; being hidden would not be enough.
    YL_TRY_VERIFY(sheet.isNull());
    EXPECT_FALSE(m_window->window()->isVisible());
}

// Replaces the guide's pages with plain ones and checks only what the home page does with them:
// which scene it opens, on which side of the control, and that a skipped guide stays closed.
TEST_F(YLDesignPagesTest, TheGuideStepsArePopoversAtTheirControlsAndEndForGood)
{
    YLDesignCache::setShowGuide(true);
    // Static, so the scene factories can use it without capturing it, even after this function has
    // ended. It is emptied first, as it keeps its content between runs.
    static QStringList made;
    made.clear();
    for (const char* scene : {"YLDesignGuideDialogViewController", "YLDesignGuideTeamViewController",
                              "YLDesignGuideGroupViewController", "YLDesignGuideRangeViewController",
                              "YLDesignGuideDeviceViewController", "YLDesignGuideSettingViewController"}) {
        const QString id = QString::fromLatin1(scene);
        // Each factory notes its scene and makes a page of 200 by 80, so the positions below do
        // not depend on real contents. The ID is captured by value because the loop variable ends
        // with its pass.
        YLStoryboard::registerScene(YLDesignScenes::GuideStoryboard, id, [id] {
            made.append(id);
            auto* page = new YLViewController;
            page->setObjectName(id);
            page->resize(200, 80);
            return page;
        });
    }
    YLDesignHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    // The first team list opens the guide's dialog once the deferral has run.
    YL_TRY_VERIFY(made.contains(u"YLDesignGuideDialogViewController"_s));

    const struct
    {
        int step;
        const char* anchor;
        QString scene;
        bool below;
    } steps[] = {{0, "teamSelectorView", u"YLDesignGuideTeamViewController"_s, true},
                 {1, "groupSelectorView", u"YLDesignGuideGroupViewController"_s, true},
                 {2, "uploadTypeSelectorView", u"YLDesignGuideRangeViewController"_s, true},
                 {3, "deviceTypeSelectorView", u"YLDesignGuideDeviceViewController"_s, true},
                 {4, "moreMenuBtnView", u"YLDesignGuideSettingViewController"_s, false}};
    // A QPointer, because the earlier step may be deleted as well as hidden when the next one
    // opens.
    QPointer<YLViewController> previous;
    for (const auto& row : steps) {
        SCOPED_TRACE(row.step);
        home->nextStepGuide(row.step);
        YLViewController* shownStep = home->guideViewController();
        ASSERT_TRUE(shownStep);
        EXPECT_EQ(shownStep->objectName(), row.scene);
        EXPECT_EQ(shownStep->delegate(), home);
        EXPECT_TRUE(shownStep->isVisible());
        QWidget* anchor = child(home, row.anchor);
        // The control's rectangle in the home page's coordinates, in which the popover's position
        // is compared.
        const QRect anchorRect(anchor->mapTo(home, QPoint(0, 0)), anchor->size());
        // Only the side is checked here: the plain pages must start no higher than the control's
        // last row, or end no lower than its first.
        if (row.below)
            EXPECT_GE(shownStep->y(), anchorRect.bottom());
        else
            EXPECT_LE(shownStep->geometry().bottom(), anchorRect.top());
        if (previous)
            EXPECT_FALSE(previous->isVisible()) << "a step dismisses the one before";
        previous = shownStep;
        YLTestSupport::saveScreenshot(m_window->window(), u"design-home-guide-step-%1"_s.arg(row.step));
    }
    // Steps are numbered 0 to 4 only.
    home->nextStepGuide(5);
    // A step outside the range changes nothing, so the popover of step 4 is still the current one.
    EXPECT_EQ(home->guideViewController(), previous.data());

    home->skipGuide();
    EXPECT_FALSE(home->guideViewController());
    EXPECT_FALSE(YLDesignCache::showGuide());
    // Emptied so that any dialog opened from here on would show up as a new entry.
    made.clear();
    m_window->showWindow();
    ASSERT_TRUE(page<YLDesignHomeViewController>());
    home = page<YLDesignHomeViewController>();
    // Asks for the guide outright, so its staying away is due to the stored flag and not to a
    // missing request.
    home->updateView(DESIGN_UPDATE_VIEW_HOME_SHOW_GUIDE, {});
    bool deferred = false;
    // That something does not happen cannot be polled for. The test waits twice the deferral
    // instead, by which time a deferred opening would have run.
    QTimer::singleShot(YLTimings::current().deferral * 2, [&deferred] { deferred = true; });
    YL_TRY_VERIFY(deferred);
    EXPECT_FALSE(made.contains(u"YLDesignGuideDialogViewController"_s)) << "the guide does not open again";
}

// Gives the selected app names with special characters and reads them back from the button.
TEST_F(YLDesignPagesTest, NamesWithAnAmpersandOrMarkupShowAsTyped)
{
    YLDesignHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    YLDesignHomeViewModel* viewModel = home->viewModel();
    const struct
    {
        const char* name;
        QString text;
    } rows[] = {{"Ampersand", u"R&D"_s}, {"Doubled", u"A && B"_s}, {"Trailing", u"Q&"_s}, {"Markup", u"<b>Lab</b>"_s}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy is renamed, so the app info shared with the model's list keeps its own name.
        auto app = std::make_shared<YLDesignAppInfo>(*viewModel->selectedAppInfo());
        app->name = row.text;
        viewModel->setSelectedAppInfo(app);
        // The page takes up the new name on this update, so it must come after the model has
        // changed.
        home->updateView(DESIGN_UPDATE_VIEW_HOME_APPS, {});
        auto* button = child<QPushButton>(home, "appSelectorView");
        // No keyboard shortcut is made of the name, and it reads as it was typed.
        EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty());
        // Qt shows "&&" on a button as one "&", so names are stored doubled: "R&D" is held as
        // "R&&D" and "A && B" as "A &&&& B". Halving the pairs must give back the name as typed.
        EXPECT_EQ(QString(button->text()).replace(u"&&"_s, u"&"_s), row.text);
    }
}

// Ticks the source file box under different server replies; the box and the view model must agree
// on whether the file is uploaded.
TEST_F(YLDesignPagesTest, TheSourceFileBoxShowsWhatTheUploadWillDo)
{
    // Without a scripted reply the server allows the file. A missing state, a state sent as text
    // instead of a number, and a dropped request all leave the box off.
    const struct
    {
        const char* name;
        std::optional<YLStandinReply> reply;
        bool on;
    } rows[] = {
        {"Allowed", std::nullopt, true},
        {"StateMissing", YLStandinReply::ok(QJsonObject{}), false},
        {"StateAsText", YLStandinReply::ok(QJsonObject{{u"state"_s, u"0"_s}}), false},
        {"RequestFails", YLStandinReply::dropped(), false},
    };
    YLDesignHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    YLDesignHomeViewModel* viewModel = home->viewModel();
    auto* box = child<YLCheckbox>(home, "uploadSourceFileView");
    ASSERT_TRUE(box);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an unticked box, so the click below is a request to turn it on.
        home->cancelUploadSourceFile();
        // The request carries the app's ID in its path, so the script has to name the app selected
        // at present.
        if (row.reply)
            m_standin.scriptApi(u"GET"_s, u"doc/verifySketchUpload/"_s + viewModel->selectedAppInfo()->_id, *row.reply);
        // The click is aimed near the top left corner, because mouseClick without a position would
        // hit the middle of the view.
        QTest::mouseClick(box->checkboxWrapView(), Qt::LeftButton, {}, QPoint(8, 8));
        // The box waits for the answer, then shows what the upload will do.
        YL_TRY_VERIFY(box->isEnabled());
        EXPECT_EQ(box->checked(), row.on);
        EXPECT_EQ(viewModel->isUploadSourceFile(), row.on);
    }
    // No scripted reply may be left over, which shows that the clicks really asked the server.
    EXPECT_EQ(m_standin.pendingScripts(), 0);
}
