/*
 * Exercises a page inside a real window: its loading overlay, dialogs, toasts and localised texts.
 * The fixture registers the scenes, initialises the window and navigates to the home page in that
 * order, as each step needs the one before. Timings, toasts and the scene registry are global, so
 * all three are put back after each test. Overlays and dialogs may go some time after the call
 * that removes them, so the tests poll for that and watch the objects through QPointer.
 */
#include "YLCore/YLViewController.h"

#include "YLCore/UIComponent/YLLoadingLayer.h"
#include "YLCore/UIComponent/YLLoadingView.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/UIComponent/YLMessageOption.h"
#include "YLCore/YLTimings.h"
#include "framework/YLCore/YLTestPages.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class YLViewControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fixed waits of 60 and 100 in the tests are longer than this delay of 40, so a
        // pending removal has had its chance to run when they end.
        YLTimings::current().loadingRemoval = 40;
        registerTestScenes();
        m_window.initWindow();
        m_window.navigatorByPath(u"/test/home"_s, std::nullopt);
        m_page = currentPage(m_window);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_page
        // without checking it.
        ASSERT_TRUE(m_page);
    }
    // Runs while m_window still exists, since members are destroyed with the fixture afterwards;
    // the toasts are therefore reset before their window goes.
    void TearDown() override
    {
        YLTimings::current() = YLTimings();
        YLMessage::resetForTesting();
        YLStoryboard::clearForTesting();
    }

    // Counts what is really in the page's widget tree, so it also finds a second overlay that
    // loadingView() would not reveal.
    int overlays() const { return int(m_page->findChildren<YLLoadingView*>().size()); }

    YLTestWindow m_window;
    // Belongs to the window and is released after a navigation, so tests that navigate fetch the
    // new page with currentPage.
    YLRecordingPage* m_page = nullptr;
};

TEST_F(YLViewControllerTest, ShowingTheOverlayTwiceShowsOne)
{
    m_page->showLoading();
    m_page->showLoading();
    EXPECT_EQ(overlays(), 1);
    ASSERT_TRUE(m_page->loadingView());
    EXPECT_EQ(m_page->loadingView()->geometry(), m_page->rect());
    // The progress has to pass 0.3 without further calls, which shows that the layer animates by
    // itself. The null check lets the polling go on while there is no layer yet.
    YL_TRY_VERIFY(m_page->loadingView()->loadingLayer() && m_page->loadingView()->loadingLayer()->progress() > 0.3);
    YLTestSupport::saveScreenshot(m_window.window(), u"YLViewController-loading"_s);
}

TEST_F(YLViewControllerTest, HidingRemovesTheOverlayAfterTheDelayAndASecondHideFindsNone)
{
    m_page->showLoading();
    QPointer<YLLoadingView> overlay = m_page->loadingView();
    m_page->hideLoading();
    // Called while the first removal is still pending: it must neither cut the delay short nor
    // lead to a second deletion.
    m_page->hideLoading();
    EXPECT_TRUE(overlay) << "still there until the delay is over";
    YL_TRY_VERIFY(overlay.isNull());
    EXPECT_EQ(m_page->loadingView(), nullptr);
    // Leaves time for a removal that the second hide might have scheduled.
    QTest::qWait(60);
    EXPECT_EQ(overlays(), 0);
}

TEST_F(YLViewControllerTest, ShowingAgainBeforeTheRemovalKeepsTheOverlay)
{
    m_page->showLoading();
    QPointer<YLLoadingView> overlay = m_page->loadingView();
    m_page->hideLoading();
    m_page->showLoading(); // a second load starts while the first one's overlay is fading
    // Longer than the removal delay, so the overlay would be gone by now if the second show had
    // not called off the pending removal.
    QTest::qWait(100);
    EXPECT_TRUE(overlay);
    EXPECT_EQ(m_page->loadingView(), overlay.data());
    EXPECT_EQ(overlays(), 1);
    // A removal that was called off must not keep a later hide from working.
    m_page->hideLoading();
    YL_TRY_VERIFY(overlay.isNull());
}

TEST_F(YLViewControllerTest, ADialogNavigatesWithTheRouterOfThePageUnderIt)
{
    auto* dialog = m_page->openDialog(u"YLTestView"_s, u"YLTestDialogViewController"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->viewRouter(), nullptr);
    // The dialog has no router of its own, so the request goes through the page that opened it and
    // the window changes from home to other. That replaces m_page, so neither it nor the dialog is
    // used afterwards.
    dialog->navigatorByPath(u"/test/other"_s, std::nullopt);
    ASSERT_TRUE(currentPage(m_window));
    EXPECT_EQ(currentPage(m_window)->objectName(), u"other"_s);
}

TEST_F(YLViewControllerTest, ADialogClosesWithItsWindow)
{
    const struct
    {
        const char* name;
        std::function<void(YLTestWindow&)> close;
    } cases[] = {
        {"the window's close button", [](YLTestWindow& window) { window.window()->close(); }},
        {"closed by the plug-in", [](YLTestWindow& window) { window.closeWindow(); }},
        {"hidden", [](YLTestWindow& window) { window.hideWindow(); }},
    };
    // The rows share one window, which the row before has closed or hidden, so each row shows it
    // and navigates again to get a new page.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_window.showWindow();
        m_window.navigatorByPath(u"/test/home"_s, std::nullopt);
        YLRecordingPage* page = currentPage(m_window);
        ASSERT_TRUE(page);
        QPointer<YLViewController> dialog = page->openDialog(u"YLTestView"_s, u"YLTestDialogViewController"_s);
        ASSERT_TRUE(dialog);
        // The dialog is a child of this sheet. Watching both shows that the sheet is deleted, not
        // just hidden, and takes the dialog with it.
        QPointer<QWidget> sheet = dialog->parentWidget();
        // Makes sure the dialog is really open, so that closing it is what gets tested.
        YL_TRY_VERIFY(sheet && sheet->isVisible());

        row.close(m_window);

        YL_TRY_VERIFY(sheet.isNull());
        EXPECT_TRUE(dialog.isNull());
    }
}

TEST_F(YLViewControllerTest, APageWithoutWindowOrRouterOnlyLogs)
{
    // Built directly and not by a router, so it has neither a window nor a router to work with.
    YLRecordingPage loose;
    YLLogCapture log;
    loose.navigatorByName(u"home"_s, std::nullopt);
    EXPECT_TRUE(log.contains(u"router is not found!"_s));
    loose.message(u"nowhere to show"_s);
    loose.errorMsg(u"nowhere to show"_s);
    EXPECT_TRUE(YLMessage::shownItems().isEmpty());
}

TEST_F(YLViewControllerTest, ToastHelpersShowInThePagesWindowWithTheirType)
{
    m_page->successMsg(u"Uploaded"_s);
    m_page->warningMsg(u"Slow network"_s);
    YLMessageOption option;
    option.message = u"Closable"_s;
    option.msgID = u"id-1"_s;
    option.delay = 0;
    m_page->popMessage(option);
    ASSERT_EQ(YLMessage::shownItems().size(), 3);
    for (const YLMessageItem& item : YLMessage::shownItems())
        EXPECT_EQ(item.itemBoxView->parentWidget(), m_window.messageBoxView());
    // Only the toast with this ID goes, so the count drops from 3 to 2.
    m_page->closeMsg(u"id-1"_s);
    EXPECT_EQ(YLMessage::shownItems().size(), 2);
}

TEST_F(YLViewControllerTest, TextsAreSetOnceWhenTheViewLoads)
{
    EXPECT_EQ(m_page->localizedTimes, 1);
    // Navigation has already loaded the view, so this call must not run the loading steps a second
    // time.
    m_page->loadViewIfNeeded();
    EXPECT_EQ(m_page->localizedTimes, 1);
}

} // namespace
