#include "YLBuildPaths.h"
#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLUserDefaults.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/View/Notice/YLDesignNoTeamViewController.h"
#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Lint/Model/YLLintApi.h"
#include "Application/Lint/Model/YLLintCache.h"
#include "Application/Lint/Model/YLLintHelper.h"
#include "Application/Lint/View/DesignLint/YLDesignLintLibsListView.h"
#include "Application/Lint/View/DesignLint/YLDesignLintMainViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignLintProgressViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignLintRefLibSelectViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignLintResultDetailViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignLintResultViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignSkipLintViewController.h"
#include "Application/Lint/ViewModel/YLDesignLintReport.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/Model/YLUserInfo.h"
#include "Application/YLScenes.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/YLFileViewer.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLViewRouter.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "framework/Application/YLShellFakes.h"
#include "support/YLStandinSession.h"
#include "support/YLWindowDriver.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;
namespace Doc = YLTestSketchDocument;

namespace {

const QString kColors = u"lib-lint-colors"_s; // red and blue swatches
// Red is one of the colours in the library above and white is not, so in the tests that run a
// check red layers pass and white ones are reported.
const QJsonObject kRed = Doc::color(1, 0, 0);
const QJsonObject kWhite = Doc::color(1, 1, 1);

// The fill is the one style attribute set here, so a layer made this way can yield at most a fill
// colour error.
QJsonObject filled(const QString& id, const QJsonObject& color)
{
    return Doc::rectangle(id, {0, 0, 10, 10}, Doc::style({Doc::fill(color)}));
}

// "board" holds a white layer and a group "stack" of a red and a white layer; "clean" holds one red
// layer; "away" holds a white layer and lies on a second page "Second".
std::unique_ptr<MSDocument> stepDocument()
{
    auto document = Doc::withLayers({
        Doc::artboard(u"board"_s, {0, 0, 200, 200},
                      {Doc::group(u"stack"_s, {0, 0, 50, 50}, {filled(u"red1"_s, kRed), filled(u"white1"_s, kWhite)}),
                       filled(u"white2"_s, kWhite)}),
        Doc::artboard(u"clean"_s, {400, 0, 200, 200}, {filled(u"red2"_s, kRed)}),
        Doc::artboard(u"away"_s, {800, 0, 200, 200}, {filled(u"white3"_s, kWhite)}),
    });
    // The artboard is built along with the others and then given to the new page, so that a check
    // can cover artboards on two pages and locating a layer has to switch between them.
    const std::shared_ptr<MSPage> second = document->documentData()->addPage(u"Second"_s);
    second->addLayer(document->documentData()->layerWithID(u"away"_s));
    return document;
}

// Gives the newest message, or an empty string when none is shown, so it can be polled while a
// toast is still on its way.
QString toast()
{
    const QList<YLMessageItem> items = YLMessage::shownItems();
    return items.isEmpty() ? QString() : items.last().message;
}

// Takes a flat list of ID, name, ID, name and builds the array form in which the library choice is
// stored. The loop needs a full pair: with three strings it adds one entry at i = 0 and stops at i
// = 2, because 3 < 3 is false.
QJsonArray entries(const QStringList& idsAndNames)
{
    QJsonArray array;
    for (qsizetype i = 0; i + 1 < idsAndNames.size(); i += 2)
        array.append(QJsonObject{{u"_id"_s, idsAndNames[i]}, {u"name"_s, idsAndNames[i + 1]}});
    return array;
}

// Takes the place of the shared file viewer for as long as the object lives and records the paths
// it is asked to show. As a fixture member it is installed before SetUp() and taken out after
// TearDown().
class YLFakeFileViewer final : public YLFileViewer
{
public:
    YLFakeFileViewer() { YLFileViewer::setInstance(this); }
    ~YLFakeFileViewer() override { YLFileViewer::setInstance(nullptr); }
    QStringList shown;

protected:
    // Returning true tells the caller that the file was shown, so a test does not run into the
    // path for a failed reveal.
    bool reveal(const QString& path) override
    {
        shown.append(path);
        return true;
    }
};

class YLDesignLintStepTest : public testing::Test, public YLStandinSession, public YLWindowDriver
{
public: // the tables' steps reach the fixture through a pointer
    // The driver gets a function and not a pointer because showWindow() replaces the window during
    // a test; each call sees the current one. The base is constructed before m_window, so the
    // function must not be called until the fixture is complete.
    YLDesignLintStepTest() : YLWindowDriver([this] { return m_window.get(); }) {}

    void SetUp() override
    {
        // Installed ahead of the login calls below, so that whatever they put in the shared secure
        // store stays in this test's memory.
        YLSecureStore::setShared(m_store);
        YLLoginCache::clear();
        YLDesignCache::clear();
        YLMessage::resetForTesting();
        YLScenes::registerScenes();
        registerStandInPage(u"YLLoginView"_s, u"YLLoginOnlineViewController"_s, u"/login/online"_s);
        registerStandInPage(u"YLDesignView"_s, u"YLDesignHomeViewController"_s, u"/design/home"_s);
        registerStandInPage(u"YLDesignView"_s, u"YLDesignUploadProgressViewController"_s, u"/design/upload/progress"_s);
        YLI18n::changeLanguage(I18N_LANG_ZH_CN);
        // The same token goes to the server and to the login cache. If the server does not start,
        // SetUp() ends here and the test body is not run.
        ASSERT_TRUE(startStandin(u"standin-token-mei"_s, false));
        YLLoginCache::setUserToken(u"standin-token-mei"_s);
        YLLoginCache::setUserInfo(QJsonObject{{u"id"_s, 10001},
                                              {u"name"_s, u"Mei Lin"_s},
                                              {u"email"_s, u"mei.lin@example.com"_s},
                                              {u"defaultQiroTeamID"_s, u"team-design-1"_s}});
        YLLoginCache::updateLoginState(true);
        // The document and app IDs form the key under which the library choice is stored, here
        // "app-1_doc-1"; one test reads that key directly.
        YLDesignCache::setDocumentID(u"doc-1"_s);
        YLDesignCache::setTeamID(u"team-design-1"_s);
        YLDesignCache::setAppID(u"app-1"_s);
    }

    void TearDown() override
    {
        // The window goes first, while the documents and scenes that its pages may refer to are
        // still there.
        m_window.reset();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        YLStoryboard::clearForTesting();
    }

    // The design window on its home page, holding the home view model that the hand-over names.
    YLDesignWindow& showWindow()
    {
        // Calling this again within a test is allowed: the new window is constructed first, then
        // the assignment destroys the old one. Page and dialog pointers taken from the old window
        // must not be used afterwards.
        m_window = std::make_unique<YLDesignWindow>(*m_request);
        m_window->initWindow();
        m_window->showWindow();
        auto* home = new YLDesignHomeViewModel(*m_request);
        m_window->setHomeViewModel(home);
        // Builds the parameters afresh, which also undoes an artboard list set by an earlier
        // handOver(). The view model is stored as QObject* and has to be read back as that same
        // type, since QVariant goes by the stored type.
        m_handOver = QVariantMap{{u"homeViewModel"_s, QVariant::fromValue<QObject*>(home)},
                                 {u"teamID"_s, u"team-design-1"_s},
                                 {u"appID"_s, u"app-1"_s},
                                 {u"groupID"_s, u"root"_s},
                                 {u"uploadType"_s, u"selectedArtboards"_s},
                                 {u"isUploadSourceFile"_s, false},
                                 {u"artboards"_s, QStringList{u"board"_s, u"away"_s}}};
        return *m_window;
    }

    // What the home page's upload button does in this edition.
    void handOver(const QStringList& artboards = {})
    {
        // A list given here stays in m_handOver, so that the map remains equal to what was sent.
        // After handOver({"clean"}), a plain handOver() sends "clean" again until showWindow()
        // restores "board" and "away".
        if (!artboards.isEmpty())
            m_handOver[u"artboards"_s] = artboards;
        m_window->viewRouter()->navigatorByPath(u"/design/lint/main"_s, m_handOver);
    }

    QString pagePath() const { return page() ? page()->objectName() : QString(); }

    // Clicks the button whether or not it is enabled: a disabled one must do nothing.
    static void click(QWidget* parent, const QString& name)
    {
        // The assertion leaves just this helper when the button is missing: the test is marked as
        // failed, but the caller carries on with its next line.
        auto* button = child<QPushButton>(parent, name);
        ASSERT_TRUE(button) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The controller takes over the document; the returned pointer is borrowed and must not be
    // used after TearDown() has closed all documents.
    MSDocument* open(std::unique_ptr<MSDocument> document)
    {
        return MSDocumentController::sharedDocumentController()->addDocument(std::move(document), true);
    }

    // Runs the step's check from its main page up to the page it lands on.
    void checkFromMain()
    {
        // Two outcomes end the wait: errors lead to the results page, a check without errors goes
        // on to the upload. A caller that needs the results page must therefore still assert that
        // it is there.
        click(page(), u"designLintBtnView"_s);
        YL_TRY_VERIFY(page<YLDesignLintResultViewController>() || pagePath() == u"/design/upload/progress"_s);
    }

    // Members are destroyed in reverse order, so a window left in m_window would go before the
    // fake viewer, the fake browser and the store declared above it.
    std::shared_ptr<YLSecureStore> m_store = std::make_shared<YLMemorySecureStore>();
    YLLoginTestResources m_resources;
    YLFakeBrowser m_browser;
    YLFakeFileViewer m_viewer;
    std::unique_ptr<YLDesignWindow> m_window;
    QVariantMap m_handOver;
};

} // namespace

TEST_F(YLDesignLintStepTest, TheHandOverTravelsOnUnchanged)
{
    open(stepDocument());
    // The one chosen library accepts red, which decides the rows below: "clean" passes and goes to
    // the upload, "board" contains white layers and stops at the results.
    YLDesignCache::setReferLibs(entries({kColors, u"Brand Colours"_s}));
    // Turns the skip question off; otherwise the first row would open a dialog instead of going to
    // the upload.
    YLDesignCache::setSkipLintTips(false);
    showWindow();
    // Each row names the artboards to send, the clicks to make and the page that must follow. The
    // first row gives no artboards and so sends the default "board" and "away".
    const struct
    {
        const char* name;
        QStringList artboards;
        std::function<void(YLDesignLintStepTest*)> act;
        QString landsOn;
    } rows[] = {
        {"SkipWithoutQuestion",
         {},
         [](YLDesignLintStepTest* t) { click(t->page(), u"skipLintBtnView"_s); },
         u"/design/upload/progress"_s},
        {"CleanCheckGoesStraightToTheUpload",
         {u"clean"_s},
         [](YLDesignLintStepTest* t) { t->checkFromMain(); },
         u"/design/upload/progress"_s},
        {"ContinueFromTheResults",
         {u"board"_s},
         [](YLDesignLintStepTest* t) {
             t->checkFromMain();
             // Makes sure that the check really stopped at the results; without this the row could
             // reach the upload page without the continue button.
             ASSERT_TRUE(t->page<YLDesignLintResultViewController>());
             click(t->page(), u"continueBtnView"_s);
         },
         u"/design/upload/progress"_s},
        {"BackFromTheResults",
         {u"board"_s},
         [](YLDesignLintStepTest* t) {
             // Goes through the results on purpose: the main page must get its parameters back
             // from there, so that a second check or a skip still has everything the upload needs.
             t->checkFromMain();
             ASSERT_TRUE(t->page<YLDesignLintResultViewController>());
             click(t->page(), u"backBtnView"_s);
         },
         u"YLDesignLintMainViewController"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        handOver(row.artboards);
        ASSERT_TRUE(page<YLDesignLintMainViewController>());
        row.act(this);
        YL_TRY_VERIFY(pagePath() == row.landsOn);
        // The parameters are optional, so their presence is asserted before they are dereferenced.
        ASSERT_TRUE(page()->viewRouterParams());
        // Compares the whole map, so a key that was dropped, added or altered on the way fails the
        // row. The next line also ties the view model to the one the window holds now.
        EXPECT_EQ(*page()->viewRouterParams(), m_handOver);
        EXPECT_EQ(page()->viewRouterParams()->value(u"homeViewModel"_s).value<QObject*>(), m_window->homeViewModel());
    }

    // Back from the main page goes home with nothing.
    handOver();
    click(page(), u"backBtnView"_s);
    EXPECT_EQ(pagePath(), u"/design/home"_s);
    EXPECT_FALSE(page()->viewRouterParams());
}

TEST_F(YLDesignLintStepTest, TheMainPageShowsTheStoredChoiceAndRemovesFromIt)
{
    showWindow();
    handOver();
    auto* main = page<YLDesignLintMainViewController>();
    ASSERT_TRUE(main);
    // Nothing has been stored yet, so the page has to show its hint and keep the check button
    // disabled.
    EXPECT_FALSE(child<QLabel>(main, u"refLibsEmptyTextView"_s)->isHidden());
    EXPECT_FALSE(child<QPushButton>(main, u"designLintBtnView"_s)->isEnabled()) << "nothing chosen yet";

    // An unreadable stored choice reads as none.
    YLUserDefaults::setValue(CACHE_DESIGN_REFER_LIBS, u"{\"app-1_doc-1\": \"not json\"}"_s);
    // The outer object is valid JSON and has the key for this app and document, but the value is
    // itself JSON kept in a string, and that inner text does not parse.
    handOver();
    EXPECT_FALSE(child<QPushButton>(page(), u"designLintBtnView"_s)->isEnabled());

    // The second name contains markup so that the check on its label shows that it reaches the
    // list as typed.
    YLDesignCache::setReferLibs(entries({kColors, u"Brand Colours"_s, u"lib-lint-text"_s, u"Text <b>Styles</b>"_s}));
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        YLI18n::changeLanguage(language);
        handOver();
        // Fetched again after each hand-over, as the navigation may have put up another page. The
        // loop ends with the English page, which the rest of the test works on.
        main = page<YLDesignLintMainViewController>();
        YLTestSupport::saveScreenshot(m_window->window(), u"design-lint-main-"_s + language);
    }
    EXPECT_TRUE(child<QLabel>(main, u"refLibsEmptyTextView"_s)->isHidden());
    EXPECT_TRUE(child<QPushButton>(main, u"designLintBtnView"_s)->isEnabled());
    YLListView* list = main->listView()->listView();
    ASSERT_EQ(list->sourceData().size(), 2);
    EXPECT_EQ(list->sourceData()[1]->label, u"Text <b>Styles</b>"_s);
    // Node IDs count from one in list order, so index 1 is "node-2". They say nothing about the
    // library, whose own ID names the remove button.
    EXPECT_EQ(list->sourceData()[1]->nodeID, u"node-2"_s);

    // Row widgets may appear later than the list data, so the button is waited for before it is
    // passed on.
    const auto removeButton = [&](const QString& id) {
        YL_TRY_VERIFY(child<QPushButton>(main->listView(), id));
        return child<QPushButton>(main->listView(), id);
    };
    // The handler gets the button itself, whose object name is the library ID, and so knows which
    // entry to remove. One entry is left, which is why the check stays enabled.
    main->listView()->handleLibRemove(removeButton(kColors));
    EXPECT_EQ(YLDesignCache::referLibs(), entries({u"lib-lint-text"_s, u"Text <b>Styles</b>"_s}));
    EXPECT_TRUE(child<QPushButton>(main, u"designLintBtnView"_s)->isEnabled());

    main->listView()->handleLibRemove(removeButton(u"lib-lint-text"_s));
    EXPECT_EQ(YLDesignCache::referLibs(), QJsonArray());
    // Reads the raw setting because referLibs() returns an empty array both for an empty choice
    // and for a missing one. The setting is an object in a string, and each of its values is again
    // an array in a string, hence the two parsing steps.
    const QJsonObject stored =
        QJsonDocument::fromJson(YLUserDefaults::value(CACHE_DESIGN_REFER_LIBS)->toString().toUtf8()).object();
    const QJsonDocument emptied = QJsonDocument::fromJson(stored.value(u"app-1_doc-1"_s).toString().toUtf8());
    EXPECT_TRUE(emptied.isArray() && emptied.array().isEmpty()) << "an empty array is stored, not nothing";
    EXPECT_FALSE(child<QLabel>(main, u"refLibsEmptyTextView"_s)->isHidden());
    EXPECT_TRUE(main->listView()->isHidden());
    EXPECT_FALSE(child<QPushButton>(main, u"designLintBtnView"_s)->isEnabled());

    // Another document has a choice of its own.
    YLDesignCache::setReferLibs(entries({kColors, u"Brand Colours"_s}));
    // The key now ends in "doc-2", so the entry stored a moment ago for "doc-1" must not show up.
    YLDesignCache::setDocumentID(u"doc-2"_s);
    EXPECT_EQ(YLDesignCache::referLibs(), QJsonArray());
}

TEST_F(YLDesignLintStepTest, TheSkipQuestionStoresNoOnlyOnOkWithItsBoxTicked)
{
    // Covers the pairs that matter: a ticked box counts for nothing on cancel, OK without the tick
    // goes on but asks next time, and OK with the tick goes on and stops asking.
    const struct
    {
        const char* name;
        bool tick;
        QString button;
        bool askedAfter;
        QString landsOn;
    } rows[] = {
        {"CancelTicked", true, u"cancelBtnView"_s, true, u"YLDesignLintMainViewController"_s},
        {"OkUnticked", false, u"okBtnView"_s, true, u"/design/upload/progress"_s},
        {"OkTicked", true, u"okBtnView"_s, false, u"/design/upload/progress"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops what the row before has stored, so that the question is due again at the start of
        // each row.
        YLDesignCache::clear();
        for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
            YLI18n::changeLanguage(language);
            showWindow();
            handOver();
            click(page(), u"skipLintBtnView"_s);
            auto* question = dialog<YLDesignSkipLintViewController>();
            ASSERT_TRUE(question);
            YLTestSupport::saveScreenshot(question->parentWidget(), u"design-lint-skip-"_s + language);
            // The Chinese pass serves the screenshot and is cancelled. The English pass leaves its
            // dialog open, and the row's own steps below are done on that one.
            if (language == I18N_LANG_ZH_CN)
                QTest::mouseClick(child<QPushButton>(question, u"cancelBtnView"_s), Qt::LeftButton);
        }
        auto* question = dialog<YLDesignSkipLintViewController>();
        child<QCheckBox>(question, u"noPromptCheckboxView"_s)->setChecked(row.tick);
        click(question, row.button);
        YL_TRY_VERIFY(!dialog<YLDesignSkipLintViewController>());
        YL_TRY_VERIFY(pagePath() == row.landsOn);
        // Cancelling remains on the main page, so the parameters are compared here just for the
        // rows that move on to the upload.
        if (row.landsOn == u"/design/upload/progress"_s) {
            EXPECT_EQ(*page()->viewRouterParams(), m_handOver);
        }
        EXPECT_EQ(YLDesignCache::showSkipLintTips(), row.askedAfter);

        // The next skip asks again, or goes straight to the upload.
        handOver();
        // Checks the effect of the stored answer as well as its value: the same click either opens
        // the dialog or reaches the upload page without one.
        click(page(), u"skipLintBtnView"_s);
        if (row.askedAfter) {
            EXPECT_TRUE(dialog<YLDesignSkipLintViewController>());
        } else {
            EXPECT_EQ(pagePath(), u"/design/upload/progress"_s);
        }
    }
}

TEST_F(YLDesignLintStepTest, TheLibraryDialogEditsAWorkingCopyOfEntries)
{
    // "lib-elsewhere" has no checkbox to rely on in the dialog; the entry is there to show that
    // editing the listed libraries leaves it in place.
    YLDesignCache::setReferLibs(entries({u"lib-elsewhere"_s, u"Elsewhere"_s, kColors, u"Brand Colours"_s}));
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLI18n::changeLanguage(language);
        showWindow();
        handOver();
        const auto openPicker = [&] {
            click(page(), u"selectRefLibBtnView"_s);
            auto* picker = dialog<YLDesignLintRefLibSelectViewController>();
            // Checkboxes carry the library ID as object name and appear once the server has
            // answered, so waiting for one of them means the list is filled.
            YL_TRY_VERIFY(picker && child<QCheckBox>(picker, u"lib-lint-text"_s));
            return picker;
        };

        // Cancel after changes leaves the store and the page.
        auto* picker = openPicker();
        EXPECT_TRUE(child<QCheckBox>(picker, kColors)->isChecked());
        EXPECT_FALSE(child<QCheckBox>(picker, u"lib-lint-text"_s)->isChecked());
        // Changes both ways, one library off and one on, so that a dialog which wrote to the store
        // straight away would be noticed after cancel.
        child<QCheckBox>(picker, kColors)->click();
        child<QCheckBox>(picker, u"lib-lint-text"_s)->click();
        click(picker, u"cancelBtnView"_s);
        YL_TRY_VERIFY(!dialog<YLDesignLintRefLibSelectViewController>());
        EXPECT_EQ(YLDesignCache::referLibs().size(), 2);
        EXPECT_EQ(page<YLDesignLintMainViewController>()->listView()->listView()->sourceData().size(), 2);

        // Uncheck and check again: once, at the end; another team's libraries keep the choice.
        picker = openPicker();
        auto* teams = child<QComboBox>(picker, u"teamSelectorView"_s);
        EXPECT_EQ(teams->itemText(0), u"1.Design Studio"_s);
        YLTestSupport::saveScreenshot(picker->parentWidget(), u"design-lint-libraries-"_s + language);
        // The order can be followed in the result: with [Elsewhere, Brand Colours], the first
        // click leaves [Elsewhere], the second appends Brand Colours again, and the next line
        // appends Text Styles. A duplicate or a lost entry would change the expected array.
        child<QCheckBox>(picker, kColors)->click();
        child<QCheckBox>(picker, kColors)->click();
        child<QCheckBox>(picker, u"lib-lint-text"_s)->click();
        teams->setCurrentIndex(1);
        // Setting the index from code does not emit QComboBox's activated(), the signal for a
        // user's pick, so the change of team is called directly with the same index.
        picker->changeTeam(1);
        // The second team offers no libraries. OK is pressed in this state, so the choice has to
        // come from the working copy and not from the checkboxes on show.
        YL_TRY_VERIFY(!child<QWidget>(picker, u"listEmptyView"_s)->isHidden());
        // Changing the team in the dialog is also written to the user record as the new default
        // team, before OK or cancel is pressed.
        EXPECT_EQ(YLLoginCache::userInfo()->value(u"defaultQiroTeamID"_s).toString(), u"team-guest-2"_s);
        YLTestSupport::saveScreenshot(picker->parentWidget(), u"design-lint-libraries-empty-"_s + language);
        click(picker, u"okBtnView"_s);
        YL_TRY_VERIFY(!dialog<YLDesignLintRefLibSelectViewController>());
        const QJsonArray expected = entries(
            {u"lib-elsewhere"_s, u"Elsewhere"_s, kColors, u"Brand Colours"_s, u"lib-lint-text"_s, u"Text Styles"_s});
        EXPECT_EQ(YLDesignCache::referLibs(), expected);
        QList<QString> shown;
        // The main page must show the new choice without another hand-over, in the order in which
        // it is stored.
        for (const YLListNodePtr& node : page<YLDesignLintMainViewController>()->listView()->listView()->sourceData())
            shown.append(node->label);
        EXPECT_EQ(shown, (QList<QString>{u"Elsewhere"_s, u"Brand Colours"_s, u"Text Styles"_s}));

        // Puts back the default team and the two entries that this pass changed, as the English
        // pass starts from the same state.
        YLLoginCache::updateDefaultTeam(u"team-design-1"_s);
        YLDesignCache::setReferLibs(entries({u"lib-elsewhere"_s, u"Elsewhere"_s, kColors, u"Brand Colours"_s}));
    }
}

TEST_F(YLDesignLintStepTest, TheReportMatchesItsGoldenFiles)
{
    MSDocument* document = open(stepDocument());
    // A fixed file URL keeps the document's name and location the same for each comparison with
    // the golden text.
    document->setFileURL(QUrl::fromLocalFile(u"/tmp/designs/My Design.sketch"_s));
    // Builds a result node by hand, so the report is tested without running a check. The count
    // adds up the node's own errors and those of its children: "stack" has none itself, but gets 1
    // + 1 = 2 from "red1" and "white1", and "board" above it gets 2 as well. Children have to be
    // complete before their parent, which the nested calls ensure.
    const auto node = [](const QString& id, const QList<YLLintResultErrorInfo>& errors,
                         const QList<std::shared_ptr<YLLintResultLayerNode>>& children = {}) {
        auto layer = std::make_shared<YLLintResultLayerNode>();
        layer->layerID = id;
        layer->layerName = id;
        layer->errorInfos = errors;
        layer->errorCount = qint32(errors.size());
        if (!children.isEmpty()) {
            layer->layers = children;
            for (const auto& child : children)
                layer->errorCount += child->errorCount;
        }
        return layer;
    };
    const YLLintResultErrorInfo whiteFill{u"x"_s, u"#ffffff_100%"_s, YLLintErrorType::FillColor};
    const YLLintResultErrorInfo blueBorder{u"x"_s, u"#0000ff_100%"_s, YLLintErrorType::BorderColor};
    const QDateTime time(QDate(2026, 3, 7), QTime(9, 5, 2));
    // The rows go from one layer with two errors, through groups and nested groups, to results
    // without any error. "deeper-paths" also uses IDs that the document does not contain, such as
    // "gone-artboard" and "lost", so the golden file fixes the report's handling of those too.
    const struct
    {
        const char* golden;
        QList<std::shared_ptr<YLLintResultLayerNode>> results;
    } rows[] = {
        {"layer-in-artboard", {node(u"board"_s, {}, {node(u"white2"_s, {whiteFill, blueBorder})})}},
        {"two-layers-of-a-group",
         {node(u"board"_s, {},
               {node(u"stack"_s, {}, {node(u"red1"_s, {whiteFill}), node(u"white1"_s, {blueBorder})})})}},
        {"deeper-paths",
         {node(u"board"_s, {},
               {node(u"outer"_s, {}, {node(u"inner"_s, {}, {node(u"deep"_s, {whiteFill})})}), node(u"plain"_s, {}),
                node(u"white2"_s, {blueBorder})}),
          node(u"clean"_s, {}), node(u"away"_s, {}, {node(u"white3"_s, {whiteFill})}),
          node(u"gone-artboard"_s, {}, {node(u"lost"_s, {whiteFill})})}},
        {"no-erring-layer", {node(u"clean"_s, {}, {node(u"red2"_s, {})}), node(u"board"_s, {})}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.golden);
        QFile golden(QStringLiteral(YL_TEST_DATA_DIR "/design-lint/%1.txt").arg(QString::fromLatin1(row.golden)));
        // A missing or unreadable golden file ends the test here, so it is not mistaken for an
        // empty report.
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        // The time is passed in, not taken from the clock, so the text can be compared as a whole.
        EXPECT_EQ(YLDesignLintReport::buildLintResultText(document, row.results, time),
                  QString::fromUtf8(golden.readAll()));
    }
    // Single digits show the zero padding: hour 9, minute 5 and second 2 become 090502. The file
    // name ends in seconds, so checks finished in different seconds get different names.
    EXPECT_EQ(YLDesignLintReport::fileName(time), u"LintResult20260307090502"_s);
    EXPECT_EQ(YLDesignLintReport::filePath(time),
              YLPlatformPaths::downloadsPath() + u"/LintResult20260307090502.txt"_s);
}

TEST_F(YLDesignLintStepTest, TheResultPageWritesTheReportOrSaysWhyNot)
{
    open(stepDocument());
    YLDesignCache::setReferLibs(entries({kColors, u"Brand Colours"_s}));
    showWindow();
    handOver({u"board"_s, u"away"_s});
    checkFromMain();
    auto* result = page<YLDesignLintResultViewController>();
    ASSERT_TRUE(result);
    // The path comes from the time at which the page's own check was done, so the test finds the
    // file without guessing when the button was clicked.
    const QString path = YLDesignLintReport::filePath(result->lintDoneDate());
    const QString downloads = QFileInfo(path).absolutePath();

    click(result, u"downloadBtnView"_s);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // Compares the file with the page's own text first; the two lines below then look for
    // headings, which must give page, artboard and group, with the erring layers listed below
    // them.
    EXPECT_EQ(text, result->buildLintResultText());
    EXPECT_TRUE(text.contains(u"\n- PAGE-1/board/stack\n  - "_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\n- Second/away\n"_s)) << text.toStdString();
    // The viewer must have been asked once, and for the file just written.
    EXPECT_EQ(m_viewer.shown, QStringList{path});
    // Closed before the second export, which writes to the same path.
    written.close();

    // A second export of the same results replaces the same file.
    click(result, u"downloadBtnView"_s);
    // The name depends on the time of the check and not of the click, so two clicks give one file.
    // The comparison also fails on any other file left in the folder.
    EXPECT_EQ(QDir(downloads).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});

    // A Downloads folder that cannot take the file: a clear message, nothing left, nothing shown.
    QDir(downloads).removeRecursively();
    // Each row makes the export fail in its own way and cleans up after itself. block() returns
    // false when the obstacle cannot be set up, and the row is then skipped.
    const struct
    {
        const char* name;
        std::function<bool()> block;
        std::function<void()> unblock;
    } rows[] = {
        {"NotAFolder",
         [&] {
             // A plain file now has the folder's name, so the report's path cannot be created
             // below it. It stays on disk when the QFile goes out of scope.
             QFile blocker(downloads);
             return blocker.open(QIODevice::WriteOnly);
         },
         [&] { QFile::remove(downloads); }},
        {"ReadOnlyFolder",
         [&] {
             // Permissions do not hold back the superuser.
             return geteuid() != 0 && QDir().mkpath(downloads) &&
                    QFile::setPermissions(downloads, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         [&] {
             // Write permission comes back before the removal, because deleting anything inside a
             // folder needs it.
             QFile::setPermissions(downloads, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
             QDir(downloads).removeRecursively();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.block())
            continue;
        // Clears the toast and the recorded paths of earlier steps; an old failure message with
        // the same path would otherwise satisfy the wait below at once.
        YLMessage::resetForTesting();
        m_viewer.shown.clear();
        click(result, u"downloadBtnView"_s);
        YL_TRY_VERIFY(toast() == YLI18n::localizedString(u"design_lint_tips_report_failed"_s).arg(path));
        EXPECT_FALSE(QFileInfo::exists(path));
        // With "NotAFolder" there is no directory to look into. Hidden entries are included so
        // that a leftover temporary file with a leading dot is found as well.
        if (QFileInfo(downloads).isDir()) {
            EXPECT_EQ(QDir(downloads).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
        EXPECT_TRUE(m_viewer.shown.isEmpty());
        row.unblock();
    }
}

TEST_F(YLDesignLintStepTest, TheDetailListsEveryRowAndLocatesOnAnotherPage)
{
    // The document stays open for both languages while the window is rebuilt, so changes to its
    // page and selection carry over from one pass to the next.
    MSDocument* document = open(stepDocument());
    YLDesignCache::setReferLibs(entries({kColors, u"Brand Colours"_s}));
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLI18n::changeLanguage(language);
        showWindow();
        handOver({u"board"_s, u"away"_s});
        checkFromMain();
        auto* result = page<YLDesignLintResultViewController>();
        ASSERT_TRUE(result);
        YLTestSupport::saveScreenshot(m_window->window(), u"design-lint-result-"_s + language);
        YLTreeView* tree = result->treeView()->treeView();
        // Rows are clicked through their widgets, so the test first waits until the nested "stack"
        // and the last artboard have theirs.
        YL_TRY_VERIFY(tree->getItemViewByNodeID(u"stack"_s) && tree->getItemViewByNodeID(u"away"_s));

        // A layer without errors opens nothing; a group lists the errors of the layers inside it.
        QTest::mouseClick(tree->getItemViewByNodeID(u"red1"_s), Qt::LeftButton);
        // Waiting for the selection proves that the click was handled; the check that no dialog
        // opened would otherwise pass simply by coming too early.
        YL_TRY_VERIFY(result->treeView()->selectedNode() && result->treeView()->selectedNode()->nodeID == u"red1"_s);
        EXPECT_FALSE(dialog<YLDesignLintResultDetailViewController>());
        QTest::mouseClick(tree->getItemViewByNodeID(u"board"_s), Qt::LeftButton);
        YL_TRY_VERIFY(dialog<YLDesignLintResultDetailViewController>());
        auto* detail = dialog<YLDesignLintResultDetailViewController>();
        // "board" holds three layers, but red1 matches the library, so two rows remain. The
        // group's white layer counts although it lies one level deeper.
        EXPECT_EQ(detail->rows().size(), 2) << "white1 in the group and white2";
        EXPECT_EQ(child<QLabel>(detail, u"layerNameView"_s)->text(), u"board"_s);
        YL_TRY_VERIFY(child<QPushButton>(detail->listView(), u"node-1"_s));
        EXPECT_FALSE(child<QMenu>(detail->listView(), u"cardMenu"_s)) << "no menu, no ignore";
        YLTestSupport::saveScreenshot(detail->parentWidget(), u"design-lint-detail-"_s + language);
        click(detail, u"closeBtnView"_s);
        YL_TRY_VERIFY(!dialog<YLDesignLintResultDetailViewController>());

        // The layer on the other page: that page is shown and the layer is the only selection.
        document->setCurrentPage(document->documentData()->pages().first());
        // Sets the first page and a different layer on purpose, so that the checks below can pass
        // only if locating changes both, even in the second pass, where "Second" was left showing.
        document->setSelectedLayers({document->documentData()->layerWithID(u"white2"_s)});
        QTest::mouseClick(tree->getItemViewByNodeID(u"away"_s), Qt::LeftButton);
        YL_TRY_VERIFY(dialog<YLDesignLintResultDetailViewController>());
        // The earlier dialog is closed, so the pointer has to be fetched again before use.
        detail = dialog<YLDesignLintResultDetailViewController>();
        YL_TRY_VERIFY(child<QPushButton>(detail->listView(), u"node-1"_s));
        // "node-1" is the first and only row here, for white3; clicking its button locates the
        // layer in the document.
        click(detail->listView(), u"node-1"_s);
        EXPECT_EQ(document->currentPage()->name(), u"Second"_s);
        // Asserted before the first layer is dereferenced. A size of 1 also shows that white2 was
        // dropped from the selection and not just added to.
        ASSERT_EQ(document->selectedLayers().layers().size(), 1);
        EXPECT_EQ(document->selectedLayers().firstLayer()->objectID(), u"white3"_s);
        click(detail, u"closeBtnView"_s);
        YL_TRY_VERIFY(!dialog<YLDesignLintResultDetailViewController>());
    }
}

TEST_F(YLDesignLintStepTest, ACancelledCheckReachesNoPageAndLeavesNothingRunning)
{
    open(stepDocument());
    YLDesignCache::setReferLibs(entries({kColors, u"Brand Colours"_s}));
    // Delays the next answer for the library's details, which keeps a check waiting long enough to
    // be cancelled. The empty colour list is enough, as no result is looked at.
    const auto slowLibrary = [&](int milliseconds) {
        m_standin.scriptApi(u"GET"_s, u"qv/lib/single/new/"_s + kColors,
                            YLStandinReply::ok(QJsonObject{{u"color"_s, QJsonArray()}}).delayed(milliseconds));
    };
    // Three ways for a check to lose its page: the cancel button, closing the window, and
    // navigation to the login page. After closing there is no page, hence the empty path.
    const struct
    {
        const char* name;
        std::function<void(YLDesignLintStepTest*)> cancel;
        QString staysOn;
    } rows[] = {
        {"CancelButton", [](YLDesignLintStepTest* t) { click(t->page(), u"cancelBtnView"_s); },
         u"YLDesignLintMainViewController"_s},
        {"WindowClosed", [](YLDesignLintStepTest* t) { t->m_window->window()->close(); }, QString()},
        {"SignedOut",
         [](YLDesignLintStepTest* t) { t->m_window->viewRouter()->navigatorByPath(u"/login/online"_s, std::nullopt); },
         u"/login/online"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
            YLI18n::changeLanguage(language);
            showWindow();
            handOver();
            slowLibrary(300);
            click(page(), u"designLintBtnView"_s);
            // Cancelling too early would test nothing, so this waits for the progress page, for
            // its flow and for a library request on the server's record.
            YL_TRY_VERIFY(page<YLDesignLintProgressViewController>() &&
                          page<YLDesignLintProgressViewController>()->lintFlow() &&
                          m_standin.receivedApi(u"GET"_s, u"qv/lib/single/new/"_s + kColors).size() > 0);
            // The English pass leaves the loop with its check still running, for the row's own way
            // of cancelling; the Chinese pass goes on to take a screenshot and cancel with the
            // button.
            if (language == I18N_LANG_EN_US)
                break;
            YLTestSupport::saveScreenshot(m_window->window(), u"design-lint-progress-"_s + language);
            click(page(), u"cancelBtnView"_s);
            // The delayed reply must be used up before the next pass, or it could answer that
            // pass's request.
            YL_TRY_VERIFY(m_standin.pendingScripts() == 0);
        }
        YLTestSupport::saveScreenshot(m_window->window(), u"design-lint-progress-en-us"_s);
        // QPointer turns null when its object is deleted. Cancelling may destroy the page and its
        // flow, and the flow is looked at afterwards, so both are held this way and fetched before
        // the cancel.
        QPointer<YLDesignLintProgressViewController> progress = page<YLDesignLintProgressViewController>();
        // Gone with its page, or stopped.
        QPointer<YLLintCheckFlow> flow = progress->lintFlow();
        row.cancel(this);
        // A later request, answered slower still, proves the dropped answer had its chance to arrive.
        YL_TRY_VERIFY(m_standin.pendingScripts() == 0);
        // The second delay of 600 ms is longer than the first of 300 ms and starts later, so once
        // this answer is in, the cancelled one is overdue and anything it could cause would be
        // visible.
        slowLibrary(600);
        QObject context;
        bool answered = false;
        // Success and failure both set the flag, because the request serves as a clock and its
        // content does not matter. The context and the flag are locals, so the wait below also
        // keeps them alive for the callback.
        YLLintApi(*m_request)
            .getLibraryDetail(
                kColors, &context, [&](const QJsonValue&) { answered = true; },
                [&](const YLError&) { answered = true; });
        YL_TRY_VERIFY(answered);
        EXPECT_EQ(pagePath(), row.staysOn);
        // A deleted flow is fine. One that still exists must be marked as cancelled and must have
        // stopped walking through the layers.
        if (flow) {
            EXPECT_TRUE(flow->isCancel());
            EXPECT_FALSE(flow->isWalking());
        }
        YLI18n::changeLanguage(I18N_LANG_ZH_CN);
        // Each row ends without a window, so the next one does not start on a closed or signed-out
        // one.
        m_window.reset();
    }
}

TEST_F(YLDesignLintStepTest, ACheckThatCannotStartToastsAndStays)
{
    // A null key means that the wording of the toast is left open and that its appearance is
    // enough. The first row names an artboard the document does not have; the second asks for a
    // library whose request is dropped.
    const struct
    {
        const char* name;
        QStringList artboards;
        QJsonArray libs;
        const char* key;
    } rows[] = {
        {"NoArtboardLeft", {u"deleted"_s}, entries({kColors, u"Brand Colours"_s}), "lint_tips_please_select_artboard"},
        {"FailedLibraryRequest", {u"board"_s}, entries({u"lib-missing"_s, u"Missing"_s}), nullptr},
    };
    // Scripted once, before the loop: the first row uses another library, so the dropped reply is
    // still there for the second.
    m_standin.scriptApi(u"GET"_s, u"qv/lib/single/new/lib-missing"_s, YLStandinReply::dropped());
    open(stepDocument());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the toast of the first row would end the second row's wait before its own
        // check had failed.
        YLMessage::resetForTesting();
        YLDesignCache::setReferLibs(row.libs);
        showWindow();
        handOver(row.artboards);
        click(page(), u"designLintBtnView"_s);
        YL_TRY_VERIFY(page<YLDesignLintProgressViewController>() && !toast().isEmpty());
        if (row.key) {
            EXPECT_EQ(toast(), YLI18n::localizedString(QString::fromLatin1(row.key)));
        }
        // The failure does not send the user back by itself; the cancel button does, and the main
        // page must then still have the full parameters for another try.
        EXPECT_TRUE(page<YLDesignLintProgressViewController>());
        click(page(), u"cancelBtnView"_s);
        EXPECT_EQ(*page<YLDesignLintMainViewController>()->viewRouterParams(), m_handOver);
    }
}

TEST_F(YLDesignLintStepTest, TheLibraryDialogNumbersTeamsAndFallsBackToTheFirst)
{
    // The row sizes lie around the points where the labels get wider: 8 teams give "1.", 9 give
    // "01." and 99 give "001.", which fits the number of digits in the count plus one (9, 10,
    // 100). The selected index is the default team's position from zero, so "t-5" gives 4, and an
    // unknown ID gives 0.
    const struct
    {
        qsizetype teams;
        QString defaultTeam;
        QString first;
        QString last;
        int selected;
    } rows[] = {
        {8, u"t-5"_s, u"1.Team 1"_s, u"8.Team 8"_s, 4},
        {9, u"t-9"_s, u"01.Team 1"_s, u"09.Team 9"_s, 8},
        {99, u"missing"_s, u"001.Team 1"_s, u"099.Team 99"_s, 0},
    };
    showWindow();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.teams);
        QJsonArray teams;
        // Counts from 1 so that the IDs and names match the numbers expected in the labels.
        for (qsizetype i = 1; i <= row.teams; ++i)
            teams.append(QJsonObject{{u"id"_s, u"t-%1"_s.arg(i)}, {u"name"_s, u"Team %1"_s.arg(i)}});
        // Queued before the dialog is opened, as the dialog asks for the teams when it appears.
        m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(teams));
        YLLoginCache::updateDefaultTeam(row.defaultTeam);
        handOver();
        click(page(), u"selectRefLibBtnView"_s);
        auto* picker = dialog<YLDesignLintRefLibSelectViewController>();
        ASSERT_TRUE(picker);
        auto* popup = child<QComboBox>(picker, u"teamSelectorView"_s);
        // The teams arrive after the dialog is up; the labels and the selection can be checked
        // once the count is right.
        YL_TRY_VERIFY(popup->count() == row.teams);
        EXPECT_EQ(popup->itemText(0), row.first);
        EXPECT_EQ(popup->itemText(popup->count() - 1), row.last);
        EXPECT_EQ(popup->currentIndex(), row.selected);
        click(picker, u"cancelBtnView"_s);
        YL_TRY_VERIFY(!dialog<YLDesignLintRefLibSelectViewController>());
    }
}

TEST_F(YLDesignLintStepTest, AUserWithoutATeamSeesTheDesignWindowsNoTeamPage)
{
    showWindow();
    // An empty list is a successful answer, so this takes the path for a user without teams and
    // not the one for a failed request.
    m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(QJsonArray()));
    handOver();
    click(page(), u"selectRefLibBtnView"_s);
    // The dialog is there before the answer. When the empty list arrives, the window behind it
    // changes to the no-team page and the dialog closes, which is why both are waited for.
    ASSERT_TRUE(dialog<YLDesignLintRefLibSelectViewController>());
    YL_TRY_VERIFY(page<YLDesignNoTeamViewController>());
    YL_TRY_VERIFY(!dialog<YLDesignLintRefLibSelectViewController>());
    const auto* name = child<QLabel>(page(), u"userNameView"_s);
    ASSERT_TRUE(name);
    // Compares the end of the label only, since the text in front of the name may depend on the
    // language.
    EXPECT_TRUE(name->text().endsWith(YLUserInfo::fromRecord(YLLoginCache::userInfo()).name))
        << name->text().toStdString();
}
