#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Library/View/Dialog/YLLibraryDeleteDialogViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadCoverViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadFailureViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadNameViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadProgressViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadSuccessViewController.h"
#include "Application/Library/View/YLLibraryForceUpdateViewController.h"
#include "Application/Library/View/YLLibraryHomeListView.h"
#include "Application/Library/View/YLLibraryHomeViewController.h"
#include "Application/Library/View/YLLibraryNoTeamViewController.h"
#include "Application/Library/View/YLLibraryWindow.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlow.h"
#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"
#include "Application/YLScenes.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLCheckbox.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/UIComponent/YLProgressView.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"

#include "YLLibraryWindowTestSupport.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLWindowDriver.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace YLLibraryWindowSeed;

namespace {

class YLLibraryPagesTest : public YLLibraryStandinTest, public YLWindowDriver
{
protected:
    // The driver gets a function instead of a pointer because it is constructed before m_window
    // exists. The lambda reads the member at each call, so lookups follow whichever window is
    // current, and it must not run during construction.
    YLLibraryPagesTest() : YLWindowDriver([this] { return m_window.get(); }) {}

    void SetUp() override
    {
        // The shared store is replaced before the base class prepares its state, so whatever is
        // stored from then on stays in memory.
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        YLLibraryStandinTest::SetUp();
        YLScenes::registerScenes();
        // Tests that name no language run in Chinese, so an expected text looked up before the
        // window opens already matches it.
        YLI18n::changeLanguage(I18N_LANG_ZH_CN);
        // Toasts left from an earlier test could satisfy a wait on toasts() here.
        YLMessage::resetForTesting();
        // Addresses are only recorded, never loaded.
        m_browser.loadsPages = false;
    }

    void TearDown() override
    {
        m_window.reset();
        YLStoryboard::clearForTesting();
        YLLibraryStandinTest::TearDown();
    }

    // The library window, shown signed in, once its list has loaded.
    YLLibraryHomeViewController* showHome(const QString& language = I18N_LANG_ZH_CN)
    {
        // The language goes both to the translations and to the user's setting in the login cache,
        // so the two agree when the window opens.
        YLI18n::changeLanguage(language);
        YLLoginCache::setUserLang(language);
        // An assignment builds the new window before it destroys the old one. Loops over the
        // languages therefore reset m_window at the end of a round, so two windows do not exist at
        // once.
        m_window = std::make_unique<YLLibraryWindow>(*m_request);
        m_window->initWindow();
        m_window->showWindow();
        YLLibraryHomeViewController* home = this->home();
        // Null means that another page came up instead of the home page, so callers assert the
        // result before using it.
        if (!home)
            return nullptr;
        // This waits for a list with at least one library. A test of the empty list cannot use
        // showHome() and opens the window itself.
        YL_TRY_VERIFY_FOR(!home->listView()->libraries().isEmpty() && !home->loadingView(), 10000);
        // Rows are made when the list is drawn.
        YL_TRY_VERIFY(home->listView()->statusButton(home->listView()->libraries().first().libID));
        return home;
    }

    // The page is looked up at each call, so the result is current after a navigation. A pointer
    // kept from before may belong to a page that is gone.
    YLLibraryHomeViewController* home() const { return page<YLLibraryHomeViewController>(); }

    // A saved library document open in the host as the current document.
    MSDocument* openLibraryDocument(const QString& fixture = u"v112-text-styles.sketch"_s,
                                    const QString& fileName = u"Brand Kit.sketch"_s)
    {
        // The document is opened from a copy in the test's home folder, so the fixture itself is
        // not touched. The file name matters: without its suffix it becomes the name the upload
        // dialog proposes.
        const QString path = QDir(YLTestSupport::homePath()).filePath(fileName);
        // QFile::copy does not overwrite, so a copy left by an earlier test has to go first.
        QFile::remove(path);
        QFile::copy(YLTestSupport::fixturePath(fixture), path);
        // The copy takes over the permissions of its source. A read-only fixture would otherwise
        // give a document that cannot be saved.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return MSDocumentController::sharedDocumentController()->openDocument(path, true);
    }

    YLLoginTestResources m_resources;
    YLFetchingBrowser m_browser;
    // Declared last, so it would be destroyed before the two members above even if TearDown() had
    // not reset it.
    std::unique_ptr<YLLibraryWindow> m_window;
};

} // namespace

// The seeded user belongs to a single team, hence one entry in the selector. The whole page is
// built anew for each language, because the texts and the button's geometry depend on it.
TEST_F(YLLibraryPagesTest, TheHomePageShowsTheTeamsTheLibrariesAndTheVersionInBothLanguages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLLibraryHomeViewController* home = showHome(language);
        ASSERT_TRUE(home);
        auto* teams = child<QComboBox>(home, "teamSelectorView");
        ASSERT_EQ(teams->count(), 1);
        EXPECT_EQ(teams->itemText(0), u"1.Product Library"_s);
        EXPECT_TRUE(child<QLabel>(home, "pluginVersionView")->text().startsWith(u"Library "_s));
        auto* upload = child<QPushButton>(home, "library_upload_btn");
        EXPECT_TRUE(upload->isVisible());
        EXPECT_FALSE(child(home, "library_list_empty")->isVisible());
        if (language == I18N_LANG_EN_US) {
            // The two numbers fix the right edge as well: 326 + 174 = 500. A longer label has to
            // grow to the left.
            EXPECT_EQ(upload->x(), 326);
            EXPECT_EQ(upload->width(), 174);
        }
        // The user menu starts with the e-mail address, disabled.
        ASSERT_GE(home->userMenu()->actions().size(), 2);
        EXPECT_EQ(home->userMenu()->actions()[0]->text(), u"lena.park@example.com"_s);
        EXPECT_FALSE(home->userMenu()->actions()[0]->isEnabled());
        // The picture is fetched separately from the list, so showHome() may return before its
        // request has arrived.
        YL_TRY_VERIFY(!m_standin.received(u"GET"_s, u"/avatar/4294967397.png"_s).isEmpty());
        YLTestSupport::saveScreenshot(m_window->window(), u"library-home-"_s + language);
        m_window.reset();
    }
}

// One window is led through three states by changing a reply and calling showWindow() again, which
// asks the service anew and picks the page. The second language expects the home page first, so
// the replies scripted for the first must be used up by then.
TEST_F(YLLibraryPagesTest, TheWindowShowsTheEmptyStateTheNoTeamAndTheForcedUpdatePages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLI18n::changeLanguage(language);
        // Scripted before the window is made, since showing it already loads the list.
        m_standin.scriptApi(u"GET"_s, u"qv/lib/teamSketchLibs/"_s + Team, YLStandinReply::ok(QJsonArray()));
        m_window = std::make_unique<YLLibraryWindow>(*m_request);
        m_window->initWindow();
        m_window->showWindow();
        YLLibraryHomeViewController* home = this->home();
        ASSERT_TRUE(home);
        // An empty list looks the same before and after loading, so it cannot serve as the sign of
        // completion. The wait needs the request to have arrived and the loading view to be gone.
        YL_TRY_VERIFY(!m_standin.receivedApi(u"GET"_s, u"qv/lib/teamSketchLibs/"_s + Team).isEmpty() &&
                      !home->loadingView());
        EXPECT_TRUE(child(home, "library_list_empty")->isVisible());
        EXPECT_FALSE(child(home, "library_upload_btn")->isVisible());
        YLTestSupport::saveScreenshot(m_window->window(), u"library-home-empty-"_s + language);

        // The same window, told that the user has no team, must leave the home page.
        m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(QJsonArray()));
        m_window->showWindow();
        YL_TRY_VERIFY(page<YLLibraryNoTeamViewController>());
        auto* noTeam = page<YLLibraryNoTeamViewController>();
        EXPECT_TRUE(child<QLabel>(noTeam, "userNameView")->text().endsWith(u"Lena Park"_s));
        click(child<QPushButton>(noTeam, "lookDetailBtnView"));
        YLTestSupport::saveScreenshot(m_window->window(), u"library-noteam-"_s + language);

        // The address in this reply is the one the update button has to open, as the recorded
        // visit shows below.
        m_standin.scriptApi(
            u"GET"_s, u"software/checkUpdateForQiroPlugin"_s,
            YLStandinReply::envelope(1, u"ok"_s,
                                     QJsonObject{{u"stars"_s, 5}, {u"downloadURL"_s, u"https://example.com/p.zip"_s}}));
        m_window->showWindow();
        YL_TRY_VERIFY(page<YLLibraryForceUpdateViewController>());
        auto* update = page<YLLibraryForceUpdateViewController>();
        click(child<QPushButton>(update, "updateBtn"));
        ASSERT_FALSE(m_browser.visits.isEmpty());
        EXPECT_EQ(m_browser.visits.last().url, QUrl(u"https://example.com/p.zip"_s));
        YLTestSupport::saveScreenshot(m_window->window(), u"library-force-update-"_s + language);
        m_window.reset();
        // Without this the first round's list request would satisfy the wait of the second round
        // at once.
        m_standin.clearReceived();
    }
}

// The rows are made up and handed to the list view, so states that the seeded libraries do not
// have can be shown side by side.
TEST_F(YLLibraryPagesTest, EachStatusHasItsButtonDotBezelAndMenu)
{
    const struct
    {
        // The last two columns are the expected state of the menu's entries, open and delete. Open
        // is off just for a library still to be imported, which has no local file. Delete is off
        // just when such a library is also not editable, as there is then neither a local copy nor
        // a right to remove the cloud one.
        QString status;
        bool editable;
        QString titleKey;
        bool dot;
        bool accent;
        bool open;
        bool remove;
    } rows[] = {
        {LIBRARY_ITEM_STATUS_IMPORT, true, u"library_view_home_list_button_import"_s, false, true, false, true},
        {LIBRARY_ITEM_STATUS_IMPORT, false, u"library_view_home_list_button_import"_s, false, true, false, false},
        {LIBRARY_ITEM_STATUS_UPDATE, false, u"library_view_home_list_button_update"_s, true, true, true, true},
        {LIBRARY_ITEM_STATUS_ENABLE, false, u"library_view_home_list_button_enable"_s, false, true, true, true},
        {LIBRARY_ITEM_STATUS_ENABLED, false, u"library_view_home_list_button_enabled"_s, false, false, true, true},
    };
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLLibraryHomeViewController* home = showHome(language);
        ASSERT_TRUE(home);
        QList<YLLibraryInfo> libraries;
        for (const auto& row : rows) {
            YLLibraryInfo library = cloudLibrary(TextKit);
            // The list finds its rows by libID, so each made-up library needs its own. Import
            // occurs twice in the table, and the suffix keeps its editable row apart from the
            // other.
            library.libID = row.status + (row.editable ? u"-editable"_s : QString());
            library.status = row.status;
            library.editable = row.editable;
            libraries.append(library);
        }
        // This goes past the view model: the list shows exactly these five rows, in this order,
        // which lets the index below address both the table and the list.
        home->listView()->refreshListData(libraries);
        YLLibraryHomeListView* list = home->listView();
        // Rows appear when the list is drawn, so waiting for the last one covers those before it.
        YL_TRY_VERIFY(list->statusButton(libraries.last().libID));
        for (qsizetype i = 0; i < libraries.size(); ++i) {
            const auto& row = rows[i];
            SCOPED_TRACE(libraries[i].libID.toStdString());
            // The look is a pure function of the status. It is checked against the table first and
            // then against the drawn row, which tells a wrong rule from a wrong drawing.
            const auto look = YLLibraryHomeListView::statusLook(row.status);
            ASSERT_TRUE(look);
            EXPECT_EQ(look->titleKey, row.titleKey);
            QPushButton* button = list->statusButton(libraries[i].libID);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text(), YLI18n::localizedString(row.titleKey));
            EXPECT_EQ(list->updateDot(libraries[i].libID)->isVisible(), row.dot);
            // A button without the accent has an empty bezelColor property, so the property must
            // be empty exactly when the accent is not expected.
            EXPECT_EQ(button->property("bezelColor").toString().isEmpty(), !row.accent);
            QMenu* menu = list->rowMenu(libraries[i].libID);
            ASSERT_EQ(menu->actions().size(), 2);
            EXPECT_EQ(menu->actions()[0]->isEnabled(), row.open);
            EXPECT_EQ(menu->actions()[1]->isEnabled(), row.remove);
        }
        // A status outside the known ones has no look at all, rather than a default one.
        EXPECT_FALSE(YLLibraryHomeListView::statusLook(u"other"_s));
        // Rows alternate their tint; an open menu tints its row with the accent colour until it closes.
        auto* first = qobject_cast<YLKitBox*>(list->rowBox(libraries[0].libID));
        auto* second = qobject_cast<YLKitBox*>(list->rowBox(libraries[1].libID));
        EXPECT_NE(first->fillColor(), second->fillColor());
        // Kept to show that closing the menu restores the row's own tint, which differs from that
        // of the row above.
        const QColor normal = second->fillColor();
        // The list's handlers are called directly, so no popup has to open on screen.
        list->menuWillOpen(list->rowMenu(libraries[1].libID));
        EXPECT_EQ(second->fillColor(), YLAppearance::instance()->accentColor());
        list->menuDidClose(list->rowMenu(libraries[1].libID));
        EXPECT_EQ(second->fillColor(), normal);
        YLTestSupport::saveScreenshot(m_window->window(), u"library-list-states-"_s + language);
        m_window.reset();
    }
}

// Follows one library through its states: import, enabled, then switched off. The status names
// what the button stands for, so "enabled" is a library in use and "enable" is one that can be
// switched on.
TEST_F(YLLibraryPagesTest, ARowImportsSwitchesAndOpensItsLibrary)
{
    YLLibraryHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    YLLibraryHomeListView* list = home->listView();
    QPushButton* button = list->statusButton(TextKit);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("status").toString(), LIBRARY_ITEM_STATUS_IMPORT);
    click(button);
    // The ring takes the button's place within the click itself, before any reply, which also
    // keeps a second click from starting another import.
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(list->progressRing(TextKit)->isVisible());
    // From here on the button is asked for again instead of using the earlier pointer, so the
    // checks hold even if the row was rebuilt. The long limit covers the download and the loading
    // by the host.
    YL_TRY_VERIFY_FOR(list->statusButton(TextKit)->property("status").toString() == LIBRARY_ITEM_STATUS_ENABLED, 20000);
    EXPECT_TRUE(list->statusButton(TextKit)->isVisible());
    EXPECT_FALSE(list->progressRing(TextKit)->isVisible());
    EXPECT_TRUE(hostLibrary(u"Text Kit"_s)->enabled());

    // On an enabled library the same button switches it off. This needs no answer from the
    // service, so the row and the host are checked directly after the click.
    click(list->statusButton(TextKit));
    EXPECT_EQ(list->statusButton(TextKit)->property("status").toString(), LIBRARY_ITEM_STATUS_ENABLE);
    EXPECT_FALSE(hostLibrary(u"Text Kit"_s)->enabled());
    EXPECT_TRUE(list->statusButton(TextKit)->isEnabled());

    // The open item opens the downloaded file as a document.
    list->rowMenu(TextKit)->actions()[0]->trigger();
    // The document is looked up by the path of the downloaded file, so another open document
    // cannot satisfy the wait.
    YL_TRY_VERIFY(MSDocumentController::sharedDocumentController()->documentForURL(
        QUrl::fromLocalFile(YLLibraryHelper::libraryFilePath(u"Text Kit"_s))));
    YLTestSupport::saveScreenshot(m_window->window(), u"library-list-imported-zh-cn"_s);
}

// Two facts decide the form: whether the host has the library and whether the user may edit it.
// The checkbox needs both. A library that is just in the cloud has its own text and no checkbox,
// and OK is enabled there if it is editable. With a local copy OK is enabled either way, since
// that copy can be removed without any right.
TEST_F(YLLibraryPagesTest, TheDeleteDialogTakesItsFormFromTheLibrary)
{
    const struct
    {
        const char* name;
        QString status;
        bool editable;
        bool checkbox;
        QString content;
        bool ok;
    } rows[] = {
        {"InHostEditable", LIBRARY_ITEM_STATUS_ENABLED, true, true, u"library_view_dialog_delete_content"_s, true},
        {"InHostReadOnly", LIBRARY_ITEM_STATUS_ENABLED, false, false, u"library_view_dialog_delete_content"_s, true},
        {"CloudEditable", LIBRARY_ITEM_STATUS_IMPORT, true, false, u"library_view_dialog_delete_cloud"_s, true},
        {"CloudReadOnly", LIBRARY_ITEM_STATUS_IMPORT, false, false, u"library_view_dialog_delete_cloud"_s, false},
    };
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        YLLibraryHomeViewController* home = showHome(language);
        ASSERT_TRUE(home);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            YLLibraryInfo library = cloudLibrary(TextKit);
            library.status = row.status;
            library.editable = row.editable;
            // The rule is checked alone first, then the same expectations are put to the real
            // dialog, so a failure shows which of the two is wrong.
            const auto form = YLLibraryDeleteDialogViewController::formFor(library);
            EXPECT_EQ(form.checkboxShown, row.checkbox);
            EXPECT_EQ(form.contentKey, row.content);
            EXPECT_EQ(form.okEnabled, row.ok);

            YLLibraryDeleteDialogParam param{library, {}};
            home->openDialog(u"YLLibraryView"_s, u"YLLibraryDeleteDialogViewController"_s, QVariant::fromValue(param));
            auto* shown = dialog<YLLibraryDeleteDialogViewController>();
            ASSERT_TRUE(shown);
            // isHidden() reports the view's own state. isVisible() would also be false if a parent
            // were not on screen.
            EXPECT_EQ(!child(shown, "deleteCloudLibraryView")->isHidden(), row.checkbox);
            EXPECT_EQ(child<QLabel>(shown, "contentTextView")->text(), YLI18n::localizedString(row.content));
            EXPECT_EQ(child<QPushButton>(shown, "okBtnView")->isEnabled(), row.ok);
            YLTestSupport::saveScreenshot(shown,
                                          u"library-delete-%1-%2"_s.arg(QString::fromLatin1(row.name), language));
            click(child<QPushButton>(shown, "cancelBtnView"));
            // The dialog must be gone before the next row opens one of the same class, because
            // dialog<>() finds it by type.
            YL_TRY_COMPARE(shownDialogs(), 0);
        }
        m_window.reset();
    }
}

// Deletes the same library three times in a row, and the steps build on each other: first the
// host's copy, then a cloud deletion that is refused, then one that succeeds.
TEST_F(YLLibraryPagesTest, ADeletionReachesTheHostAndTheServiceAsAsked)
{
    YLLibraryHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    YLLibraryHomeListView* list = home->listView();
    // The import comes first so that there is a local copy to delete.
    click(list->statusButton(TextKit));
    YL_TRY_VERIFY_FOR(list->statusButton(TextKit)->property("status").toString() == LIBRARY_ITEM_STATUS_ENABLED, 20000);
    // The dialog is found again at each call, as the one from the step before has been closed.
    const auto openDelete = [&] {
        list->rowMenu(TextKit)->actions()[1]->trigger();
        return dialog<YLLibraryDeleteDialogViewController>();
    };

    // Only the host's copy: the row stays and offers the import.
    auto* shown = openDelete();
    ASSERT_TRUE(shown);
    click(child<QPushButton>(shown, "okBtnView"));
    EXPECT_EQ(list->statusButton(TextKit)->property("status").toString(), LIBRARY_ITEM_STATUS_IMPORT);
    EXPECT_EQ(hostLibrary(u"Text Kit"_s), nullptr);
    EXPECT_FALSE(QFileInfo::exists(YLLibraryHelper::libraryFolder(u"Text Kit"_s)));
    // With the checkbox left alone the deletion stays local, so the service must not hear of it.
    EXPECT_TRUE(m_standin.receivedApi(u"DELETE"_s, u"qv/"_s + TextKit).isEmpty());
    YL_TRY_COMPARE(shownDialogs(), 0);

    // A refusal of the service is an error: the row stays, with its message shown.
    m_standin.scriptApi(u"DELETE"_s, u"qv/"_s + TextKit, YLStandinReply::envelope(412, u"no right"_s));
    // The library is back in the import state, so this dialog is the one for the cloud, and OK now
    // sends the request.
    shown = openDelete();
    ASSERT_TRUE(shown);
    click(child<QPushButton>(shown, "okBtnView"));
    YL_TRY_VERIFY(toasts().contains(u"no right"_s));
    EXPECT_TRUE(list->statusButton(TextKit));
    EXPECT_EQ(list->libraries().size(), 2);
    YL_TRY_COMPARE(shownDialogs(), 0);

    // The cloud library goes: its row goes too, from the view model's list as well.
    shown = openDelete();
    ASSERT_TRUE(shown);
    click(child<QPushButton>(shown, "okBtnView"));
    // The row goes once the service has agreed, not on the click, hence the wait.
    YL_TRY_COMPARE(list->libraries().size(), 1);
    EXPECT_EQ(home->viewModel()->libraries().size(), 1);
    // Two requests for three deletions: the refused one and the accepted one. The local deletion
    // sent none.
    EXPECT_EQ(m_standin.receivedApi(u"DELETE"_s, u"qv/"_s + TextKit).size(), 2);
}

// The input is trimmed before it is judged, so "  bbb…b" with 20 letters and a line break, 23
// characters in all, is accepted as 20. The limit includes 20 and excludes 21. Duplicates are
// compared after trimming and with case, so "  Brand  " is refused next to "Brand" but "brand" is
// not.
TEST(YLLibraryUploadDialogRules, ALibraryNameIsTrimmedLimitedAndNewInTheTeam)
{
    YLLibraryInfo brand;
    brand.name = u"Brand"_s;
    const struct
    {
        const char* name;
        QString input;
        // A row fills either this or the error: a refused name comes back empty, an accepted one
        // has an empty error key.
        QString accepted;
        QString error;
    } rows[] = {
        {"Twenty", QString(20, u'a'), QString(20, u'a'), {}},
        {"TwentyOne", QString(21, u'a'), {}, u"library_view_dialog_name_error_limit"_s},
        {"TwentyAfterTrimming", u"  "_s + QString(20, u'b') + u"\n"_s, QString(20, u'b'), {}},
        {"Empty", u" \t\n"_s, {}, u"library_view_dialog_name_error_empty"_s},
        {"Duplicate", u"  Brand  "_s, {}, u"library_view_dialog_name_error_duplicate"_s},
        {"OtherCase", u"brand"_s, u"brand"_s, {}},
        {"Trimmed", u"  Kit  "_s, u"Kit"_s, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto check = YLLibraryUploadNameViewController::checkLibraryName(row.input, {brand});
        EXPECT_EQ(check.name, row.accepted);
        EXPECT_EQ(check.errorKey, row.error);
    }
}

TEST(YLLibraryUploadDialogRules, TheTotalIsHalfFileAFifthParseAndThreeTenthsLists)
{
    // Worked out: 0.5 × 100 = 50, 0.2 × 60 = 12 and 0.3 × 25 = 7.5, together 69.5. The weights add
    // up to 1, so three finished parts give 100.
    EXPECT_DOUBLE_EQ(YLLibraryUploadProgressViewController::share(u"file"_s, 100) +
                         YLLibraryUploadProgressViewController::share(u"parse"_s, 60) +
                         YLLibraryUploadProgressViewController::share(u"info"_s, 25),
                     69.5);
    // An unknown part adds nothing, so it cannot push the total beyond 100.
    EXPECT_EQ(YLLibraryUploadProgressViewController::share(u"other"_s, 100), 0);
}

TEST(YLLibraryUploadDialogRules, TheReadOnlyTagFollowsTheNameOrNarrowsIt)
{
    // A name of 60 and a tag of 49 need 109 of the 210 available, so the name keeps its full width
    // and the tag follows the text.
    const auto shortName = YLLibraryUploadCoverViewController::tagLayout(60, 210, false);
    EXPECT_EQ(shortName.tagX, 134);
    EXPECT_EQ(shortName.tagWidth, 49);
    EXPECT_EQ(shortName.nameWidth, 210);
    // Here 150 and the wider English tag of 84 would need 234, more than 210. The name is cut to
    // 122, which leaves room for the tag.
    const auto longName = YLLibraryUploadCoverViewController::tagLayout(150, 210, true);
    EXPECT_EQ(longName.nameWidth, 122);
    EXPECT_EQ(longName.tagX, 193);
    EXPECT_EQ(longName.tagWidth, 84);
    // The date is reformatted without a shift to the local time zone: 08:30 stays 08:30, and the
    // fraction of a second is dropped.
    EXPECT_EQ(YLLibraryUploadCoverViewController::infoDate(u"2025-03-01T08:30:00.000Z"_s), u"2025-03-01 08:30:00"_s);
}

// Nothing is typed here. The error has to be there when the dialog opens, from the proposed name
// alone.
TEST_F(YLLibraryPagesTest, TheNameDialogJudgesTheDocumentsNameWhenItOpens)
{
    // The team already has a library of the document's name.
    ASSERT_TRUE(openLibraryDocument(u"v112-text-styles.sketch"_s, u"Text Kit.sketch"_s));
    YLLibraryHomeViewController* home = showHome(I18N_LANG_EN_US);
    ASSERT_TRUE(home);
    click(child<QPushButton>(home, "library_upload_btn"));
    auto* name = dialog<YLLibraryUploadNameViewController>();
    ASSERT_TRUE(name);
    EXPECT_EQ(child<QLineEdit>(name, "nameInputView")->text(), u"Text Kit"_s);
    EXPECT_TRUE(child(name, "nameErrorTipsView")->isVisible());
    EXPECT_EQ(child<QLabel>(name, "nameErrorTipsView")->text(),
              YLI18n::localizedString(u"library_view_dialog_name_error_duplicate"_s));
}

// Follows a first upload from the button to the reloaded list. The document matches no library of
// the team, so the flow asks for a name instead of offering a replacement.
TEST_F(YLLibraryPagesTest, ANewLibraryIsPublishedThroughTheNameAndProgressDialogs)
{
    ASSERT_TRUE(openLibraryDocument());
    YLLibraryHomeViewController* home = showHome(I18N_LANG_EN_US);
    ASSERT_TRUE(home);
    click(child<QPushButton>(home, "library_upload_btn"));
    auto* name = dialog<YLLibraryUploadNameViewController>();
    ASSERT_TRUE(name);
    auto* input = child<QLineEdit>(name, "nameInputView");
    EXPECT_EQ(input->text(), u"Brand Kit"_s);
    // A name the team already has is refused while typed.
    input->selectAll();
    // The typed text replaces the selection, and the check runs as it changes, before the upload
    // button is pressed.
    QTest::keyClicks(input, u"Text Kit"_s);
    EXPECT_TRUE(child(name, "nameErrorTipsView")->isVisible());
    click(child<QPushButton>(name, "uploadBtnView"));
    // With an invalid name the button leads nowhere: the same dialog is still open.
    EXPECT_EQ(dialog<YLLibraryUploadNameViewController>(), name);
    YLTestSupport::saveScreenshot(name, u"library-upload-name-en-us"_s);
    input->selectAll();
    // The spaces are typed on purpose. The request checked below must carry the trimmed name.
    QTest::keyClicks(input, u"  Brand Kit  "_s);
    EXPECT_FALSE(child(name, "nameErrorTipsView")->isVisible());
    click(child<QPushButton>(name, "uploadBtnView"));

    YL_TRY_VERIFY(home->progressViewController());
    YLTestSupport::saveScreenshot(home->progressViewController(), u"library-upload-progress-en-us"_s);
    YL_TRY_VERIFY_FOR(dialog<YLLibraryUploadSuccessViewController>(), 30000);
    // The progress dialog has to be closed by the time the success dialog shows, so exactly one
    // dialog is counted.
    EXPECT_FALSE(home->progressViewController());
    EXPECT_EQ(shownDialogs(), 1);
    YLTestSupport::saveScreenshot(dialog<YLLibraryUploadSuccessViewController>(), u"library-upload-success-en-us"_s);
    // The list is loaded again and holds the new library.
    YL_TRY_COMPARE(home->listView()->libraries().size(), 3);
    // This is the request that creates a library. Its single occurrence also shows that the
    // refused click sent nothing.
    const QList<YLStandinRequest> created = m_standin.receivedApi(u"PUT"_s, u"qv"_s);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(created[0].body)[u"name"].toString(), u"Brand Kit"_s);
    // The flow is still there after a finished upload, so its folder can be asked for. After a
    // cancel it is null, as the cancel test checks.
    EXPECT_FALSE(QFileInfo::exists(home->viewModel()->uploadFlow()->imageFilePath()));
    click(child<QPushButton>(dialog<YLLibraryUploadSuccessViewController>(), "backBtnView"));
    YL_TRY_COMPARE(shownDialogs(), 0);
}

TEST_F(YLLibraryPagesTest, AReplaceGoesThroughTheCoverDialog)
{
    MSDocument* document = openLibraryDocument();
    ASSERT_TRUE(document);
    // A library whose fileId is the document's objectID makes the upload a replacement. It is
    // changed before the home page opens, because the page decides from the list it loads then.
    changeLibrary(TextKit, {{u"fileId"_s, document->documentData()->objectID()}, {u"version"_s, u"1.9.3"_s}});
    YLLibraryHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    click(child<QPushButton>(home, "library_upload_btn"));
    auto* cover = dialog<YLLibraryUploadCoverViewController>();
    ASSERT_TRUE(cover);
    EXPECT_EQ(child<QLabel>(cover, "libraryNameView")->text(), u"Text Kit"_s);
    EXPECT_TRUE(child<QPushButton>(cover, "coverBtnView")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(cover, "createBtnView")->isEnabled());
    // The read-only tag stays hidden, since the user may edit this library.
    EXPECT_TRUE(child(cover, "libraryAuthView")->isHidden());
    // The library's cover comes from the service through the window's request layer.
    YL_TRY_VERIFY(!child<QLabel>(cover, "libraryThumImageView")->pixmap().isNull());
    YLTestSupport::saveScreenshot(cover, u"library-upload-cover-zh-cn"_s);
    click(child<QPushButton>(cover, "coverBtnView"));
    YL_TRY_VERIFY_FOR(dialog<YLLibraryUploadSuccessViewController>(), 30000);
    // A replacement goes to the library's own address. The next check makes sure that no new
    // library is created beside it.
    const QList<YLStandinRequest> replaced = m_standin.receivedApi(u"PUT"_s, u"qv/lib/%1/sketch"_s.arg(TextKit));
    EXPECT_EQ(replaced.size(), 1);
    EXPECT_TRUE(m_standin.receivedApi(u"PUT"_s, u"qv"_s).isEmpty());
    const auto lists = m_standin.receivedApi(u"POST"_s, u"qv/lib/%1/sketchAddResources/fontStyle"_s.arg(TextKit));
    ASSERT_EQ(lists.size(), 1);
    // The middle number is raised as a number and the last one is kept: 1.9.3 becomes 1.10.3, not
    // 2.0.3.
    EXPECT_EQ(QJsonDocument::fromJson(lists[0].body)[u"version"].toString(), u"1.10.3"_s);
}

TEST_F(YLLibraryPagesTest, RefusalsEndTheUploadWithAToastAndFailuresWithOneDialog)
{
    ASSERT_TRUE(openLibraryDocument());
    YLLibraryHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    // Returns whether the name dialog came up instead of asserting it here, because ASSERT macros
    // work just in functions that return void.
    const auto publishAsNew = [&] {
        click(child<QPushButton>(home, "library_upload_btn"));
        auto* name = dialog<YLLibraryUploadNameViewController>();
        if (name)
            click(child<QPushButton>(name, "uploadBtnView"));
        return name != nullptr;
    };
    const struct
    {
        const char* name;
        int code;
        // The expected toast is the localized text for the code. The "refused" sent with the
        // envelope is not what the user gets to see.
        QString toast;
    } refusals[] = {{"Expired", 402, YLI18n::localizedString(u"common_http_error_402_desc"_s)},
                    {"NoRight", 412, YLI18n::localizedString(u"common_http_error_412_desc"_s)}};
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.name);
        // Each code must bring its own toast, so those of the round before are dropped.
        YLMessage::resetForTesting();
        m_standin.scriptApi(u"PUT"_s, u"qv"_s, YLStandinReply::envelope(row.code, u"refused"_s));
        ASSERT_TRUE(publishAsNew());
        YL_TRY_VERIFY_FOR(toasts().contains(row.toast), 30000);
        YL_TRY_COMPARE(shownDialogs(), 0);
        EXPECT_FALSE(home->progressViewController());
        // A refused upload cleans up its folder too, not just a finished or cancelled one.
        EXPECT_FALSE(QFileInfo::exists(home->viewModel()->uploadFlow()->imageFilePath()));
    }

    // A failed file upload opens the failure dialog once.
    m_standin.scriptApi(u"PUT"_s, u"file/base64/"_s + Team, YLStandinReply::dropped(), -1);
    ASSERT_TRUE(publishAsNew());
    YL_TRY_VERIFY_FOR(dialog<YLLibraryUploadFailureViewController>(), 30000);
    EXPECT_FALSE(home->progressViewController());
    auto* failure = dialog<YLLibraryUploadFailureViewController>();
    YLTestSupport::saveScreenshot(failure, u"library-upload-failure-zh-cn"_s);
    click(child<QPushButton>(failure, "contactYalvoBtnView"));
    EXPECT_FALSE(m_browser.visits.isEmpty());
    // Counts for two things: the failure was reported by a single dialog, and the contact button
    // opened the browser without closing it.
    EXPECT_EQ(shownDialogs(), 1);
    click(child<QPushButton>(failure, "backBtnView"));
    YL_TRY_COMPARE(shownDialogs(), 0);
}

// Turns the signed-in user into a guest of the team. The document belongs to no library, so the
// upload would have to create one, which a guest may not do.
TEST_F(YLLibraryPagesTest, AnObserverWithoutALibraryHasNoRightToUpload)
{
    m_standin.updateData([](QJsonObject& data) {
        // Qt's JSON arrays and objects are values, so these are copies. The changed team is
        // written back into the array and the array into the data, or the edit would be lost.
        QJsonArray teams = data[u"teams"].toArray();
        for (qsizetype i = 0; i < teams.size(); ++i) {
            QJsonObject team = teams[i].toObject();
            if (team[u"id"_s] != u"team-library-3"_s)
                continue;
            team[u"admin"_s] = u"10001"_s;
            team[u"members"_s] = QJsonArray{10001};
            // The user's id, as in the address of the avatar. It is larger than a 32-bit integer
            // can hold, and a double stores it exactly.
            team[u"guests"_s] = QJsonArray{4294967397.0};
            teams[i] = team;
        }
        data[u"teams"] = teams;
    });
    ASSERT_TRUE(openLibraryDocument());
    YLLibraryHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    // Started through the view model, as the rule under test lies behind the button. The refusal
    // must come before any dialog opens.
    home->viewModel()->uploadLibraryStart();
    ASSERT_TRUE(home->viewModel()->uploadFlow());
    // A guest's role reads as no right to create.
    EXPECT_FALSE(home->viewModel()->uploadFlow()->uploadParam()->createUploadAuth);
    YL_TRY_VERIFY(toasts().contains(u"没有上传权限"_s));
    EXPECT_EQ(shownDialogs(), 0);
}

// Stops the upload at four points: in the name dialog, during the file upload, in the cover dialog
// and by leaving the page. After each the upload folder has to be gone.
TEST_F(YLLibraryPagesTest, ACancelAtEachDialogLeavesNothingInFlight)
{
    MSDocument* document = openLibraryDocument();
    ASSERT_TRUE(document);
    YLLibraryHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    // The folder is passed in because a cancel destroys the flow that knows it. Callers read the
    // path while the dialog is still open.
    const auto expectNothingLeft = [&](const QString& folder) {
        YL_TRY_COMPARE(shownDialogs(), 0);
        EXPECT_EQ(home->viewModel()->uploadFlow(), nullptr);
        // An empty path does not exist either, so without this line the next check could pass
        // without testing anything.
        EXPECT_FALSE(folder.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folder));
    };

    // The name dialog.
    click(child<QPushButton>(home, "library_upload_btn"));
    QString folder = home->viewModel()->uploadFlow()->imageFilePath();
    auto* name = dialog<YLLibraryUploadNameViewController>();
    ASSERT_TRUE(name);
    click(child<QPushButton>(name, "closeBtnView"));
    expectNothingLeft(folder);

    // The progress dialog, while the file upload is held back: the library it creates is deleted again.
    m_standin.scriptApi(u"PUT"_s, u"file/base64/"_s + Team,
                        YLStandinReply::ok(QJsonValue(u"/files/late.sketch"_s)).delayed(4000));
    click(child<QPushButton>(home, "library_upload_btn"));
    folder = home->viewModel()->uploadFlow()->imageFilePath();
    click(child<QPushButton>(dialog<YLLibraryUploadNameViewController>(), "uploadBtnView"));
    YL_TRY_VERIFY(home->progressViewController());
    // The cancel is meant to hit a request under way, so the test waits until the service has
    // received the upload. Its answer is held back for 4 seconds.
    YL_TRY_VERIFY_FOR(!m_standin.receivedApi(u"PUT"_s, u"file/base64/"_s + Team).isEmpty(), 10000);
    click(child<QPushButton>(home->progressViewController(), "cancelUploadBtnView"));
    expectNothingLeft(folder);
    // The file upload answered after the cancel leads nowhere: no library, no resources. A probe
    // answered well after it shows the answer was handled.
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::ok().delayed(6000));
    // The probe is sent after the upload and answered after 6 seconds against 4, so the late
    // answer comes first. Both callbacks set the flag, because just the moment counts, not the
    // result.
    bool probed = false;
    m_request->get(
        u"utils/foo"_s, {}, {}, nullptr, [&](const QJsonValue&) { probed = true; },
        [&](const YLError&) { probed = true; });
    YL_TRY_VERIFY_FOR(probed, 15000);
    // Looks through the requests received so far. A new library or a list of resources among them
    // would mean that the cancelled flow went on.
    for (const YLStandinRequest& request : m_standin.received()) {
        EXPECT_FALSE(request.method == u"PUT"_s && request.path.endsWith(u"/qv"_s)) << request.path.toStdString();
        EXPECT_FALSE(request.path.contains(u"sketchAddResources"_s)) << request.path.toStdString();
    }

    // The cover dialog.
    changeLibrary(TextKit, {{u"fileId"_s, document->documentData()->objectID()}});
    // The home page has loaded its list already, so the changed fileId reaches it through a
    // reload.
    home->viewModel()->getAllLibrariesByTeam();
    // The size was 2 before the reload as well. The fileId is what shows that the new list has
    // arrived.
    YL_TRY_VERIFY(home->viewModel()->libraries().size() == 2 &&
                  home->viewModel()->libraries()[1].fileId == document->documentData()->objectID());
    click(child<QPushButton>(home, "library_upload_btn"));
    folder = home->viewModel()->uploadFlow()->imageFilePath();
    auto* cover = dialog<YLLibraryUploadCoverViewController>();
    ASSERT_TRUE(cover);
    click(child<QPushButton>(cover, "closeBtnView"));
    expectNothingLeft(folder);

    // The page going away cancels a running upload and removes its folder.
    click(child<QPushButton>(home, "library_upload_btn"));
    folder = home->viewModel()->uploadFlow()->imageFilePath();
    // Makes sure there is something to remove, so the wait below cannot succeed on a folder that
    // never existed.
    ASSERT_TRUE(QFileInfo::exists(folder));
    // Home may be gone after this, so just the saved path is used from here on.
    m_window->navigatorByPath(u"/login/online"_s, std::nullopt);
    YL_TRY_VERIFY(!QFileInfo::exists(folder));
}

// Opens the dialogs directly with made-up parameters, without running an upload, so that states
// such as a half-finished progress can be held still and captured.
TEST_F(YLLibraryPagesTest, TheUploadDialogsShowTheirStateInBothLanguages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLLibraryHomeViewController* home = showHome(language);
        ASSERT_TRUE(home);
        const auto open = [&](const QString& scene, const QVariant& param) {
            return home->openDialog(u"YLLibraryView"_s, scene, param);
        };
        // Each dialog is closed before the next opens, so a screenshot or lookup cannot meet the
        // one before it.
        const auto closeAll = [&] {
            for (QDialog* sheet : m_window->window()->findChildren<QDialog*>())
                sheet->close();
            YL_TRY_COMPARE(shownDialogs(), 0);
        };

        // A library the user may not change, for a guest: the read-only tag, and neither choice.
        YLLibraryInfo readOnly = cloudLibrary(DesignSystem);
        readOnly.editable = false;
        // One shared parameter serves the cover, name and progress dialogs. It must be set up
        // before the first of them opens.
        auto param = std::make_shared<YLLibraryUploadParam>();
        param->fileName = u"Brand Kit"_s;
        param->coverUploadAuth = false;
        param->createUploadAuth = false;
        YLViewController* cover = open(u"YLLibraryUploadCoverViewController"_s,
                                       QVariant::fromValue(YLLibraryUploadStepParam{readOnly, param}));
        ASSERT_TRUE(cover);
        EXPECT_FALSE(child(cover, "libraryAuthView")->isHidden());
        // The two widths are those that tagLayout() gives for English and for Chinese.
        EXPECT_EQ(child(cover, "libraryAuthView")->width(), language == I18N_LANG_EN_US ? 84 : 49);
        EXPECT_FALSE(child<QPushButton>(cover, "coverBtnView")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(cover, "createBtnView")->isEnabled());
        YLTestSupport::saveScreenshot(cover, u"library-upload-cover-readonly-"_s + language);
        closeAll();

        YLViewController* name =
            open(u"YLLibraryUploadNameViewController"_s, QVariant::fromValue(YLLibraryUploadStepParam{{}, param}));
        ASSERT_TRUE(name);
        YLTestSupport::saveScreenshot(name, u"library-upload-name-"_s + language);
        closeAll();

        // The cast gives access to updateView() and progressView(), which the base class returned
        // by openDialog() need not have.
        auto* progress = qobject_cast<YLLibraryUploadProgressViewController*>(
            open(u"YLLibraryUploadProgressViewController"_s, QVariant::fromValue(YLLibraryUploadStepParam{{}, param})));
        ASSERT_TRUE(progress);
        // The file part is complete, so its mark replaces its progress. Parse at 60 and info at 25
        // are not, so their shared row still shows progress. The total is 50 + 12 + 7.5 = 69.5.
        progress->updateView({}, QVariantMap{{u"type"_s, u"file"_s}, {u"value"_s, 100.0}});
        progress->updateView({}, QVariantMap{{u"type"_s, u"parse"_s}, {u"value"_s, 60.0}});
        progress->updateView({}, QVariantMap{{u"type"_s, u"info"_s}, {u"value"_s, 25.0}});
        EXPECT_DOUBLE_EQ(progress->progressView()->progress(), 69.5);
        EXPECT_TRUE(child(progress, "uploadFileDoneView")->isVisible());
        EXPECT_FALSE(child(progress, "uploadFileProgressView")->isVisible());
        EXPECT_FALSE(child(progress, "parseInfoDoneView")->isVisible());
        EXPECT_TRUE(child(progress, "parseInfoProgressView")->isVisible());
        YLTestSupport::saveScreenshot(progress, u"library-upload-progress-"_s + language);
        closeAll();

        YLViewController* success = open(u"YLLibraryUploadSuccessViewController"_s, {});
        ASSERT_TRUE(success);
        YLTestSupport::saveScreenshot(success, u"library-upload-success-"_s + language);
        closeAll();
        YLViewController* failure = open(u"YLLibraryUploadFailureViewController"_s, {});
        ASSERT_TRUE(failure);
        YLTestSupport::saveScreenshot(failure, u"library-upload-failure-"_s + language);
        closeAll();
        m_window.reset();
    }
}

// Interrupts a running download twice, by a refresh and by leaving the page, and checks that
// neither leaves a file or a library in the host.
TEST_F(YLLibraryPagesTest, AnImportEndsWithARefreshOrWithItsPage)
{
    const YLLibraryInfo kit = cloudLibrary(TextKit);
    QFile fixture(YLTestSupport::fixturePath(u"v112-text-styles.sketch"_s));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // A real document, held back for 4 seconds, which leaves time to interrupt the import while
    // the request is open.
    const YLStandinReply slowFile =
        YLStandinReply::raw(200, fixture.readAll(), "application/octet-stream").delayed(4000);
    const auto downloadsLeft = [&] {
        // Hidden files are counted too, so a partial download under a hidden name would show. A
        // folder that does not exist counts as 0.
        return QDir(YLLibraryHelper::libraryFolder(kit.name)).entryList(QDir::Files | QDir::Hidden).size();
    };

    YLLibraryHomeViewController* home = showHome();
    ASSERT_TRUE(home);
    m_standin.script(u"GET"_s, kit.fileUrl, slowFile);
    click(home->listView()->statusButton(TextKit));
    // The import must have reached the service before the refresh, or there would be no download
    // to stop.
    YL_TRY_VERIFY(m_standin.received(u"GET"_s, kit.fileUrl).size() == 1);
    click(child<QPushButton>(home, "refreshBtnView"));
    // The flows are dropped within the click, while the files and the rebuilt row are waited for
    // below.
    EXPECT_TRUE(home->listView()->importFlows().isEmpty());
    YL_TRY_COMPARE(downloadsLeft(), 0);
    YL_TRY_VERIFY(home->listView()->statusButton(TextKit) && home->listView()->statusButton(TextKit)->isVisible());
    EXPECT_EQ(home->listView()->statusButton(TextKit)->property("status").toString(), LIBRARY_ITEM_STATUS_IMPORT);

    // The page going away takes its imports with it.
    m_standin.script(u"GET"_s, kit.fileUrl, slowFile);
    click(home->listView()->statusButton(TextKit));
    // The count includes the first import's request, so 2 means that the second one has been sent.
    YL_TRY_VERIFY(m_standin.received(u"GET"_s, kit.fileUrl).size() == 2);
    m_window->navigatorByPath(u"/login/online"_s, std::nullopt);
    YL_TRY_COMPARE(downloadsLeft(), 0);
    EXPECT_FALSE(QFileInfo::exists(YLLibraryHelper::libraryFilePath(kit.name)));
    // The host must not have taken in a library from either import.
    EXPECT_EQ(userLibraryCount(), 0);
}
