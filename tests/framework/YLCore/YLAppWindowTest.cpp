/*
 * Exercises the floating panel window: where it is placed, what showing, closing and hiding do to
 * its position and page, and how document events reach their handlers. The placement rule is
 * checked as plain arithmetic on rectangles, while the other tests run on a panel that the fixture
 * builds for each of them. Handlers are registered together with the page they belong to. The
 * tests then raise events either by calling handleDocumentAction directly or by activating a real
 * top-level window and waiting for the deferred event.
 */
#include "YLCore/YLAppWindow.h"
#include "support/YLTestWait.h"

#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/YLTimings.h"
#include "framework/YLCore/YLTestPages.h"
#include "support/YLLogCapture.h"

#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The host's document window, recognised by its class name.
class MSDocumentWindow final : public QMainWindow
{
    Q_OBJECT
};

namespace {

// The scenes have to be registered before initWindow builds its first content from them. The
// storyboard is static state, so it is cleared after each test to keep scenes from leaking into
// the next one.
class YLAppWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        registerTestScenes();
        m_window.initWindow();
    }
    void TearDown() override { YLStoryboard::clearForTesting(); }

    YLTestWindow m_window;
};

// In these rows y grows upwards, so the topLeft of a QRectF is the panel's lower left corner on
// the screen.
struct PlacementRow
{
    const char* name;
    QRectF panel;
    QRectF screen;
    bool update;
    QPointF origin;
};

// Centring 300 x 473 on 1440 x 900 gives (1440 - 300) / 2 = 570 and (900 - 473) / 2 = 213.5. The
// offset is never negative: on a screen 200 wide it would be -50, so the panel starts at the
// screen's own x of 10. On the second screen x is 1440 + (1920 - 280) / 2 = 2260. Without a screen
// the origin is (0, 0), even for an update.
TEST(YLAppWindowPlacementTest, CentresUnlessAnUpdatedPanelsCornerIsStrictlyInsideTheScreen)
{
    const QRectF screen(0, 0, 1440, 900);
    const PlacementRow rows[] = {
        {"first placement centres", {0, 0, 300, 473}, screen, false, {570, 213.5}},
        {"moved panel stays", {100, 50, 300, 473}, screen, true, {100, 50}},
        {"moved panel is centred without update", {100, 50, 300, 473}, screen, false, {570, 213.5}},
        {"corner on the left edge is not inside", {0, 50, 300, 473}, screen, true, {570, 213.5}},
        {"corner on the bottom edge is not inside", {100, 0, 300, 473}, screen, true, {570, 213.5}},
        {"corner past the right edge", {1440, 50, 300, 473}, screen, true, {570, 213.5}},
        {"partly off-screen but corner inside stays", {1300, 800, 300, 473}, screen, true, {1300, 800}},
        {"screen narrower than panel", {0, 0, 300, 473}, {10, 20, 200, 900}, false, {10, 233.5}},
        {"screen lower than panel", {0, 0, 300, 473}, {10, 20, 1440, 400}, false, {580, 20}},
        {"no screen", {100, 50, 300, 473}, {}, true, {0, 0}},
        {"second screen", {0, 0, 280, 214}, {1440, 0, 1920, 1080}, false, {2260, 433}},
    };
    for (const PlacementRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QRectF placed = YLAppWindow::placedFrame(row.panel, row.screen, row.update);
        EXPECT_EQ(placed.topLeft(), row.origin);
        EXPECT_EQ(placed.size(), row.panel.size());
    }
}

TEST_F(YLAppWindowTest, ThePanelIsBuiltAroundTheAssetsSceneAndCentredOnTheScreen)
{
    YLPanel* panel = m_window.window();
    EXPECT_EQ(panel->level(), YLPanel::FloatingLevel);
    EXPECT_EQ(panel->styleMask(), YLPanel::StyleTitled | YLPanel::StyleClosable);
    EXPECT_EQ(panel->size(), QSize(300, 473));
    EXPECT_EQ(panel->windowTitle(), u"Upload Designs"_s);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->contentViewController()->metaObject()->className(), QByteArray("YLAssetsViewController"));
    EXPECT_TRUE(YLAssets::loadColor(u"yl-color-bgPop"_s).isValid()) << "the first content fills the registry";
    // No main window: placed at the platform's origin, the lower left of the primary screen.
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // Qt's y grows downwards, so a panel 473 high that rests on the bottom edge has its top at the
    // screen height minus 473.
    EXPECT_EQ(panel->pos(), QPoint(0, screenHeight - 473));
    EXPECT_EQ(m_window.frame().topLeft(), QPointF(panel->pos()));
}

TEST_F(YLAppWindowTest, ShowingKeepsAMovedPanelWhereTheUserLeftIt)
{
    // Activation is asynchronous, hence the wait. Without a main window there would be no screen
    // to centre on and the panel would go to the origin.
    MSDocumentWindow document;
    document.resize(200, 100);
    document.show();
    document.activateWindow();
    YL_TRY_COMPARE(QApplication::activeWindow(), &document);
    m_window.window()->move(40, 30);
    m_window.showWindow();
    EXPECT_EQ(m_window.window()->pos(), QPoint(40, 30));
    // At x = -500 the corner has left the screen, so showing centres the panel again, whereas (40,
    // 30) above was inside and stayed.
    m_window.window()->move(-500, 30);
    m_window.showWindow();
    const QRect screen = document.screen()->geometry();
    const int frameWidth = m_window.window()->frameGeometry().width(); // the panel and its border
    EXPECT_EQ(m_window.window()->x(), screen.x() + (screen.width() - frameWidth) / 2);
}

TEST_F(YLAppWindowTest, TheCloseButtonOnlyHidesThePanelAndDropsItsPage)
{
    m_window.navigatorByPath(u"/test/home"_s, std::nullopt);
    QPointer<YLRecordingPage> page = currentPage(m_window);
    YLLogCapture log;
    // close() returns false because the close event is refused and the panel is merely hidden. The
    // two log texts tell this path from closeWindow, which logs that the window is about to close.
    EXPECT_FALSE(m_window.window()->close());
    EXPECT_TRUE(log.contains(u"是否关闭窗口"_s));
    EXPECT_FALSE(log.contains(u"即将关闭窗口"_s));
    EXPECT_FALSE(m_window.window()->isVisible());
    EXPECT_EQ(m_window.window()->contentViewController(), nullptr);
    // The window lets go of the page at once, but the page object may be destroyed only later in
    // the event loop, so its end is waited for.
    YL_TRY_VERIFY(page.isNull());

    // The hidden panel must remain usable: it can be shown again and take a fresh page.
    m_window.showWindow();
    m_window.navigatorByPath(u"/test/home"_s, std::nullopt);
    EXPECT_TRUE(m_window.window()->isVisible());
    EXPECT_NE(currentPage(m_window), nullptr);

    m_window.closeWindow();
    EXPECT_TRUE(log.contains(u"即将关闭窗口"_s));
}

// Five registrations are made, two of them the same page and event. An event sent with an empty
// QVariant is recorded by the test page as "-".
TEST_F(YLAppWindowTest, EventsReachTheirRegistrationsAndDropTheDeadOnes)
{
    YLRecordingPage selectionPage, changePage, twicePage;
    auto* doomed = new YLRecordingPage;
    m_window.addDocumntAction(YLAppWindow::SelectionChanged, &selectionPage, &YLRecordingPage::onDocumentEvent);
    m_window.addDocumntAction(YLAppWindow::DocumentChanged, &changePage, &YLRecordingPage::onDocumentEvent);
    m_window.addDocumntAction(YLAppWindow::DocumentChanged, doomed, &YLRecordingPage::onDocumentEvent);
    m_window.addDocumntAction(YLAppWindow::SelectionChanged, &twicePage, &YLRecordingPage::onDocumentEvent);
    m_window.addDocumntAction(YLAppWindow::SelectionChanged, &twicePage, &YLRecordingPage::onDocumentEvent);

    m_window.handleDocumentAction(YLAppWindow::DocumentChanged, {});
    EXPECT_EQ(changePage.events, QStringList{u"-"_s});
    EXPECT_EQ(doomed->events, QStringList{u"-"_s});
    EXPECT_TRUE(selectionPage.events.isEmpty());

    // Deleting the page leaves its registration in the list until an event runs. The next event
    // has no handler here, yet it brings the count from five to four.
    delete doomed;
    m_window.handleDocumentAction(YLAppWindow::DocumentWindowBecameMain, u"p"_s);
    EXPECT_EQ(m_window.documentActions().size(), 4) << "the dead registration goes at the next event of any number";
    EXPECT_TRUE(selectionPage.events.isEmpty()) << "kept through events 0 and 2 without being called";

    m_window.handleDocumentAction(YLAppWindow::SelectionChanged, u"p"_s);
    EXPECT_EQ(selectionPage.events, QStringList{u"p"_s});
    EXPECT_EQ(twicePage.events, (QStringList{u"p"_s, u"p"_s})) << "registered twice, called twice";
    EXPECT_EQ(changePage.events, QStringList{u"-"_s});
}

// If the dispatch wrote back a list it had copied before calling the handlers, the registration
// added in between would be lost.
TEST_F(YLAppWindowTest, ARegistrationMadeWhileAnEventRunsIsKept)
{
    YLRecordingPage handler, latecomer;
    bool registered = false;
    m_window.addDocumntAction(YLAppWindow::SelectionChanged, &handler, [&](const QVariant&) {
        if (registered)
            return;
        registered = true; // a handler that navigates: the new page registers while the event runs
        m_window.addDocumntAction(YLAppWindow::SelectionChanged, &latecomer, &YLRecordingPage::onDocumentEvent);
    });
    m_window.handleDocumentAction(YLAppWindow::SelectionChanged, {});
    // The newcomer is in the list but is not called for the event that was already running; it
    // hears the next one.
    ASSERT_EQ(m_window.documentActions().size(), 2);
    EXPECT_TRUE(latecomer.events.isEmpty());
    m_window.handleDocumentAction(YLAppWindow::SelectionChanged, {});
    EXPECT_EQ(latecomer.events, QStringList{u"-"_s});
}

TEST_F(YLAppWindowTest, ADocumentWindowComingToTheFrontRaisesEventTwoShortlyAfter)
{
    // The event is raised after a deferral, shortened here. Each 50 ms wait below gives a pending
    // event time to arrive before the count is read.
    YLTimings::current().deferral = 10;
    YLRecordingPage page;
    m_window.addDocumntAction(YLAppWindow::DocumentWindowBecameMain, &page, &YLRecordingPage::onDocumentEvent);
    MSDocumentWindow document;
    QMainWindow other;

    // Showing and activating may move the focus more than once; each arrival counts.
    document.show();
    document.activateWindow();
    YL_TRY_VERIFY(!page.events.isEmpty());
    QTest::qWait(50);
    const qsizetype afterDocument = page.events.size();
    EXPECT_EQ(page.events.first(), u"-"_s);

    other.show();
    other.activateWindow();
    YL_TRY_COMPARE(QApplication::activeWindow(), &other);
    QTest::qWait(50);
    EXPECT_EQ(page.events.size(), afterDocument) << "another kind of window is not a document window";

    // Activating the document raised the event earlier, so an unchanged count here is due to the
    // hidden panel.
    m_window.hideWindow();
    document.activateWindow();
    YL_TRY_COMPARE(QApplication::activeWindow(), &document);
    QTest::qWait(50);
    EXPECT_EQ(page.events.size(), afterDocument) << "no event 2 while the panel is hidden";
}

} // namespace

#include "YLAppWindowTest.moc"
