/*
 * Drives the asset window from sign-in to drag and drop against a test service, then checks both
 * the widgets and the requests the service received. The fixture starts the service, stores a
 * signed-in user and holds the window; tests change the service's data or script its replies
 * before the load that should see them. Replies arrive through the event loop, so checks wait for
 * a request or a page before they look at the result. Login, cache, scene and message state is
 * shared by the whole process, so the fixture sets or clears it for each test.
 */
#include "Application/Asset/Model/YLAssetCache.h"
#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/View/Dialog/YLAssetChangeTeamViewController.h"
#include "Application/Asset/View/Dialog/YLAssetCreateLibraryViewController.h"
#include "Application/Asset/View/List/Item/YLAssetColorItemView.h"
#include "Application/Asset/View/List/YLAssetResourceBoxView.h"
#include "Application/Asset/View/List/YLAssetResourceListView.h"
#include "Application/Asset/View/Tree/YLAssetClassifyTreeNodeBoxView.h"
#include "Application/Asset/View/Tree/YLAssetClassifyTreeView.h"
#include "Application/Asset/View/YLAssetForceUpdateViewController.h"
#include "Application/Asset/View/YLAssetHomeViewController.h"
#include "Application/Asset/View/YLAssetNoTeamViewController.h"
#include "Application/Asset/View/YLAssetWelcomeViewController.h"
#include "Application/Asset/View/YLAssetWindow.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Common/YLRequest.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/YLScenes.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeView.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"

#include "support/YLStandinSession.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"
#include "support/YLWindowDriver.h"

#include <QComboBox>
#include <QDialog>
#include <QDrag>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// These ids must match the service's own records: the two teams are looked up by id, and kToken
// picks the user that signIn stores.
const QString kTeam = u"team-asset-7"_s;
const QString kEmptyTeam = u"team-asset-empty-8"_s;
const QString kToken = u"standin-token-ivo"_s;

// Joins a session with the test service to a driver that finds pages, dialogs and child widgets of
// the window. The window is not opened in SetUp, so each test can first decide the user, the role,
// the data and the language.
class YLAssetPagesTest : public testing::Test, public YLStandinSession, public YLWindowDriver
{
protected:
    // The driver base is constructed before m_window, so it gets a function that reads the pointer
    // at each use instead of the pointer itself. This also lets it follow a test that resets or
    // replaces the window.
    YLAssetPagesTest() : YLWindowDriver([this] { return m_window.get(); }) {}

    // The service has to start before signIn, which looks the user up in the service's data. If
    // the start fails, the assertion ends the setup and the test body does not run.
    void SetUp() override
    {
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        ASSERT_TRUE(startStandin(kToken, false));
        signIn(kTeam);
        YLLoginCache::setLoginType(LOGIN_TYPE_PD);
        YLAssetCache::clear();
        YLScenes::registerScenes();
        YLMessage::resetForTesting();
        m_browser.loadsPages = false;
    }

    // The window goes first, while the scenes, the cache and the service it works with still
    // exist.
    void TearDown() override
    {
        m_window.reset();
        YLStoryboard::clearForTesting();
        YLAssetCache::clear();
        m_standin.stop();
    }

    // The stored user is Ivo with the given default team.
    void signIn(const QString& defaultTeam)
    {
        // The token tells which record belongs to the user and is dropped from the copy that is
        // stored. The default team decides where the window opens: kTeam leads to the home page,
        // kEmptyTeam to the welcome page.
        for (const QJsonValue& user : m_standin.data().value(u"users"_s).toArray()) {
            QJsonObject record = user.toObject();
            if (record.value(u"token"_s).toString() != kToken)
                continue;
            record.remove(u"token"_s);
            record.insert(u"defaultQiroTeamID"_s, defaultTeam);
            YLLoginCache::setUserInfo(record);
        }
        YLLoginCache::updateLoginState(true);
    }

    // Changes the active translation and the user's stored language together, so that code reading
    // either one gets the same answer.
    void setLanguage(const QString& language)
    {
        YLI18n::changeLanguage(language);
        YLLoginCache::setUserLang(language);
    }

    // Asks the driver afresh at each call, because hiding and showing the window replaces the
    // page. A pointer kept from before is then out of date.
    YLAssetHomeViewController* home() const { return page<YLAssetHomeViewController>(); }

    // The window shown signed in, once the selected library's tree is drawn.
    YLAssetHomeViewController* showHome(const QString& language = I18N_LANG_ZH_CN)
    {
        // The language comes first, so that the window creates its texts in it.
        setLanguage(language);
        // An existing window is shown again, not replaced. Tests that want a new one reset
        // m_window before calling.
        if (!m_window) {
            m_window = std::make_unique<YLAssetWindow>(*m_request);
            m_window->initWindow();
        }
        m_window->showWindow();
        // The page counts as ready when it exists, its tree has data and the loading overlay is
        // gone. Tree data alone would let a test start while a load is still running. The page can
        // still be null after a failed wait, which is why callers assert the result.
        YL_TRY_VERIFY_FOR(
            home() && home()->treeView() && !home()->treeView()->treeData().isEmpty() && !home()->loadingView(), 10000);
        return home();
    }

    // The row box of a node once its row is drawn.
    YLAssetClassifyTreeNodeBoxView* rowBox(const QString& id) const
    {
        // A row view exists only once its row is drawn, so a node inside a collapsed parent gives
        // null and callers wait for it. The box is found by its object name, which is the node's
        // id.
        YLTreeRowView* row = home()->treeView()->treeView()->getItemViewByNodeID(id);
        return row ? row->findChild<YLAssetClassifyTreeNodeBoxView*>(id) : nullptr;
    }

    void changeTeamRole(const QString& team, const QString& role)
    {
        // This edits the service's records and not the window, so the new role shows at the next
        // fetch. Qt's JSON types are values: each record is a copy that must be put back into the
        // array, and the array back into the data, or the edit is lost.
        m_standin.updateData([&](QJsonObject& data) {
            QJsonArray teams = data[u"teams"_s].toArray();
            for (qsizetype i = 0; i < teams.size(); ++i) {
                QJsonObject record = teams[i].toObject();
                if (record.value(u"id"_s).toString() != team)
                    continue;
                // With admin set to 1, the id 10005 gets its standing only from the list the role
                // names. For observer, observers becomes [10005] while members and guests become
                // empty; a word that matches no role empties all three.
                record.insert(u"admin"_s, 1);
                record.insert(u"members"_s, role == u"member"_s ? QJsonArray{10005} : QJsonArray());
                record.insert(u"observers"_s, role == u"observer"_s ? QJsonArray{10005} : QJsonArray());
                record.insert(u"guests"_s, role == u"guest"_s ? QJsonArray{10005} : QJsonArray());
                teams[i] = record;
            }
            data[u"teams"_s] = teams;
        });
    }

    void clearTeamLibraries(const QString& team)
    {
        // Keeps the libraries of all other teams. Collecting them in a second array avoids
        // removing entries from the one being walked.
        m_standin.updateData([&](QJsonObject& data) {
            QJsonArray kept;
            for (const QJsonValue& library : data[u"libraries"_s].toArray()) {
                if (library.toObject().value(u"teamID"_s).toString() != team)
                    kept.append(library);
            }
            data[u"libraries"_s] = kept;
        });
    }

    void setLibraryEditable(const QString& libID, bool editable)
    {
        // Works on the service's data like changeTeamRole, so call it before the window loads the
        // library. An id that is not found leaves the libraries as they were.
        m_standin.updateData([&](QJsonObject& data) {
            QJsonArray libraries = data[u"libraries"_s].toArray();
            for (qsizetype i = 0; i < libraries.size(); ++i) {
                QJsonObject library = libraries[i].toObject();
                if (library.value(u"_id"_s).toString() == libID) {
                    library.insert(u"editable"_s, editable);
                    libraries[i] = library;
                }
            }
            data[u"libraries"_s] = libraries;
        });
    }

    YLLoginTestResources m_resources;
    YLFetchingBrowser m_browser;
    // Null until a test opens the window. Being the last member it is also destroyed first, ahead
    // of the browser and the resources above.
    std::unique_ptr<YLAssetWindow> m_window;
};

} // namespace

TEST_F(YLAssetPagesTest, HomeShowsTheSeededLibraryInBothLanguages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLAssetHomeViewController* page = showHome(language);
        ASSERT_TRUE(page);
        auto* picker = page->libSelectorView();
        ASSERT_EQ(picker->count(), 2);
        EXPECT_EQ(picker->currentText(), u"Asset Kit"_s);
        // Five types (images hidden by the library), the first expanded with its group drawn.
        EXPECT_EQ(page->treeView()->treeData().size(), 5);
        YL_TRY_VERIFY(rowBox(u"grp-color-brand"_s));
        YL_TRY_VERIFY(page->treeView()->selectedTreeNode());
        EXPECT_EQ(page->treeView()->selectedTreeNode()->nodeID, u"color"_s);
        auto* create = child<QPushButton>(page, "createLibBtnView");
        EXPECT_TRUE(create->isVisible());
        EXPECT_EQ(create->text(), YLI18n::localizedString(u"asset_view_home_button_new_library"_s));
        // The check above would also hold if a failed lookup returned the key itself; this one
        // rules that out.
        EXPECT_NE(create->text(), u"asset_view_home_button_new_library"_s);
        if (language == I18N_LANG_EN_US)
            EXPECT_EQ(create->width(), 163);
        else
            EXPECT_EQ(create->width(), 130);
        EXPECT_FALSE(child(page, "searchBoxView")->isVisible());
        EXPECT_FALSE(child(page, "readonlyImageView")->isVisible());
        EXPECT_EQ(page->accountMenu()->actions().at(0)->text(), u"ivo@standin.test"_s);
        // The first menu entry only displays the account, so it must not be selectable.
        EXPECT_FALSE(page->accountMenu()->actions().at(0)->isEnabled());
        YLTestSupport::saveScreenshot(m_window->window(), u"asset-home-"_s + language);
        // Makes showHome build a new window for the next language instead of showing this one
        // again.
        m_window.reset();
    }
}

TEST_F(YLAssetPagesTest, SignedOutShowsTheSignInPage)
{
    // SetUp has signed the user in, so the state is turned back before the window is shown: that
    // is when the first page is chosen.
    YLLoginCache::updateLoginState(false);
    m_window = std::make_unique<YLAssetWindow>(*m_request);
    m_window->initWindow();
    m_window->showWindow();
    ASSERT_TRUE(m_window->window()->contentViewController());
    EXPECT_EQ(m_window->window()->contentViewController()->objectName(), u"YLLoginOnlineViewController"_s);
}

TEST_F(YLAssetPagesTest, ReShowingKeepsTheViewModelAndChangingUserDropsIt)
{
    YLAssetHomeViewController* first = showHome();
    ASSERT_TRUE(first);
    YLAssetHomeViewModel* model = first->viewModel();
    // The counts are taken once the home page is ready, so the comparisons below measure what
    // showing the window again sends.
    const auto teams = m_standin.receivedApi(u"GET"_s, u"team"_s).size();
    const auto libraries = m_standin.receivedApi(u"GET"_s, u"qv/all/"_s + kTeam).size();
    const auto details = m_standin.receivedApi(u"GET"_s, u"qv/lib/single/new/lib-asset-1"_s).size();

    m_window->hideWindow();
    m_window->showWindow();
    // Showing again builds a new page, hence the wait for a different pointer, but the view model
    // lives on in the window. It still knows the teams and libraries, so only the detail of the
    // selected library is requested again, giving details + 1.
    YL_TRY_VERIFY(home() && home() != first);
    EXPECT_EQ(home()->viewModel(), model);
    YL_TRY_VERIFY(m_standin.receivedApi(u"GET"_s, u"qv/lib/single/new/lib-asset-1"_s).size() == details + 1);
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"team"_s).size(), teams);
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"qv/all/"_s + kTeam).size(), libraries);
    EXPECT_EQ(home()->libSelectorView()->count(), 2);

    // Changing the user ends the login and drops the view model. Keeping it would hand one user's
    // teams and libraries to the next.
    home()->changeUser();
    YL_TRY_VERIFY(m_window->window()->contentViewController() &&
                  m_window->window()->contentViewController()->objectName() == u"YLLoginOnlineViewController"_s);
    EXPECT_FALSE(YLLoginCache::isLogin());
    EXPECT_EQ(m_window->homeViewModel(), nullptr);
    signIn(kTeam);
    ASSERT_TRUE(showHome());
    // One more team request shows that a new view model was made and fetched the teams itself. The
    // window is the same one throughout, so the request cannot come from a new window.
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"team"_s).size(), teams + 1);
}

TEST_F(YLAssetPagesTest, RoleAndEditableDecideTheButtonAndTheBadge)
{
    // The role decides the create button, and the library's editable flag decides the badge and
    // the hover buttons. The last row proves that the two are independent: a member keeps the
    // button in a read-only library and still sees the badge.
    const struct
    {
        const char* role;
        bool editable;
        bool button;
    } cases[] = {
        {"member", true, true},
        {"observer", false, false},
        {"guest", false, false},
        {"member", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        // Both changes go to the service before the window of this pass is built, because the page
        // learns them from the replies.
        changeTeamRole(kTeam, QString::fromLatin1(c.role));
        setLibraryEditable(u"lib-asset-1"_s, c.editable);
        YLAssetHomeViewController* page = showHome();
        ASSERT_TRUE(page);
        EXPECT_EQ(child(page, "createLibBtnView")->isVisible(), c.button);
        EXPECT_EQ(child(page, "readonlyImageView")->isVisible(), !c.editable);
        EXPECT_EQ(page->viewModel()->isEditable(), c.editable);
        // Only an editable library has hover buttons.
        YL_TRY_VERIFY(rowBox(u"grp-color-brand"_s));
        // A single tool button inside the row is enough to tell: findChild returns null when the
        // row was built without hover buttons.
        EXPECT_EQ(rowBox(u"grp-color-brand"_s)->findChild<QToolButton*>() != nullptr, c.editable);
        m_window.reset();
    }
}

TEST_F(YLAssetPagesTest, SpacesOnlySearchSetsAnEmptyKeyWithTheClearIconShown)
{
    YLAssetHomeViewController* page = showHome();
    ASSERT_TRUE(page);
    int paneUpdates = 0;
    // The page is also the context object, so the connection ends when the page is destroyed.
    QObject::connect(page, &YLAssetHomeViewController::resourcePaneUpdateRequested, page, [&] { ++paneUpdates; });
    page->showSearch();
    EXPECT_TRUE(child(page, "searchBoxView")->isVisible());
    EXPECT_TRUE(page->viewModel()->isSearch());
    // The key is trimmed, but the clear icon follows the text as typed. Three spaces therefore
    // give an empty key and still leave something to clear.
    child<QLineEdit>(page, "searchInputView")->setText(u"   "_s);
    EXPECT_EQ(page->viewModel()->searchKey(), QString());
    EXPECT_TRUE(child(page, "clearIconView")->isVisible());
    child<QLineEdit>(page, "searchInputView")->setText(u"  red \n"_s);
    EXPECT_EQ(page->viewModel()->searchKey(), u"red"_s);
    page->clearSearch();
    EXPECT_EQ(page->viewModel()->searchKey(), QString());
    EXPECT_FALSE(child(page, "clearIconView")->isVisible());
    // Exactly three requests are expected for opening the search, the two typed texts and the
    // clear together. The count is read before hideSearch, so whatever closing may request is left
    // out.
    EXPECT_EQ(paneUpdates, 3);
    page->hideSearch();
    EXPECT_FALSE(page->viewModel()->isSearch());
}

TEST_F(YLAssetPagesTest, FailedLoadsChangeNothingAndLeaveNoOverlay)
{
    YLAssetHomeViewController* page = showHome();
    ASSERT_TRUE(page);
    // Kept for comparison: after each failed load the page must still hold the tree it had before.
    const auto tree = page->treeView()->treeData();
    // One reply is an answer that carries an error code, the other is a lost connection, so both
    // ways of failing are tried.
    const YLStandinReply replies[] = {YLStandinReply::envelope(500, u"broken"_s), YLStandinReply::dropped()};
    for (const YLStandinReply& reply : replies) {
        // Twice: the network layer may send a GET again once after a dropped connection.
        m_standin.clearScripts();
        // Two replies are queued but a round may use only one. That is why the scripts are cleared
        // first: a leftover would answer the next round.
        m_standin.scriptApi(u"GET"_s, u"qv/lib/single/new/lib-asset-1"_s, reply, 2);
        const auto before = m_standin.receivedApi(u"GET"_s, u"qv/lib/single/new/lib-asset-1"_s).size();
        page->updateView(ASSET_UPDATE_VIEW_HOME_LIBRARIES, QVariant());
        // Waiting for the request comes before waiting for the overlay. In the other order the
        // overlay check could pass before the load had even begun. A repeated GET may add a second
        // request, hence the lower bound.
        YL_TRY_VERIFY(m_standin.receivedApi(u"GET"_s, u"qv/lib/single/new/lib-asset-1"_s).size() >= before + 1);
        YL_TRY_VERIFY(!page->loadingView());
        EXPECT_EQ(page->treeView()->treeData(), tree);
        EXPECT_EQ(page->libSelectorView()->count(), 2);
    }
    m_standin.clearScripts();
    m_standin.scriptApi(u"GET"_s, u"qv/all/"_s + kTeam, YLStandinReply::dropped(), 2);
    page->refreshLibrary();
    // Opening the page sent the first of these requests, so the second shows that the refresh went
    // out.
    YL_TRY_VERIFY(m_standin.receivedApi(u"GET"_s, u"qv/all/"_s + kTeam).size() >= 2);
    YL_TRY_VERIFY(!page->loadingView());
    // The page object must be the same one: a failed library list is not an empty one and must not
    // lead to the welcome page.
    EXPECT_EQ(home(), page);
    EXPECT_EQ(page->libSelectorView()->count(), 2);
}

TEST_F(YLAssetPagesTest, NoTeamWelcomeAndForcedUpdatePages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        setLanguage(language);
        // The empty team list is meant for this first window. The second window of the same pass
        // needs the seeded teams to reach the welcome page.
        m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(QJsonArray()));
        m_window = std::make_unique<YLAssetWindow>(*m_request);
        m_window->initWindow();
        m_window->showWindow();
        YL_TRY_VERIFY(page<YLAssetNoTeamViewController>());
        EXPECT_EQ(child<QLabel>(page<YLAssetNoTeamViewController>(), "noTeamTitle1View")->text(),
                  YLI18n::localizedString(u"library_view_noteam_tips_text1"_s));
        EXPECT_FALSE(page<YLAssetNoTeamViewController>()->loadingView());
        YLTestSupport::saveScreenshot(m_window->window(), u"asset-noteam-"_s + language);

        m_window.reset();
        // This user has a team without a library, which opens the welcome page instead of the
        // no-team page.
        signIn(kEmptyTeam);
        m_window = std::make_unique<YLAssetWindow>(*m_request);
        m_window->initWindow();
        m_window->showWindow();
        YL_TRY_VERIFY(page<YLAssetWelcomeViewController>());
        auto* welcome = page<YLAssetWelcomeViewController>();
        EXPECT_EQ(child<QLabel>(welcome, "welcomeTitleView")->text(),
                  YLI18n::localizedString(u"asset_view_welcome_title"_s));
        EXPECT_TRUE(child<QPushButton>(welcome, "createLibraryBtnView")->isEnabled());
        YLTestSupport::saveScreenshot(m_window->window(), u"asset-welcome-"_s + language);

        // The page is opened directly by its name. The address travels in the parameter map and
        // must arrive at the page unchanged.
        m_window->navigatorByName(u"forceUpdate"_s, QVariantMap{{u"downloadURL"_s, u"https://example.com/get"_s}});
        YL_TRY_VERIFY(page<YLAssetForceUpdateViewController>());
        EXPECT_EQ(page<YLAssetForceUpdateViewController>()->downloadURL(), u"https://example.com/get"_s);
        YLTestSupport::saveScreenshot(m_window->window(), u"asset-force-update-"_s + language);
        m_window.reset();
        // Puts back the user as SetUp left it, so that the next language starts from the same
        // state.
        signIn(kTeam);
    }
}

TEST_F(YLAssetPagesTest, WelcomeButtonIsDisabledForObservers)
{
    // The role must be in place before the window loads the team. On the welcome page an
    // observer's button stays visible but disabled and its tooltip gives the reason, whereas the
    // home page hides its button.
    changeTeamRole(kEmptyTeam, u"observer"_s);
    signIn(kEmptyTeam);
    m_window = std::make_unique<YLAssetWindow>(*m_request);
    m_window->initWindow();
    m_window->showWindow();
    YL_TRY_VERIFY(page<YLAssetWelcomeViewController>());
    auto* button = child<QPushButton>(page<YLAssetWelcomeViewController>(), "createLibraryBtnView");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), YLI18n::localizedString(u"asset_tips_no_auth"_s));
}

TEST_F(YLAssetPagesTest, NewLibraryNames)
{
    // The base name is used as it is while it is free, otherwise a number is appended. With Lib
    // and Lib1 taken the result is Lib2. In the last case Lib1 is taken but Lib is not, so no
    // number is needed.
    const QString base = u"Lib"_s;
    EXPECT_EQ(YLAssetCreateLibraryViewController::defaultLibraryName(base, {}), u"Lib"_s);
    EXPECT_EQ(YLAssetCreateLibraryViewController::defaultLibraryName(base, {u"Lib"_s, u"Lib1"_s}), u"Lib2"_s);
    EXPECT_EQ(YLAssetCreateLibraryViewController::defaultLibraryName(base, {u"Lib1"_s}), u"Lib"_s);

    // Names are judged after trimming, and 20 characters are still allowed: the second row has 23
    // as typed, 20 once trimmed, and passes. The duplicate check respects case, so brand is
    // accepted next to Brand although a padded Brand is not. An empty optional means there is no
    // error.
    const QStringList taken{u"Brand"_s};
    const struct
    {
        QString typed;
        std::optional<QString> error;
    } cases[] = {
        {QString(20, u'x'), std::nullopt},
        {u"  "_s + QString(20, u'x') + u"\n"_s, std::nullopt},
        {QString(21, u'x'), u"asset_view_dialog_new_library_error_limit"_s},
        {u"    "_s, u"asset_view_dialog_new_library_error_empty"_s},
        {u"Brand"_s, u"asset_view_dialog_new_library_error_duplicate"_s},
        {u" Brand "_s, u"asset_view_dialog_new_library_error_duplicate"_s},
        {u"brand"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(YLAssetCreateLibraryViewController::nameErrorKey(c.typed, taken), c.error);
    }
}

TEST_F(YLAssetPagesTest, CreateDialogChecksTheNameAndALibraryMadeOnWelcomeIsSelectedAtHome)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        setLanguage(language);
        // Every pass creates a library in this team. Without removing it, the next window would
        // open at home and the welcome page would not appear.
        clearTeamLibraries(kEmptyTeam);
        signIn(kEmptyTeam);
        m_window = std::make_unique<YLAssetWindow>(*m_request);
        m_window->initWindow();
        m_window->showWindow();
        YL_TRY_VERIFY(page<YLAssetWelcomeViewController>());
        // The view model knows the team once the welcome page is up.
        YL_TRY_VERIFY(page<YLAssetWelcomeViewController>()->homeViewModel()->selectedTeamInfo().has_value());
        page<YLAssetWelcomeViewController>()->createLibrary();
        YL_TRY_VERIFY(dialog<YLAssetCreateLibraryViewController>());
        auto* create = dialog<YLAssetCreateLibraryViewController>();
        auto* name = child<QLineEdit>(create, "inputLibNameView");
        auto* ok = child<QPushButton>(create, "okBtnView");
        auto* error = child<QLabel>(create, "nameErrorTipsView");
        // The team has no library yet, so the suggested name is the plain default without a
        // number.
        EXPECT_EQ(name->text(), YLI18n::localizedString(u"asset_view_dialog_new_library_default"_s));
        YLTestSupport::saveScreenshot(m_window->window(), u"asset-create-library-"_s + language);
        // The dialog checks on every change of the text, so the button and the error label follow
        // without a click.
        name->setText(u"   "_s);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(error->text(), YLI18n::localizedString(u"asset_view_dialog_new_library_error_empty"_s));
        name->setText(QString(21, u'n'));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(error->text(), YLI18n::localizedString(u"asset_view_dialog_new_library_error_limit"_s));
        // Sent as typed, checked trimmed.
        const QString typed = u" Tokens "_s + language;
        name->setText(typed);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_FALSE(error->isVisible());
        QTest::mouseClick(ok, Qt::LeftButton);
        // Creating the library moves the window from the welcome page to the home page. The wait
        // includes the overlay, so the picker is read only after the load has ended.
        YL_TRY_VERIFY(home() && home()->libSelectorView()->count() >= 1 && !home()->loadingView());
        EXPECT_EQ(home()->libSelectorView()->currentText(), typed);
        EXPECT_FALSE(dialog<YLAssetCreateLibraryViewController>());
        // The service also remembers the request of the earlier language, so the last one is the
        // one to read.
        const auto sent = m_standin.receivedApi(u"PUT"_s, u"qv"_s);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last().json().toObject().value(u"name"_s).toString(), typed);
        EXPECT_EQ(sent.last().json().toObject().value(u"type"_s).toString(), u"blank"_s);
        m_window.reset();
    }
}

TEST_F(YLAssetPagesTest, RefusedCreateKeepsTheDialogOpen)
{
    YLAssetHomeViewController* page = showHome();
    ASSERT_TRUE(page);
    // A refusal with an error code and a dropped connection must be handled alike: the dialog
    // stays and the library list does not change.
    for (const YLStandinReply& reply : {YLStandinReply::envelope(412, u"no"_s), YLStandinReply::dropped()}) {
        m_standin.clearScripts();
        m_standin.scriptApi(u"PUT"_s, u"qv"_s, reply, 2);
        page->createLibrary();
        YL_TRY_VERIFY(dialog<YLAssetCreateLibraryViewController>());
        auto* create = dialog<YLAssetCreateLibraryViewController>();
        const auto before = m_standin.receivedApi(u"PUT"_s, u"qv"_s).size();
        QTest::mouseClick(child<QPushButton>(create, "okBtnView"), Qt::LeftButton);
        YL_TRY_VERIFY(m_standin.receivedApi(u"PUT"_s, u"qv"_s).size() >= before + 1);
        // Lets pending events run before the dialog is looked at, so that the checks do not just
        // see the state right after the click.
        QTest::qWait(0);
        // The pointer must be the same, since a dialog closed and opened again would lose what was
        // typed. The enabled button lets the user try once more.
        EXPECT_EQ(dialog<YLAssetCreateLibraryViewController>(), create);
        EXPECT_TRUE(child<QPushButton>(create, "okBtnView")->isEnabled());
        EXPECT_EQ(page->libSelectorView()->count(), 2);
        // The dialog is closed and waited out here, or the next pass would find this one instead
        // of its own.
        create->closeCreateDialog();
        YL_TRY_VERIFY(!dialog<YLAssetCreateLibraryViewController>());
    }
}

TEST_F(YLAssetPagesTest, ChangeTeamListsTeamsAndChangesTheSelectedOne)
{
    YLAssetHomeViewController* homePage = showHome(I18N_LANG_EN_US);
    ASSERT_TRUE(homePage);
    homePage->changeTeam();
    YL_TRY_VERIFY(dialog<YLAssetChangeTeamViewController>());
    auto* teams = dialog<YLAssetChangeTeamViewController>();
    ASSERT_EQ(teams->listView()->sourceData().size(), 2);
    YLTestSupport::saveScreenshot(m_window->window(), u"asset-change-team-en-us"_s);
    // The row is looked up by team id, so the test does not depend on the order in which teams are
    // listed.
    YLListNodePtr empty;
    for (const YLListNodePtr& node : teams->listView()->sourceData()) {
        if (node->nodeID == kEmptyTeam)
            empty = node;
    }
    ASSERT_TRUE(empty);
    // Calls the handler of a released mouse button directly. The chosen team has no library, so
    // the result shows as a change to the welcome page.
    teams->listRowMouseUp(empty);
    YL_TRY_VERIFY(page<YLAssetWelcomeViewController>());
    EXPECT_EQ(page<YLAssetWelcomeViewController>()->homeViewModel()->selectedTeamInfo()->id, kEmptyTeam);
}

namespace {

// Sends a drag of the given data to a row box, as the platform would: enter, move to `y`, drop.
bool dragOnto(QWidget* row, QMimeData* mime, int y, bool drop = true)
{
    // The events go straight to the widget, without the platform's drag loop. The y value counts
    // from the top of the row, while the drop zones count from its bottom: in a row 34 high, y =
    // 15 lies 19 from the bottom.
    QDragEnterEvent enter(QPoint(20, y), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(row, &enter);
    // A widget that refuses the enter event gets neither move nor drop from Qt, so the sequence
    // stops here too.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(QPoint(20, y), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(row, &move);
    if (drop) {
        QDropEvent dropped(QPointF(20, y), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(row, &dropped);
    }
    // True means that the row accepted the enter event, not that the drop had an effect. A group
    // dropped on its own child returns true and moves nothing.
    return true;
}

} // namespace

TEST_F(YLAssetPagesTest, DropZonesOfARow)
{
    // The distance is measured from the bottom of the row. Less than 10 means after, from 10 to
    // just below 24 means child, and from 24 up means before. A row 34 high is thus split into
    // bands of 10, 14 and 10.
    const struct
    {
        double fromBottom;
        const char* insertType;
    } cases[] = {{0, "after"}, {9.9, "after"}, {10, "child"}, {23.9, "child"}, {24, "before"}, {34, "before"}};
    for (const auto& c : cases)
        EXPECT_EQ(YLAssetClassifyTreeNodeBoxView::insertTypeFor(c.fromBottom), QString::fromLatin1(c.insertType))
            << c.fromBottom;
    EXPECT_EQ(YLAssetClassifyTreeNodeBoxView::indicatorFrame(u"after"_s, 200, 34), QRect(0, 32, 200, 2));
    EXPECT_EQ(YLAssetClassifyTreeNodeBoxView::indicatorFrame(u"child"_s, 200, 34), QRect(10, 32, 190, 2));
    EXPECT_EQ(YLAssetClassifyTreeNodeBoxView::indicatorFrame(u"before"_s, 200, 34), QRect(0, 0, 200, 2));
}

TEST_F(YLAssetPagesTest, RowsJudgeOnlyThisWindowsDragsAndMoveGroupsAndColours)
{
    YLAssetHomeViewController* page = showHome();
    ASSERT_TRUE(page);
    // Brand is drawn because the colour type starts expanded. The text-style group is not drawn
    // yet, so its type has to be expanded later before anything can be dropped on it.
    YL_TRY_VERIFY(rowBox(u"grp-color-brand"_s) && rowBox(u"grp-font-body"_s) == nullptr);
    YLAssetHomeViewModel* model = page->viewModel();
    const YLAssetTreeNodePtr brand = YLAssetHelper::findTreeNodeByID(u"grp-color-brand"_s, model->treeData());
    const YLAssetTreeNodePtr accent = YLAssetHelper::findTreeNodeByID(u"grp-color-accent"_s, model->treeData());
    ASSERT_TRUE(brand && accent);

    // A drag from elsewhere with the last payload still set is not judged.
    YLAssetTreeNodePasteboard::setPasteboardData(
        {{u"type"_s, u"color"_s}, {u"isGroup"_s, true}, {u"data"_s, accent->data}});
    // The mime type is the right one, but the contents did not come from beginInWindowDrag. The
    // row must refuse it although the pasteboard holds a valid colour group.
    QMimeData foreign;
    foreign.setData(YLAssetClassifyTreeView::DragMimeType, "guess");
    EXPECT_FALSE(dragOnto(rowBox(u"grp-color-brand"_s), &foreign, 5));

    // Own subtree: dragging Brand onto its child Accent sends nothing.
    page->treeView()->treeView()->expandItem(u"grp-color-brand"_s, false);
    // The Accent row exists only after its parent is expanded, and the expansion draws it later.
    // The mime object made next is owned by the test, as no QDrag takes it over here; each reset
    // below frees the previous one.
    YL_TRY_VERIFY(rowBox(u"grp-color-accent"_s));
    std::unique_ptr<QMimeData> mime(YLAssetClassifyTreeView::beginInWindowDrag(
        page, {{u"type"_s, u"color"_s}, {u"isGroup"_s, true}, {u"data"_s, brand->data}}));
    EXPECT_TRUE(dragOnto(rowBox(u"grp-color-accent"_s), mime.get(), 15));
    // Gives a request that should not be sent the chance to go out before its absence is checked.
    QTest::qWait(0);
    EXPECT_TRUE(m_standin.receivedApi(u"POST"_s, u"qv/lib/lib-asset-1/move/grp-color-brand"_s).isEmpty());
    YLAssetClassifyTreeView::endInWindowDrag();

    // A colour dragged onto a text-style group shows nothing and sends nothing.
    page->treeView()->treeView()->expandItem(u"fontStyle"_s, false);
    YL_TRY_VERIFY(rowBox(u"grp-font-body"_s));
    const QVariantMap red = brand->items->first();
    mime.reset(YLAssetClassifyTreeView::beginInWindowDrag(
        page, {{u"type"_s, u"color"_s}, {u"isGroup"_s, false}, {u"data"_s, red}}));
    // Sent by hand instead of through dragOnto, so that the marker can be looked for between the
    // enter and the drop.
    QDragEnterEvent enter(QPoint(20, 15), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rowBox(u"grp-font-body"_s), &enter);
    EXPECT_FALSE(rowBox(u"grp-font-body"_s)->findChild<QWidget*>(u"dragAuxiView"_s));
    // The drop is sent whether or not the enter event was accepted, so this also tests that the
    // drop itself turns the wrong type away.
    QDropEvent dropped(QPointF(20, 15), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rowBox(u"grp-font-body"_s), &dropped);
    QTest::qWait(0);
    EXPECT_TRUE(
        m_standin.receivedApi(u"PUT"_s, u"qv/lib/lib-asset-1/addResources/fontStyle/grp-font-body"_s).isEmpty());

    // The same colour onto Accent moves it there.
    QDragEnterEvent onAccent(QPoint(20, 15), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // The same drag goes on with the same mime data; only the target differs. Accent is a colour
    // group, so the marker appears.
    QCoreApplication::sendEvent(rowBox(u"grp-color-accent"_s), &onAccent);
    EXPECT_TRUE(rowBox(u"grp-color-accent"_s)->findChild<QWidget*>(u"dragAuxiView"_s));
    YLTestSupport::saveScreenshot(m_window->window(), u"asset-home-drag-colour"_s);
    QDropEvent onto(QPointF(20, 15), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rowBox(u"grp-color-accent"_s), &onto);
    // The colour changes groups, it is not copied: Accent grows from 1 to 2 and Brand shrinks from
    // 3 to 2. Waiting for Accent first means that Brand is compared after the move.
    YL_TRY_VERIFY(accent->items->size() == 2);
    EXPECT_EQ(brand->items->size(), 2);
    YLAssetClassifyTreeView::endInWindowDrag();

    // Accent dragged onto the top of Brand's row goes before it, to the top level.
    mime.reset(YLAssetClassifyTreeView::beginInWindowDrag(
        page, {{u"type"_s, u"color"_s}, {u"isGroup"_s, true}, {u"data"_s, accent->data}}));
    // At y = 2 the pointer is 32 from the bottom of a row 34 high, which is in the before zone. A
    // drop there makes Accent a sibling of Brand instead of its child, so the new parent is the
    // colour type.
    EXPECT_TRUE(dragOnto(rowBox(u"grp-color-brand"_s), mime.get(), 2));
    YL_TRY_VERIFY(accent->parentID == u"color"_s);
    YLAssetClassifyTreeView::endInWindowDrag();
    // From here on the drawn tree is checked as well. Its nodes are separate from the model's
    // groups and must show the same order and a level that fits the new parent.
    const YLTreeNodePtr typeNode = page->treeView()->treeView()->getItemNodeByNodeID(u"color"_s);
    ASSERT_EQ(typeNode->children.size(), 2);
    EXPECT_EQ(typeNode->children[0]->nodeID, u"grp-color-accent"_s);
    EXPECT_EQ(typeNode->children[0]->level, 2);
    EXPECT_EQ(typeNode->children[1]->nodeID, u"grp-color-brand"_s);
    const auto moves = m_standin.receivedApi(u"POST"_s, u"qv/lib/lib-asset-1/move/grp-color-accent"_s);
    ASSERT_EQ(moves.size(), 1);
    // The request names the new place by path and position: ROOT for the top level and 0 for the
    // first entry.
    EXPECT_EQ(moves[0].json().toObject().value(u"path"_s).toString(), u"ROOT"_s);
    EXPECT_EQ(moves[0].json().toObject().value(u"sort"_s).toInt(), 0);
}

TEST_F(YLAssetPagesTest, TreeRowsFollowInsertRemoveAndSelection)
{
    YLAssetHomeViewController* page = showHome();
    ASSERT_TRUE(page);
    YLAssetHomeViewModel* model = page->viewModel();
    const YLAssetTreeNodePtr layer = YLAssetHelper::findTreeNodeByID(u"grp-layer-cards"_s, model->treeData());
    // The node is made by hand and given to the page alone, without a request to the service. Its
    // path and parentID both name the layer group, in line with the parent passed in the message.
    auto added = std::make_shared<YLAssetTreeNode>();
    added->_id = u"grp-new"_s;
    added->name = u"New"_s;
    added->path = u"ROOT,grp-layer-cards"_s;
    added->parentID = u"grp-layer-cards"_s;
    added->type = layer->type;
    page->updateView(ASSET_UPDATE_VIEW_HOME_TREE_INSERT, QVariantMap{{u"index"_s, 0},
                                                                     {u"parent"_s, QVariant::fromValue(layer)},
                                                                     {u"node"_s, QVariant::fromValue(added)}});
    const YLTreeNodePtr parent = page->treeView()->treeView()->getItemNodeByNodeID(u"grp-layer-cards"_s);
    // The group had no children before. The first child must make it expandable, and the removal
    // further down must turn it back into a leaf, or it would keep an arrow with nothing behind
    // it.
    ASSERT_EQ(parent->children.size(), 1);
    EXPECT_TRUE(parent->expandable);
    // An inserted group becomes the selected one at once.
    EXPECT_EQ(page->treeView()->selectedTreeNode()->nodeID, u"grp-new"_s);
    EXPECT_EQ(parent->children[0]->level, parent->level + 1);

    page->updateView(ASSET_UPDATE_VIEW_HOME_TREE_REMOVE,
                     QVariantMap{{u"index"_s, 0}, {u"parent"_s, QVariant::fromValue(layer)}});
    EXPECT_TRUE(parent->children.isEmpty());
    EXPECT_FALSE(parent->expandable);
    EXPECT_TRUE(parent->isLeaf);
    // Out-of-range removals change nothing.
    page->updateView(ASSET_UPDATE_VIEW_HOME_TREE_REMOVE,
                     QVariantMap{{u"index"_s, 5}, {u"parent"_s, QVariant::fromValue(layer)}});

    // A click selects the group for the pane.
    YL_TRY_VERIFY(rowBox(u"grp-color-brand"_s));
    // A real mouse click on the row, so the whole way from the row through the tree to the view
    // model is covered. The pane depends on the model's group and the highlight on the tree's
    // node, so both are checked.
    QTest::mouseClick(rowBox(u"grp-color-brand"_s), Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(model->selectedGroup()->_id, u"grp-color-brand"_s);
    EXPECT_EQ(page->treeView()->selectedTreeNode()->nodeID, u"grp-color-brand"_s);
    // The click is a press and a release without movement and must not leave the tree ready to
    // drag.
    EXPECT_FALSE(page->treeView()->canDraggable());
}

// The right box holds the resource pane, which shows the selected type's first group; its toasts
// reach the page.
TEST_F(YLAssetPagesTest, HomeShowsTheResourcePaneOfTheSelectedGroup)
{
    YLAssetHomeViewController* page = showHome(I18N_LANG_EN_US);
    ASSERT_TRUE(page);
    auto* pane = page->findChild<YLAssetResourceBoxView*>();
    ASSERT_TRUE(pane);
    // The pane fills its list on its own after the page is ready, so the tiles need a wait of
    // their own. Once there are tiles, the list box is shown and the empty view hidden.
    YL_TRY_VERIFY(pane->listView()->itemViews().size() == 3);
    EXPECT_TRUE(pane->boxView()->isVisible());
    EXPECT_TRUE(pane->emptyView()->isHidden());
    YLTestSupport::saveScreenshot(m_window->window(), u"asset-home-resource-pane"_s);

    // Clears earlier messages, so whatever is found below comes from the signal sent next.
    YLMessage::resetForTesting();
    // The signal is raised directly on the view model, which is how the views ask for a message.
    // The page has to recognise the key and show the text from the map.
    emit pane->homeViewModel()->updateView(ASSET_MESSAGE_VIEW, QVariantMap{{u"message"_s, u"copied"_s}});
    YL_TRY_VERIFY(!YLMessage::shownItems().isEmpty());
    EXPECT_EQ(YLMessage::shownItems().last().message, u"copied"_s);
}

namespace {

// What a tooltip shows once the tool-tip label has read it.
QString shownTip(const QString& toolTip)
{
    // Reads the text as rich text and returns the characters that remain. An escaped name comes
    // back exactly as typed, whereas unescaped tags would be taken as formatting and disappear, so
    // a comparison with the original name reveals them.
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

} // namespace

// Group and team names come from the service: their tooltips show them as typed, markup included.
TEST_F(YLAssetPagesTest, GroupAndTeamNamesInTooltipsAreText)
{
    const QString teamName = u"<b>Empty</b> & <i>co</i>"_s;
    // The team name must be changed before showHome, because the teams are fetched when the window
    // opens.
    m_standin.updateData([&](QJsonObject& data) {
        QJsonArray teams = data[u"teams"_s].toArray();
        for (qsizetype i = 0; i < teams.size(); ++i) {
            QJsonObject record = teams[i].toObject();
            if (record.value(u"id"_s).toString() == kEmptyTeam)
                record.insert(u"name"_s, teamName);
            teams[i] = record;
        }
        data[u"teams"_s] = teams;
    });
    YLAssetHomeViewController* homePage = showHome(I18N_LANG_EN_US);
    ASSERT_TRUE(homePage);
    YLAssetHomeViewModel* model = homePage->viewModel();
    const QString groupName = u"<img src='x'>Brand<br>"_s;
    const YLAssetTreeNodePtr brand = YLAssetHelper::findTreeNodeByID(u"grp-color-brand"_s, model->treeData());
    ASSERT_TRUE(brand);
    // The group is renamed on the loaded node, which the model's tree shares. Passing that tree to
    // updateData makes the row pick up the new name without a request.
    brand->name = groupName;
    homePage->treeView()->updateData(model->treeData());
    YL_TRY_VERIFY(rowBox(u"grp-color-brand"_s));
    auto* label = rowBox(u"grp-color-brand"_s)->findChild<QLabel*>(u"rowLabel"_s);
    ASSERT_TRUE(label);
    EXPECT_EQ(shownTip(label->toolTip()), groupName);

    homePage->changeTeam();
    // There are two teams, so both labels are awaited; reading earlier could miss the renamed one.
    YL_TRY_VERIFY(dialog<YLAssetChangeTeamViewController>() &&
                  dialog<YLAssetChangeTeamViewController>()->findChildren<QLabel*>(u"teamLabel"_s).size() == 2);
    // The tips of all rows are gathered, so the test does not rely on the order of the teams, and
    // a failure prints every one of them.
    QStringList tips;
    for (QLabel* team : dialog<YLAssetChangeTeamViewController>()->findChildren<QLabel*>(u"teamLabel"_s))
        tips.append(shownTip(team->toolTip()));
    EXPECT_TRUE(tips.contains(teamName)) << tips.join(u" | "_s).toStdString();
}

// A colour pressed in the grid and dragged onto another colour group's row moves there: the row
// judges the drag by the data the tile's own drag carries.
TEST_F(YLAssetPagesTest, ColourTileDraggedOntoAGroupRowMovesThere)
{
    YLAssetHomeViewController* page = showHome();
    ASSERT_TRUE(page);
    YLAssetHomeViewModel* model = page->viewModel();
    const YLAssetTreeNodePtr brand = YLAssetHelper::findTreeNodeByID(u"grp-color-brand"_s, model->treeData());
    const YLAssetTreeNodePtr accent = YLAssetHelper::findTreeNodeByID(u"grp-color-accent"_s, model->treeData());
    ASSERT_TRUE(brand && accent);
    // The sizes are noted here and the checks below compare against them, which keeps the test
    // free of the seeded number of colours.
    const qsizetype brandItems = brand->items->size();
    const qsizetype accentItems = accent->items->size();
    YL_TRY_VERIFY(rowBox(u"grp-color-brand"_s));
    // Both steps prepare the drag: the click fills the pane with Brand's colours, and the
    // expansion draws the Accent row that serves as the target.
    QTest::mouseClick(rowBox(u"grp-color-brand"_s), Qt::LeftButton, {}, QPoint(30, 10));
    page->treeView()->treeView()->expandItem(u"grp-color-brand"_s, false);
    YL_TRY_VERIFY(rowBox(u"grp-color-accent"_s));
    auto* pane = page->findChild<YLAssetResourceBoxView*>();
    ASSERT_TRUE(pane);
    YL_TRY_VERIFY(pane->listView()->itemViews().size() == brandItems);
    auto* tile = qobject_cast<YLAssetColorItemView*>(pane->listView()->itemViews().first());
    ASSERT_TRUE(tile);
    // The name is copied before the drag, because the pane may replace its tiles once the colour
    // has moved.
    const QString moved = tile->data.value(u"name"_s).toString();

    // The platform hands the drag's own data to the row under the pointer.
    bool judged = false;
    // Running the drag for real would block in the platform's own loop. This runner sends the
    // drag's mime data to the Accent row instead, in the child zone, and returns the action that
    // tells the tile how the drag ended.
    YLAssetBaseItemView::setDragRunner([&](QDrag* drag, YLAssetBaseItemView*) {
        judged = dragOnto(rowBox(u"grp-color-accent"_s), drag->mimeData(), 15);
        return judged ? Qt::CopyAction : Qt::IgnoreAction;
    });
    // The runner is shared by all tiles and the one above refers to local variables. The guard
    // therefore puts the normal one back on every way out, a failed assertion included.
    const auto restore = qScopeGuard([] {
        YLAssetBaseItemView::setDragRunner(
            [](QDrag* drag, YLAssetBaseItemView*) { return drag->exec(Qt::CopyAction, Qt::CopyAction); });
    });
    // No pointer enters the tile in this test, so the hover box that contains the move area is
    // shown directly.
    tile->hoverBoxView()->show();
    auto* area = tile->hoverBoxView()->findChild<YLBoxView*>(u"move"_s);
    ASSERT_TRUE(area);
    // The spy is attached before the press, since a signal sent during the press would otherwise
    // be missed.
    QSignalSpy started(tile, &YLAssetBaseItemView::dragStarted);
    // Only a press is sent, without a move or a release. The drag need not start within the event
    // itself, so the next line waits for it.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(40, 60));
    YL_TRY_VERIFY(!started.isEmpty());
    EXPECT_TRUE(judged);
    // The lists change after the service has answered. The moved colour goes to the end of
    // Accent's list, where its name is compared with the one noted before.
    YL_TRY_VERIFY(accent->items->size() == accentItems + 1);
    EXPECT_EQ(brand->items->size(), brandItems - 1);
    EXPECT_EQ(accent->items->last().value(u"name"_s).toString(), moved);
    // Exactly one request: a single drop must not send the move twice.
    EXPECT_EQ(m_standin.receivedApi(u"PUT"_s, u"qv/lib/lib-asset-1/addResources/color/grp-color-accent"_s).size(), 1);

    // The drag is over: its data no longer speaks for any drag.
    YLAssetTreeNodePasteboard::setPasteboardData(
        {{u"type"_s, u"color"_s}, {u"isGroup"_s, false}, {u"data"_s, brand->items->first()}});
    // The mime type is right and the pasteboard again holds a colour that would fit this group.
    // With no drag in progress, the empty contents must still be refused.
    QMimeData stale;
    stale.setData(YLAssetClassifyTreeView::DragMimeType, QByteArray());
    EXPECT_FALSE(dragOnto(rowBox(u"grp-color-accent"_s), &stale, 15));
}
