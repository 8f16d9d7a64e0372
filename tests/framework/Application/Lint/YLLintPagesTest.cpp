#include "Application/Common/YLKeychainSecureStore.h"
#include "Application/Common/YLMemorySecureStore.h"
#include "Application/Common/YLUserDefaults.h"
#include "Application/Lint/Model/YLLintApi.h"
#include "Application/Lint/Model/YLLintCache.h"
#include "Application/Lint/Model/YLLintHelper.h"
#include "Application/Lint/View/CheckResult/YLLintCheckPassViewController.h"
#include "Application/Lint/View/CheckResult/YLLintResultClassifyViewController.h"
#include "Application/Lint/View/CheckResult/YLLintResultHeaderView.h"
#include "Application/Lint/View/CheckResult/YLLintResultLayerViewController.h"
#include "Application/Lint/View/Dialog/YLLintCheckProgressViewController.h"
#include "Application/Lint/View/Dialog/YLLintReferLibSelectViewController.h"
#include "Application/Lint/View/Dialog/YLLintResultDetailViewController.h"
#include "Application/Lint/View/YLLintForceUpdateViewController.h"
#include "Application/Lint/View/YLLintHomeViewController.h"
#include "Application/Lint/View/YLLintNoTeamViewController.h"
#include "Application/Lint/View/YLLintWindow.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/YLActionController.h"
#include "Application/YLScenes.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/UIComponent/YLTreeView/YLTreeRowView.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLStandinServer.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "framework/Application/YLShellFakes.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"
#include "support/YLWindowDriver.h"

#include "app/MSContentDrawView.h"
#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Doc = YLTestSketchDocument;

namespace {

const QString kColors = u"lib-lint-colors"_s; // red and blue swatches
const QJsonObject kRed = Doc::color(1, 0, 0);
const QJsonObject kWhite = Doc::color(1, 1, 1);
const QJsonObject kGreen = Doc::color(0, 1, 0);

// One fill per rectangle means that a layer whose colour is not in the library adds exactly one
// error.
QJsonObject filled(const QString& id, const QJsonObject& color)
{
    return Doc::rectangle(id, {0, 0, 10, 10}, Doc::style({Doc::fill(color)}));
}

// "board" holds a group "stack" of a white, a red and a green layer and a white layer of its own;
// "other" holds one green layer. White and green are no library colours.
std::unique_ptr<MSDocument> lintDocument()
{
    // Checked against the colour library, "board" has 3 errors (white1, green1, white2) and
    // "other" has 1 (green2), together the 4 expected below. Children are listed bottom-most
    // first, so the results show white2 above the group.
    return Doc::withLayers({
        Doc::artboard(u"board"_s, {0, 0, 200, 200},
                      {Doc::group(u"stack"_s, {0, 0, 50, 50},
                                  {filled(u"white1"_s, kWhite), filled(u"red1"_s, kRed), filled(u"green1"_s, kGreen)}),
                       filled(u"white2"_s, kWhite)}),
        Doc::artboard(u"other"_s, {400, 0, 200, 200}, {filled(u"green2"_s, kGreen)}),
    });
}

// A negative index means the latest toast. An index past the end goes through QList::value(),
// which hands back a default item where operator[] would be out of range.
QString toast(int index = -1)
{
    const QList<YLMessageItem> items = YLMessage::shownItems();
    if (items.isEmpty())
        return {};
    return index < 0 ? items.last().message : items.value(index).message;
}

class YLLintPagesTest : public testing::Test, public YLWindowDriver
{
protected:
    // The driver gets a function and not a pointer, because the window does not exist yet at this
    // point and some tests replace it several times; each lookup then sees the current one.
    YLLintPagesTest() : YLWindowDriver([this] { return m_window.get(); }) {}

    // The secure store is set before the login cache is touched, because the token is kept in it.
    // For a real keyring the service name includes the process id, so runs side by side do not
    // share an entry.
    void SetUp() override
    {
        // The full suite runs with a keyring: switching user must leave the token in it.
        if (qEnvironmentVariable("YL_REAL_KEYRING") == u"1"_s)
            m_store = std::make_shared<YLKeychainSecureStore>(
                u"%1-lint-%2"_s.arg(YLKeychainSecureStore::defaultService()).arg(QCoreApplication::applicationPid()));
        YLSecureStore::setShared(m_store);
        YLLoginCache::clear();
        YLLintCache::clear();
        YLMessage::resetForTesting();
        YLScenes::registerScenes();
        // Takes the place of the online login page, so that switching the user can be seen by its
        // route without bringing up the real page.
        registerStandInPage(u"YLLoginView"_s, u"YLLoginOnlineViewController"_s, u"/login/online"_s);
        // Tests that loop over the languages end in English, so Chinese has to be set again for
        // the next test.
        YLI18n::changeLanguage(I18N_LANG_ZH_CN);
        // The server has to be running before origin() is read for the request layer at the end of
        // this method.
        ASSERT_TRUE(m_standin.start());
        YLLoginCache::setUserToken(u"standin-token-mei"_s);
        // The default team decides which team the library picker opens with; "team-design-1" is
        // the one that offers the lint libraries.
        YLLoginCache::setUserInfo(QJsonObject{{u"id"_s, 10001},
                                              {u"name"_s, u"Mei Lin"_s},
                                              {u"email"_s, u"mei.lin@example.com"_s},
                                              {u"phone"_s, u""_s},
                                              {u"defaultQiroTeamID"_s, u"team-design-1"_s}});
        YLLoginCache::updateLoginState(true);
        configureRequestLayer(m_standin.origin(), false, false, u"standin-token-mei"_s);
    }

    // The window goes first, while the documents and the registered pages its views may refer to
    // still exist. The token is removed because an entry in a real keyring would outlive the
    // process.
    void TearDown() override
    {
        m_window.reset();
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        YLStoryboard::clearForTesting();
        (void)m_store->remove(YLLoginCache::tokenKey());
    }

    // Calling this again replaces the window: the new one is built before the assignment destroys
    // the old one, and pointers to the old window's pages are then invalid.
    YLLintWindow& showWindow()
    {
        m_window = std::make_unique<YLLintWindow>(YLRequest::instance());
        m_window->initWindow();
        m_window->showWindow();
        return *m_window;
    }

    // The document controller takes ownership. The returned pointer is good until
    // closeAllDocuments(), which TearDown calls.
    MSDocument* open(std::unique_ptr<MSDocument> document)
    {
        return MSDocumentController::sharedDocumentController()->addDocument(std::move(document), true);
    }

    // Replaces the selection; an empty list of ids leaves nothing selected.
    static void select(MSDocument* document, const QStringList& ids)
    {
        QList<MSLayerPtr> layers;
        for (const QString& id : ids)
            layers.append(document->documentData()->layerWithID(id));
        document->setSelectedLayers(layers);
    }

    // Saves the widget in Chinese and, after the given rebuild in English, again.
    static void screenshot(QWidget* widget, const QString& name)
    {
        // The language is part of the file name, so the second pass does not overwrite the
        // pictures of the first.
        YLTestSupport::saveScreenshot(widget, name + u"-"_s + YLI18n::language());
    }

    // Runs a check from the home page up to the page it lands on.
    void checkFromHome()
    {
        QTest::mouseClick(child<QPushButton>(page(), u"checkDesignBtnView"_s), Qt::LeftButton);
        // Waits for both: the progress dialog gone and one of the two possible landing pages up.
        // Which of them it is depends on the errors found, so callers look it up themselves.
        YL_TRY_VERIFY(!dialog<YLLintCheckProgressViewController>() &&
                      (page<YLLintResultLayerViewController>() || page<YLLintCheckPassViewController>()));
    }

    // Used as it is unless YL_REAL_KEYRING is set, in which case SetUp swaps in a keychain store.
    std::shared_ptr<YLSecureStore> m_store = std::make_shared<YLMemorySecureStore>();
    YLStandinServer m_standin;
    YLLoginTestResources m_resources;
    YLFakeBrowser m_browser;
    // Declared last and so destroyed first, should it still exist when the fixture goes; the
    // browser and server it works with outlast it.
    std::unique_ptr<YLLintWindow> m_window;
};

} // namespace

TEST_F(YLLintPagesTest, HomePageInBothLanguages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        // The language is changed before the window is built, so each pass checks pages made from
        // scratch in that language.
        YLI18n::changeLanguage(language);
        showWindow();
        auto* home = page<YLLintHomeViewController>();
        ASSERT_TRUE(home);
        auto* header = child<YLLintResultHeaderView>(home, u"resultHeaderView"_s);
        ASSERT_TRUE(header);
        // There is no result yet on the home page, so the header hides the result switch and the
        // recheck button and keeps the menu.
        EXPECT_TRUE(header->visualTypeView()->isHidden());
        EXPECT_TRUE(header->recheckView()->isHidden());
        EXPECT_FALSE(header->moreMenuView()->isHidden());
        // The page has to use the window's own view model; with a separate one, results set on one
        // side would not be seen on the other.
        EXPECT_EQ(home->viewModel(), m_window->mainViewModel());
        EXPECT_TRUE(child<QLabel>(home, u"pluginVersionView"_s)
                        ->text()
                        .startsWith(YLI18n::localizedString(u"lint_view_home_plugin_name"_s)));
        const QRect library = child<QPushButton>(home, u"selectRefLibBtnView"_s)->geometry();
        const QRect check = child<QPushButton>(home, u"checkDesignBtnView"_s)->geometry();
        const QRect tutorial = child<QPushButton>(home, u"lookTutorialBtnView"_s)->geometry();
        // The button sizes follow the language: the library button is 150 wide at x 125 in Chinese
        // and 182 wide at x 112 in English. Position and width are compared as a pair so that a
        // failure shows both.
        if (language == I18N_LANG_EN_US) {
            EXPECT_EQ(std::make_pair(library.x(), library.width()), std::make_pair(112, 182));
            EXPECT_EQ(std::make_pair(check.x(), check.width()), std::make_pair(108, 184));
            EXPECT_EQ(std::make_pair(tutorial.x(), tutorial.width()), std::make_pair(325, 60));
        } else {
            EXPECT_EQ(std::make_pair(library.x(), library.width()), std::make_pair(125, 150));
        }
        screenshot(home, u"lint-home"_s);

        QTest::mouseClick(child<QPushButton>(home, u"lookTutorialBtnView"_s), Qt::LeftButton);
        ASSERT_FALSE(m_browser.opened.isEmpty());
    }
}

TEST_F(YLLintPagesTest, AChecksThatCannotStartLeavesAToastOnTheHomePage)
{
    showWindow();
    // The rows build on each other. First there is no document, then one with nothing selected,
    // then a fresh one with a selection but no stored library, so each row gets one condition
    // further than the row before.
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        const char* key;
    } rows[] = {
        {"NoDocument", [] {}, "lint_tips_please_select_document"},
        {"NoArtboardSelected", [this] { open(lintDocument()); }, "lint_tips_please_select_artboard"},
        {"NoLibraryStored",
         [this] {
             MSDocumentController::sharedDocumentController()->closeAllDocuments();
             // Selecting a layer inside an artboard is enough to pass the artboard condition; the
             // artboard itself need not be selected.
             select(open(lintDocument()), {u"white2"_s});
         },
         "lint_tips_please_select_library"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        auto* home = page<YLLintHomeViewController>();
        ASSERT_TRUE(home);
        QTest::mouseClick(child<QPushButton>(home, u"checkDesignBtnView"_s), Qt::LeftButton);
        const QString expected = YLI18n::localizedString(QString::fromLatin1(row.key));
        YL_TRY_VERIFY(toast() == expected);
        YL_TRY_VERIFY(!dialog<YLLintCheckProgressViewController>());
        // Comparing with the pointer taken before the click shows that the home page stayed and
        // was not built anew.
        EXPECT_EQ(page<YLLintHomeViewController>(), home);
    }
}

TEST_F(YLLintPagesTest, TheRingWeighsLibrariesAtATenthAndArtboardsAtTheRest)
{
    // Two libraries and four artboards, as the flow reports them.
    YLLintCheckProgressViewController progress;
    // The ring belongs to the view, which has to be loaded before progress can be reported without
    // showing the dialog.
    progress.loadViewIfNeeded();
    const struct
    {
        QString key;
        int value;
        double ring;
    } rows[] = {
        {LINT_CHECK_PROGRESS_LIB, 50, 5},
        {LINT_CHECK_PROGRESS_LIB, 100, 10},
        {LINT_CHECK_PROGRESS_CHECK, 25, 32.5},
        {LINT_CHECK_PROGRESS_CHECK, 50, 55},
        {LINT_CHECK_PROGRESS_CHECK, 75, 77.5},
        {LINT_CHECK_PROGRESS_CHECK, 100, 100},
        {u"other"_s, 10, 100},
    };
    // Libraries fill the first tenth: 50 gives 50 x 0.1 = 5. Artboards fill the rest on top of it:
    // 25 gives 10 + 25 x 0.9 = 32.5, and 75 gives 77.5. All rows use the same dialog, so the
    // unknown key in the last row has to leave the ring at 100.
    for (const auto& row : rows) {
        progress.lintFlowProgress(row.key, row.value);
        EXPECT_DOUBLE_EQ(progress.progressView()->progress(), row.ring) << row.key.toStdString() << " " << row.value;
    }
}

TEST_F(YLLintPagesTest, ACheckLandsOnTheResultsWithBadgesAndTotals)
{
    MSDocument* document = open(lintDocument());
    // One layer from each artboard is selected, yet the check covers both artboards in full, hence
    // two results and four errors below.
    select(document, {u"white2"_s, u"green2"_s});
    YLLintCache::setCheckLibs({kColors});
    // The library's answer waits, so that the dialog can be seen.
    m_standin.scriptApi(
        u"GET"_s, u"qv/lib/single/new/"_s + kColors,
        YLStandinReply::ok(
            QJsonObject{{u"color"_s,
                         QJsonArray{QJsonObject{{u"items"_s, QJsonArray{QJsonObject{{u"value"_s, u"#ff0000ff"_s}}}}}}}})
            .delayed(400));
    showWindow();
    // Clicked directly and not through checkFromHome(), which waits until the progress dialog is
    // gone and would leave nothing to look at.
    QTest::mouseClick(child<QPushButton>(page(), u"checkDesignBtnView"_s), Qt::LeftButton);
    YL_TRY_VERIFY(dialog<YLLintCheckProgressViewController>());
    YLTestSupport::saveScreenshot(dialog<YLLintCheckProgressViewController>()->parentWidget(),
                                  u"lint-progress-zh-cn"_s);
    YL_TRY_VERIFY(page<YLLintResultLayerViewController>());
    EXPECT_FALSE(dialog<YLLintCheckProgressViewController>());

    YLLintMainViewModel* viewModel = m_window->mainViewModel();
    ASSERT_EQ(viewModel->layerResults().size(), 2);
    // "board" gives 3 (white2, white1, green1) and "other" gives 1 (green2).
    EXPECT_EQ(YLLintResultLayerViewController::layerTotal(viewModel->layerResults()), 4);
    auto* layerPage = page<YLLintResultLayerViewController>();
    EXPECT_EQ(child<QLabel>(layerPage, u"errorTotalNumView"_s)->text(), u"4"_s);
    EXPECT_EQ(layerPage->treeView()->viewModel(), viewModel);

    // Badges: a number on artboards and layers, a dot on groups, nothing at 0.
    YLTreeView* tree = layerPage->treeView()->treeView();
    // A rebuilt row keeps its old content until that is deleted: look at the current one.
    const auto containerOf = [&](const QString& id) -> QWidget* {
        // A row may not be built yet, so this returns null instead of failing, and the waits below
        // can ask again.
        YLTreeRowView* row = tree->getItemViewByNodeID(id);
        return row ? YLSubviews::withIdentifier(row, u"rowContainer"_s) : nullptr;
    };
    const auto badgeOf = [&](const QString& id) -> QWidget* {
        QWidget* container = containerOf(id);
        return container ? container->findChild<QWidget*>(u"badge"_s) : nullptr;
    };
    YL_TRY_VERIFY(badgeOf(u"red1"_s));
    // Gives an empty text both for a missing badge and for a badge without a number. The checks
    // below therefore also ask whether the badge is hidden.
    const auto numberOf = [&](const QString& id) {
        auto* label = badgeOf(id) ? badgeOf(id)->findChild<QLabel*>(u"badgeLabel"_s) : nullptr;
        return label ? label->text() : QString();
    };
    const auto boardNode = YLLintResultTreeView::layerNodeOf(tree->getItemNodeByNodeID(u"board"_s));
    // A current host shows artboards as frames of the group class: those get the group's dot.
    EXPECT_EQ(numberOf(u"board"_s), boardNode->layerType == YLLintLayerType::Artboard ? u"3"_s : QString());
    EXPECT_FALSE(badgeOf(u"board"_s)->isHidden());
    EXPECT_EQ(numberOf(u"white2"_s), u"1"_s);
    EXPECT_EQ(numberOf(u"stack"_s), QString()) << "a group shows a dot";
    EXPECT_FALSE(badgeOf(u"stack"_s)->isHidden());
    // A group's dot is 8 wide and carries no label, though the group has two errors (white1 and
    // green1).
    EXPECT_EQ(badgeOf(u"stack"_s)->width(), 8);
    EXPECT_TRUE(badgeOf(u"red1"_s)->isHidden());
    QWidget* redRow = containerOf(u"red1"_s);
    const int rowWidth = redRow->width();
    const QRect redName = redRow->findChild<YLKitLabel*>(u"nameLabel"_s)->geometry();
    // QRect::right() is x + width - 1, so 1 is added to get the real edge of the name. With its
    // badge hidden, red1 gives that space to the name.
    EXPECT_EQ(redName.right() + 1, rowWidth - 8) << "a layer without errors has its name run to 8 points from the edge";
    screenshot(layerPage, u"lint-result-layer"_s);

    // A layer without errors opens nothing but is highlighted.
    QTest::mouseClick(tree->getItemViewByNodeID(u"red1"_s), Qt::LeftButton);
    // The selection follows later and can be null at first, so the pointer is tested before its
    // node id is read.
    YL_TRY_VERIFY(layerPage->treeView()->selectedNode() && layerPage->treeView()->selectedNode()->nodeID == u"red1"_s);
    EXPECT_FALSE(dialog<YLLintResultDetailViewController>());

    // The header switches to the kinds; the total there counts the layers of every kind.
    auto* header = child<YLLintResultHeaderView>(layerPage, u"resultHeaderView"_s);
    EXPECT_EQ(header->visualTypeView()->currentIndex(), 0);
    // Index 0 is the layer view and 1 the view by kind. The switch navigates to another page, so
    // page and header are looked up again afterwards.
    header->changeVisualType(1);
    YL_TRY_VERIFY(page<YLLintResultClassifyViewController>());
    auto* classifyPage = page<YLLintResultClassifyViewController>();
    EXPECT_EQ(child<YLLintResultHeaderView>(classifyPage, u"resultHeaderView"_s)->visualTypeView()->currentIndex(), 1);
    EXPECT_EQ(child<QLabel>(classifyPage, u"errorTotalNumView"_s)->text(), u"4"_s);
    // Two kinds, white and green, with two layers each (white1 and white2, green1 and green2),
    // which again adds up to the total of 4.
    EXPECT_EQ(classifyPage->listView()->listView()->sourceData().size(), 2);
    screenshot(classifyPage, u"lint-result-classify"_s);
}

TEST_F(YLLintPagesTest, TotalsShowUpToNinetyNine)
{
    const struct
    {
        qint64 total;
        QString text;
        bool visible;
    } rows[] = {{0, {}, false}, {1, u"1"_s, true}, {99, u"99"_s, true}, {100, u"99+"_s, true}, {250, u"99+"_s, true}};
    for (const auto& row : rows) {
        QWidget footer;
        auto* label = new QLabel(&footer);
        YLLintResultLayerViewController::showTotal(label, row.total);
        EXPECT_EQ(label->text(), row.text) << row.total;
        // isHidden() reports the label's own state. isVisible() would be false in every row,
        // because the parent widget is never shown.
        EXPECT_EQ(!label->isHidden(), row.visible) << row.total;
    }
}

TEST_F(YLLintPagesTest, IgnoringAKindLowersEveryCountAndTheLastLeadsToThePassPage)
{
    MSDocument* document = open(lintDocument());
    select(document, {u"white2"_s, u"green2"_s});
    YLLintCache::setCheckLibs({kColors});
    showWindow();
    checkFromHome();
    YLLintMainViewModel* viewModel = m_window->mainViewModel();
    // Goes to the page by its path instead of through the header switch; it shows the results the
    // check has just left in the view model.
    m_window->navigatorByPath(u"/lint/classify"_s, std::nullopt);
    auto* classifyPage = page<YLLintResultClassifyViewController>();
    ASSERT_TRUE(classifyPage);
    YLLintResultListView* list = classifyPage->listView();
    ASSERT_EQ(viewModel->classifyResults().size(), 2);
    const QString white = u"#ffffff_100%"_s;
    // The artboards' order is the selection's, which is not kept: find the white card.
    QString whiteNode;
    for (const YLListNodePtr& node : list->listView()->sourceData())
        if (node->label == white)
            whiteNode = node->nodeID;
    ASSERT_FALSE(whiteNode.isEmpty());

    // The menu belongs to a card and may not exist until the list has built it, so it is waited
    // for before use.
    YL_TRY_VERIFY(list->menuForNode(whiteNode));
    QMenu* menu = list->menuForNode(whiteNode);
    ASSERT_EQ(menu->actions().size(), 2);
    // The second action ignores the kind: the rule stored from it is the pair of error type and
    // message, here a white fill.
    menu->actions()[1]->trigger();
    EXPECT_EQ(YLLintCache::ignoreItems(), (QList<YLLintResultIgnoreItem>{{YLLintErrorType::FillColor, white}}));
    ASSERT_EQ(viewModel->classifyResults().size(), 1);
    // Both white layers lose their error, so the total falls from 4 to 2: green1 in one artboard
    // and green2 in the other.
    EXPECT_EQ(YLLintResultLayerViewController::layerTotal(viewModel->layerResults()), 2);
    const auto board = viewModel->layerResults()[0]->layerID == u"board"_s ? viewModel->layerResults()[0]
                                                                           : viewModel->layerResults()[1];
    EXPECT_EQ(board->errorCount, 1);
    // The top-most layer comes first, so index 0 is white2 and index 1 the group. The group falls
    // from 2 errors to 1 because just green1 is left in it.
    EXPECT_EQ(board->layers->at(1)->layerID, u"stack"_s);
    EXPECT_EQ(board->layers->at(1)->errorCount, 1);
    EXPECT_EQ(child<QLabel>(classifyPage, u"errorTotalNumView"_s)->text(), u"2"_s);
    // The view model has changed already; the list catches up later and has to be waited for.
    YL_TRY_VERIFY(list->listView()->sourceData().size() == 1);

    // The node ids are given out again when the list is rebuilt, starting at 1, so the green card
    // that remains is now "node-1".
    YL_TRY_VERIFY(list->menuForNode(u"node-1"_s));
    list->menuForNode(u"node-1"_s)->actions()[1]->trigger();
    // Ignoring the last kind goes straight to the pass page, with no new check.
    YL_TRY_VERIFY(page<YLLintCheckPassViewController>());
    EXPECT_TRUE(viewModel->classifyResults().isEmpty());
    auto* pass = page<YLLintCheckPassViewController>();
    auto* header = child<YLLintResultHeaderView>(pass, u"resultHeaderView"_s);
    // Without errors there is nothing to switch between, but checking again is still offered.
    EXPECT_TRUE(header->visualTypeView()->isHidden());
    EXPECT_FALSE(header->recheckView()->isHidden());
    screenshot(pass, u"lint-pass"_s);
}

TEST_F(YLLintPagesTest, IgnoreRemovesOneRecordPerLayerAndKeepsGroupSums)
{
    // Keeps errorCount equal to the number of records, the state in which
    // updateLayerResultsByIgnore() expects to find a leaf.
    const auto leaf = [](const QString& id, QList<YLLintResultErrorInfo> errors) {
        auto node = std::make_shared<YLLintResultLayerNode>();
        node->layerID = id;
        node->errorInfos = errors;
        node->errorCount = qint32(errors.size());
        return node;
    };
    const YLLintResultErrorInfo red{u"a"_s, u"#ff0000_100%"_s, YLLintErrorType::FillColor};
    const YLLintResultErrorInfo redBorder{u"a"_s, u"#ff0000_100%"_s, YLLintErrorType::BorderColor};
    // The same fill error is recorded twice, with a border error of the same message between them.
    // It shows both that a call takes one record per layer and that the type has to match.
    auto twice = leaf(u"a"_s, {red, redBorder, red});
    auto other = leaf(u"b"_s, {red});
    auto group = leaf(u"g"_s, {});
    group->isLeaf = false;
    group->layers = QList<std::shared_ptr<YLLintResultLayerNode>>{twice, other};
    // Set by hand, since the helper counts a node's own records alone: 3 from "a" and 1 from "b".
    group->errorCount = 4;

    // The result is the number of records removed, one from each leaf, and the group's sum falls
    // by the same number: 4 - 2 = 2.
    EXPECT_EQ(YLLintResultListView::updateLayerResultsByIgnore({group}, {YLLintErrorType::FillColor, red.message}), 2);
    EXPECT_EQ(twice->errorInfos, (QList<YLLintResultErrorInfo>{redBorder, red}));
    EXPECT_EQ(twice->errorCount, 2);
    EXPECT_TRUE(other->errorInfos.isEmpty());
    EXPECT_EQ(group->errorCount, 2);
    // Same message but another type: nothing is removed and 0 comes back, although the group still
    // has 2 errors.
    EXPECT_EQ(YLLintResultListView::updateLayerResultsByIgnore({group}, {YLLintErrorType::TextColor, red.message}), 0);
    EXPECT_EQ(YLLintResultListView::updateLayerResultsByIgnore({}, {YLLintErrorType::FillColor, red.message}), 0);
}

TEST_F(YLLintPagesTest, TheDetailOfAGroupLosesEveryRowOfAnIgnoredMessageAndClosesWhenEmpty)
{
    MSDocument* document = open(lintDocument());
    // Selecting just white2 limits the check to "board", so its 3 errors are the whole result.
    select(document, {u"white2"_s});
    YLLintCache::setCheckLibs({kColors});
    showWindow();
    checkFromHome();
    auto* layerPage = page<YLLintResultLayerViewController>();
    ASSERT_TRUE(layerPage);
    YLTreeView* tree = layerPage->treeView()->treeView();
    YL_TRY_VERIFY(tree->getItemViewByNodeID(u"board"_s));

    QTest::mouseClick(tree->getItemViewByNodeID(u"board"_s), Qt::LeftButton);
    YL_TRY_VERIFY(dialog<YLLintResultDetailViewController>());
    auto* detail = dialog<YLLintResultDetailViewController>();
    // One row per error, the board's layers depth first: white2 is top-most, then the group's.
    QStringList rows;
    // In the detail each row stands for one error of one layer, so its first id names that layer.
    for (const YLLintResultClassifyNode& row : detail->rows())
        rows.append(row._ids.first());
    EXPECT_EQ(rows, (QStringList{u"white2"_s, u"green1"_s, u"white1"_s}));
    EXPECT_EQ(child<QLabel>(detail, u"layerNameView"_s)->text(), u"board"_s);
    YLTestSupport::saveScreenshot(detail->parentWidget(), u"lint-detail-zh-cn"_s);

    // The white rows go at once; the page below shows the lower total.
    YLLintResultListView* list = detail->listView();
    YL_TRY_VERIFY(list->menuForNode(u"node-1"_s));
    // "node-1" is the row of white2, but the rule applies to the white fill as such, so the row of
    // white1 goes with it.
    list->menuForNode(u"node-1"_s)->actions()[1]->trigger();
    QStringList left;
    for (const YLLintResultClassifyNode& row : detail->rows())
        left.append(row._ids.first());
    EXPECT_EQ(left, QStringList{u"green1"_s});
    // The total on the page under the dialog falls from 3 to 1 without the dialog being closed.
    EXPECT_EQ(child<QLabel>(page(), u"errorTotalNumView"_s)->text(), u"1"_s);

    // The row of green1 has moved up to "node-1". Ignoring it leaves neither rows here nor errors
    // in the results, so the dialog closes and the page below gives way to the pass page.
    YL_TRY_VERIFY(list->menuForNode(u"node-1"_s));
    list->menuForNode(u"node-1"_s)->actions()[1]->trigger();
    YL_TRY_VERIFY(!dialog<YLLintResultDetailViewController>());
    YL_TRY_VERIFY(page<YLLintCheckPassViewController>());
}

TEST_F(YLLintPagesTest, LocateLeavesTheTargetAsTheOnlySelection)
{
    MSDocument* document = open(lintDocument());
    // Counts how often the canvas is told to centre on the selection, which has to happen once per
    // call, even when the target is already selected.
    QSignalSpy centred(document->contentDrawView(), &MSContentDrawView::selectionCentred);
    const struct
    {
        const char* name;
        QStringList selected;
        QString target;
    } rows[] = {
        {"AlreadyTheOnlyOne", {u"white1"_s}, u"white1"_s},
        {"PartOfALargerSelection", {u"red1"_s, u"white1"_s, u"green2"_s}, u"white1"_s},
        {"OutsideTheSelection", {u"red1"_s, u"green2"_s}, u"white1"_s},
        {"NothingSelected", {}, u"green2"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The document is shared by the rows, so each one sets its own starting selection over
        // what the row before left.
        select(document, row.selected);
        YLLintResultListView::locateLayer(row.target);
        const MSLayerArray selection = document->selectedLayers();
        ASSERT_EQ(selection.layers().size(), 1);
        EXPECT_EQ(selection.firstLayer()->objectID(), row.target);
    }
    EXPECT_EQ(centred.count(), 4);

    // A layer deleted since the check leaves nothing selected; the canvas still centres.
    select(document, {u"red1"_s});
    YLLintResultListView::locateLayer(u"gone"_s);
    EXPECT_TRUE(document->selectedLayers().isEmpty());
    EXPECT_EQ(centred.count(), 5);
}

TEST_F(YLLintPagesTest, TheUserMenuClearsIgnoresAndSwitchesUserKeepingTheToken)
{
    showWindow();
    auto* home = page<YLLintHomeViewController>();
    auto* header = child<YLLintResultHeaderView>(home, u"resultHeaderView"_s);
    QMenu* menu = header->userMenu();
    // The actions are reached by position below: 0 is the name, 1 the email address, 3 switches
    // the user and 5 clears the ignore rules. A new entry in the menu shifts these numbers.
    ASSERT_EQ(menu->actions().size(), 7);
    EXPECT_EQ(menu->actions()[0]->text(), u"Mei Lin"_s);
    EXPECT_EQ(menu->actions()[1]->text(), u"mei.lin@example.com"_s);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());

    // Opening the menu brings the state of its entries up to date. That is why it is opened again
    // after the rule is added, before the entry is expected to be enabled.
    header->viewMoreMenu();
    EXPECT_FALSE(menu->actions()[5]->isEnabled()) << "no rule stored";
    menu->hide();
    YLLintCache::addIgnoreItem({YLLintErrorType::FillColor, u"#ffffff_100%"_s});
    header->viewMoreMenu();
    EXPECT_TRUE(menu->actions()[5]->isEnabled());
    menu->hide();
    menu->actions()[5]->trigger();
    EXPECT_EQ(YLLintCache::ignoreItems(), QList<YLLintResultIgnoreItem>());
    EXPECT_EQ(toast(), YLI18n::localizedString(u"lint_tips_clear_all_ignore"_s));

    // A QPointer turns null when the object is destroyed. The window lets go of the view model at
    // once, while the object itself may go a little later, so its end is waited for.
    QPointer<YLLintMainViewModel> viewModel = m_window->mainViewModel();
    // A copy taken before the switch, to show afterwards that the stored record is the same.
    const QJsonObject record = *YLLoginCache::userInfo();
    menu->actions()[3]->trigger();
    YL_TRY_VERIFY(page() && page()->objectName() == u"/login/online"_s);
    // Switching the user ends the login state but keeps the token and the user record in the
    // store.
    EXPECT_FALSE(YLLoginCache::isLogin());
    EXPECT_EQ(YLLoginCache::userToken(), u"standin-token-mei"_s);
    EXPECT_EQ(YLLoginCache::userInfo(), record);
    EXPECT_EQ(m_window->mainViewModel(), nullptr);
    YL_TRY_VERIFY(viewModel.isNull());
}

TEST_F(YLLintPagesTest, TeamNumbersArePaddedFromNineAndNinetyNineTeams)
{
    const struct
    {
        qsizetype teams;
        QString first;
        QString last;
    } rows[] = {
        {8, u"1.T"_s, u"8.T"_s},
        {9, u"01.T"_s, u"09.T"_s},
        {98, u"01.T"_s, u"98.T"_s},
        {99, u"001.T"_s, u"099.T"_s},
    };
    // The padding is as wide as the number of teams plus one: 8 teams give 9 and one digit, 9 give
    // 10 and two, 98 give 99 and still two, 99 give 100 and three. Positions count from 1.
    for (const auto& row : rows) {
        EXPECT_EQ(YLLintReferLibSelectViewController::teamTitle(1, row.teams, u"T"_s), row.first) << row.teams;
        EXPECT_EQ(YLLintReferLibSelectViewController::teamTitle(row.teams, row.teams, u"T"_s), row.last) << row.teams;
    }
}

TEST_F(YLLintPagesTest, TheLibraryChoiceKeepsAWorkingCopyAcrossTeams)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLI18n::changeLanguage(language);
        // This id belongs to none of the libraries ticked here, so it shows whether a stored
        // choice from elsewhere survives the dialog.
        YLLintCache::setCheckLibs({u"lib-elsewhere"_s});
        showWindow();
        QTest::mouseClick(child<QPushButton>(page(), u"selectRefLibBtnView"_s), Qt::LeftButton);
        auto* picker = dialog<YLLintReferLibSelectViewController>();
        ASSERT_TRUE(picker);
        auto* teams = child<QComboBox>(picker, u"teamSelectorView"_s);
        YL_TRY_VERIFY(teams->count() == 2);
        EXPECT_EQ(teams->itemText(0), u"1.Design Studio"_s);
        EXPECT_EQ(teams->currentIndex(), 0);
        YL_TRY_VERIFY(child<QCheckBox>(picker, kColors));
        YLTestSupport::saveScreenshot(picker->parentWidget(), u"lint-libraries-"_s + language);

        // The boxes are looked up by library id before each click instead of being kept as
        // pointers, so a list that was rebuilt in between does no harm.
        child<QCheckBox>(picker, kColors)->click();
        YL_TRY_VERIFY(child<QCheckBox>(picker, u"lib-lint-text"_s));
        child<QCheckBox>(picker, u"lib-lint-text"_s)->click();
        child<QCheckBox>(picker, kColors)->click(); // unchecked again
        // The stored id comes first and new ones are added behind it; ticking and unticking a
        // library leaves no trace.
        EXPECT_EQ(picker->selectedLibIDs(), (QStringList{u"lib-elsewhere"_s, u"lib-lint-text"_s}));

        // The other team has no library: the empty state; the choice so far stays.
        teams->setCurrentIndex(1);
        // Changing a QComboBox from code does not emit its activated signal as a user's choice
        // does, so the team change is also called directly.
        picker->changeTeam(1);
        YL_TRY_VERIFY(!child<QWidget>(picker, u"listEmptyView"_s)->isHidden());
        EXPECT_TRUE(picker->listView()->isHidden());
        // Unlike the ticked libraries, the chosen team is stored at once, without waiting for the
        // OK button.
        EXPECT_EQ(YLLoginCache::userInfo()->value(u"defaultQiroTeamID"_s).toString(), u"team-guest-2"_s);
        YLTestSupport::saveScreenshot(picker->parentWidget(), u"lint-libraries-empty-"_s + language);
        QTest::mouseClick(child<QPushButton>(picker, u"emptyBtnView"_s), Qt::LeftButton);
        ASSERT_FALSE(m_browser.opened.isEmpty());
        EXPECT_TRUE(m_browser.opened.last().toString().endsWith(u"/team/team-guest-2/qv"_s));

        QTest::mouseClick(child<QPushButton>(picker, u"okBtnView"_s), Qt::LeftButton);
        YL_TRY_VERIFY(!dialog<YLLintReferLibSelectViewController>());
        // The store receives the working copy when OK is pressed, including the library ticked
        // while the other team was shown.
        EXPECT_EQ(YLLintCache::checkLibs(), (QStringList{u"lib-elsewhere"_s, u"lib-lint-text"_s}));
        // The guest team has become the stored default. Without putting the design team back, the
        // English pass would not open at index 0 with its libraries.
        YLLoginCache::updateDefaultTeam(u"team-design-1"_s);
    }
}

TEST_F(YLLintPagesTest, CancelLeavesTheStoreAndConfirmingNothingStoresAnEmptyList)
{
    YLLintCache::setCheckLibs({kColors});
    showWindow();
    // Waits for the library's box as well as for the dialog, because the boxes appear only after
    // the teams and libraries have been answered.
    const auto openPicker = [&] {
        page<YLLintHomeViewController>()->selectReferLib();
        YL_TRY_VERIFY(dialog<YLLintReferLibSelectViewController>() &&
                      child<QCheckBox>(dialog<YLLintReferLibSelectViewController>(), kColors));
        return dialog<YLLintReferLibSelectViewController>();
    };
    auto* picker = openPicker();
    EXPECT_TRUE(child<QCheckBox>(picker, kColors)->isChecked());
    // Changes the working copy only: after Cancel the store still has the library, and the picker
    // opened next shows it ticked again.
    child<QCheckBox>(picker, kColors)->click();
    QTest::mouseClick(child<QPushButton>(picker, u"cancelBtnView"_s), Qt::LeftButton);
    YL_TRY_VERIFY(!dialog<YLLintReferLibSelectViewController>());
    EXPECT_EQ(YLLintCache::checkLibs(), QStringList{kColors});

    picker = openPicker();
    child<QCheckBox>(picker, kColors)->click();
    QTest::mouseClick(child<QPushButton>(picker, u"okBtnView"_s), Qt::LeftButton);
    YL_TRY_VERIFY(!dialog<YLLintReferLibSelectViewController>());
    EXPECT_EQ(YLLintCache::checkLibs(), QStringList());
    // The raw value is checked as well, because checkLibs() being empty does not show by itself
    // that a list was written. The text has to begin as a JSON array.
    EXPECT_TRUE(YLUserDefaults::value(CACHE_LINT_CHECK_LIBS)->toString().startsWith(u"["_s));

    // The next check stops with the library tip.
    select(open(lintDocument()), {u"white2"_s});
    // The stored empty list counts as no library, so the check stops with the same toast as if
    // none had ever been chosen.
    page<YLLintHomeViewController>()->checkDesignSpec();
    YL_TRY_VERIFY(toast() == YLI18n::localizedString(u"lint_tips_please_select_library"_s));
}

TEST_F(YLLintPagesTest, ACancelledCheckReachesNoPage)
{
    MSDocument* document = open(lintDocument());
    select(document, {u"white2"_s});
    YLLintCache::setCheckLibs({kColors});
    // Holds the check at its library step for a known time, so that it can be cancelled while the
    // request is open.
    const auto slowLibrary = [&](int milliseconds) {
        m_standin.scriptApi(u"GET"_s, u"qv/lib/single/new/"_s + kColors,
                            YLStandinReply::ok(QJsonObject{{u"color"_s, QJsonArray()}}).delayed(milliseconds));
    };
    // Three ways to end a running check: the dialog's own button, closing the window, and taking
    // the view model away from the window.
    const struct
    {
        const char* name;
        std::function<void(YLLintCheckProgressViewController*)> cancel;
    } rows[] = {
        {"CancelButton",
         [](YLLintCheckProgressViewController* progress) {
             QTest::mouseClick(progress->findChild<QPushButton*>(u"cancelBtnView"_s), Qt::LeftButton);
         }},
        {"WindowClosed", [this](YLLintCheckProgressViewController*) { m_window->window()->close(); }},
        {"CacheCleared", [this](YLLintCheckProgressViewController*) { m_window->setMainViewModel(nullptr); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        showWindow();
        // A marker result from before the check. A cancelled check must not replace it.
        auto before = std::make_shared<YLLintResultLayerNode>();
        m_window->ensureMainViewModel()->setLayerResults({before});
        QPointer<YLViewController> home = page<YLViewController>();
        // The rows before asked for the library too: this row's check waits for a request of its own.
        const qsizetype asked = m_standin.receivedApi(u"GET"_s, u"qv/lib/single/new/"_s + kColors).size();
        slowLibrary(300);
        page<YLLintHomeViewController>()->checkDesignSpec();
        // Cancelling too early would prove little, so the dialog, its flow and this row's request
        // at the server all have to be there first.
        YL_TRY_VERIFY(dialog<YLLintCheckProgressViewController>() &&
                      dialog<YLLintCheckProgressViewController>()->lintFlow() &&
                      m_standin.receivedApi(u"GET"_s, u"qv/lib/single/new/"_s + kColors).size() > asked);
        // The dialog may be deleted once it is closed; the QPointer then reads as null and the
        // flow checks at the end are skipped.
        QPointer<YLLintCheckProgressViewController> progress = dialog<YLLintCheckProgressViewController>();
        row.cancel(progress);
        YL_TRY_VERIFY(!dialog<YLLintCheckProgressViewController>());
        // A later request, answered slower still, proves the dropped answer had its chance to arrive.
        YL_TRY_VERIFY(m_standin.pendingScripts() == 0);
        // Scripted after the first script was used up, so the check's request cannot take this
        // one. Its 600 ms run out after the 300 ms of the dropped answer.
        slowLibrary(600);
        // Ties the callbacks to this block. Either outcome sets the flag, since only the moment of
        // the answer matters here.
        QObject context;
        bool answered = false;
        YLLintApi(YLRequest::instance())
            .getLibraryDetail(
                kColors, &context, [&](const QJsonValue&) { answered = true; },
                [&](const YLError&) { answered = true; });
        YL_TRY_VERIFY(answered);
        // The home pointer is a QPointer too, so if the page was destroyed the comparison is made
        // with null and not with a dangling address.
        EXPECT_EQ(page(), home.data());
        // In the "CacheCleared" row the window has no view model any more, so there are no results
        // to compare.
        if (m_window->mainViewModel()) {
            EXPECT_EQ(m_window->mainViewModel()->layerResults(), QList<std::shared_ptr<YLLintResultLayerNode>>{before});
        }
        // A flow that outlived the dialog has to be marked as cancelled and must have stopped
        // walking through the layers.
        if (progress && progress->lintFlow()) {
            EXPECT_TRUE(progress->lintFlow()->isCancel());
            EXPECT_FALSE(progress->lintFlow()->isWalking());
        }
        m_window.reset();
    }
}

TEST_F(YLLintPagesTest, NoTeamUpdateAndFailingServicePages)
{
    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLI18n::changeLanguage(language);

        // A user without teams lands on the no-team page from the library choice.
        m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(QJsonArray()));
        showWindow();
        // The picker asks for the teams as it opens and receives the empty list scripted above,
        // which sends the window to the no-team page.
        page<YLLintHomeViewController>()->selectReferLib();
        YL_TRY_VERIFY(page<YLLintNoTeamViewController>());
        auto* noTeam = page<YLLintNoTeamViewController>();
        ASSERT_TRUE(noTeam);
        EXPECT_EQ(child<QLabel>(noTeam, u"userNameView"_s)->text(), u"Mei Lin"_s);
        screenshot(noTeam, u"lint-noteam"_s);
        QTest::mouseClick(child<QPushButton>(noTeam, u"lookDetailBtnView"_s), Qt::LeftButton);
        EXPECT_FALSE(m_browser.opened.isEmpty());
        // The library choice that asked stays over the page until it is closed.
        if (auto* asked = dialog<YLLintReferLibSelectViewController>())
            asked->closeReferSelector();
        YL_TRY_VERIFY(!dialog<YLLintReferLibSelectViewController>());

        // A required update replaces the home page.
        m_standin.scriptApi(
            u"GET"_s, u"software/checkUpdateForQiroPlugin"_s,
            YLStandinReply::envelope(1, u"newer"_s,
                                     QJsonObject{{u"stars"_s, 5}, {u"downloadURL"_s, u"https://example.com/p.zip"_s}}));
        // Going to the home page starts the update check, so its reply had to be scripted before
        // this line.
        m_window->navigatorByPath(u"/lint/home"_s, std::nullopt);
        YL_TRY_VERIFY(page<YLLintForceUpdateViewController>());
        auto* update = page<YLLintForceUpdateViewController>();
        screenshot(update, u"lint-update"_s);
        QTest::mouseClick(child<QPushButton>(update, u"updateBtn"_s), Qt::LeftButton);
        // The address has to travel from the reply through the navigation parameters to the button
        // of the update page.
        EXPECT_EQ(m_browser.opened.last(), QUrl(u"https://example.com/p.zip"_s));

        // Teams, libraries and the update check failing leave the home page and the dialog usable.
        m_standin.scriptApi(u"GET"_s, u"software/checkUpdateForQiroPlugin"_s, YLStandinReply::dropped());
        m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::envelope(500, u"busy"_s));
        m_window->navigatorByPath(u"/lint/home"_s, std::nullopt);
        auto* home = page<YLLintHomeViewController>();
        ASSERT_TRUE(home);
        home->selectReferLib();
        // Both scripts used up means that the update check and the team request have each met
        // their failing reply.
        YL_TRY_VERIFY(m_standin.pendingScripts() == 0);
        auto* picker = dialog<YLLintReferLibSelectViewController>();
        ASSERT_TRUE(picker);
        QTest::mouseClick(child<QPushButton>(picker, u"cancelBtnView"_s), Qt::LeftButton);
        YL_TRY_VERIFY(!dialog<YLLintReferLibSelectViewController>());
        // The failed update check must not have replaced the page, nor the failed team request
        // have led to the no-team page.
        EXPECT_EQ(page<YLLintHomeViewController>(), home);
        m_window.reset();
    }
}

TEST_F(YLLintPagesTest, EveryResultPageAndDialogInBothLanguages)
{
    // Results as a check leaves them: an artboard with a group of two erring layers and one clean layer.
    const auto node = [](const QString& id, quint32 layerType, QList<YLLintResultErrorInfo> errors,
                         std::optional<QList<std::shared_ptr<YLLintResultLayerNode>>> layers = std::nullopt) {
        auto result = std::make_shared<YLLintResultLayerNode>();
        result->layerID = id;
        result->layerName = id == u"board"_s ? u"首页 Home"_s : id;
        result->layerType = layerType;
        result->errorInfos = errors;
        result->errorCount = qint32(errors.size());
        // A node with children is no leaf, and its count is its own errors plus those of its
        // children. So the children have to be made first.
        if (layers) {
            result->isLeaf = false;
            for (const auto& child : *layers)
                result->errorCount += child->errorCount;
            result->layers = layers;
        }
        return result;
    };
    const YLLintResultErrorInfo white{u"title"_s, u"#ffffff_100%"_s, YLLintErrorType::FillColor};
    const YLLintResultErrorInfo font{u"title"_s, u"PingFang SC/Regular/14(20 line-height)"_s, YLLintErrorType::Font};
    const YLLintResultErrorInfo border{u"card"_s, u"#00ff00_50%"_s, YLLintErrorType::BorderColor};
    const auto title = node(u"title"_s, 4, {font, white});
    const auto card = node(u"card"_s, 7, {border});
    const auto clean = node(u"logo"_s, 2, {});
    const auto group = node(u"header"_s, 5, {}, QList<std::shared_ptr<YLLintResultLayerNode>>{title, card});
    // The counts add up from below: title has 2 and card 1, so the group and the artboard have 3
    // each, and "logo" adds nothing.
    const auto board = node(u"board"_s, 0, {}, QList<std::shared_ptr<YLLintResultLayerNode>>{group, clean});
    // The same three errors seen by kind, each found on one layer. They have to agree with the
    // tree above, because nothing derives one from the other here.
    const QList<YLLintResultClassifyNode> kinds = {{font.type, font.message, {u"title"_s}},
                                                   {white.type, white.message, {u"title"_s}},
                                                   {border.type, border.message, {u"card"_s}}};

    for (const QString& language : {I18N_LANG_ZH_CN, I18N_LANG_EN_US}) {
        SCOPED_TRACE(language.toStdString());
        YLI18n::changeLanguage(language);
        showWindow();
        // The results are set before going to a page, so that the pages find them on opening; no
        // document or check is needed.
        m_window->ensureMainViewModel()->setLayerResults({board});
        m_window->mainViewModel()->setClassifyResults(kinds);

        m_window->navigatorByPath(u"/lint/layer"_s, std::nullopt);
        auto* layerPage = page<YLLintResultLayerViewController>();
        ASSERT_TRUE(layerPage);
        YL_TRY_VERIFY(layerPage->treeView()->treeView()->getItemViewByNodeID(u"card"_s));
        screenshot(layerPage, u"lint-result-layer"_s);
        layerPage->openLayerDetail(group);
        YL_TRY_VERIFY(dialog<YLLintResultDetailViewController>());
        // Two rows for title (font and fill) and one for card (border).
        EXPECT_EQ(dialog<YLLintResultDetailViewController>()->rows().size(), 3);
        YLTestSupport::saveScreenshot(dialog<YLLintResultDetailViewController>()->parentWidget(),
                                      u"lint-detail-"_s + language);
        dialog<YLLintResultDetailViewController>()->closeDetailDialog();
        YL_TRY_VERIFY(!dialog<YLLintResultDetailViewController>());
        layerPage->openLayerDetail(clean);
        EXPECT_FALSE(dialog<YLLintResultDetailViewController>()) << "a layer without errors opens nothing";

        m_window->navigatorByPath(u"/lint/classify"_s, std::nullopt);
        ASSERT_TRUE(page<YLLintResultClassifyViewController>());
        // The menu of "node-3" belongs to the last of the three cards, so once it is there the
        // list is ready for the picture.
        YL_TRY_VERIFY(page<YLLintResultClassifyViewController>()->listView()->menuForNode(u"node-3"_s));
        screenshot(page(), u"lint-result-classify"_s);

        m_window->navigatorByPath(u"/lint/pass"_s, std::nullopt);
        ASSERT_TRUE(page<YLLintCheckPassViewController>());
        screenshot(page(), u"lint-pass"_s);

        // Made on its own, without a window or a running flow, since a real check would be gone
        // before its picture could be taken reliably.
        YLLintCheckProgressViewController progress;
        progress.loadViewIfNeeded();
        // Half of the artboards puts the ring at 10 + 50 x 0.9 = 55.
        progress.lintFlowProgress(LINT_CHECK_PROGRESS_CHECK, 50);
        screenshot(&progress, u"lint-progress"_s);
        // Destroys the window with its view model, so the next language starts with new pages. The
        // result nodes are shared pointers held by this test and serve both passes.
        m_window.reset();
    }
}
