/*
 * Tests toast messages: the size estimate and stacking as plain arithmetic, then real toasts
 * popped over a test window, which expire by timer or are closed by id. The list of shown toasts
 * is shared by all windows and outlives a single test, so the fixture empties it each time.
 */
#include "YLCore/UIComponent/YLMessage.h"

#include "YLCore/UIComponent/YLMessageOption.h"
#include "framework/YLCore/YLTestPages.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(YLMessageGeometryTest, EstimatesLinesFromTheWidthSixteenPointsEach)
{
    struct Row
    {
        const char* name;
        double textWidth;
        double maxWidth;
        int maxLine;
        QSizeF label;
    };
    // The line count is the number of whole widths in the text plus one: 600 over 240 gives 2 + 1
    // = 3 lines, or 48 points, and exactly 240 already gives two. Text of 5000 would need 21 lines
    // and is cut to maxLine.
    const Row rows[] = {
        {"short text", 100, 240, 5, {100, 16}},
        {"just under the limit", 239, 240, 5, {239, 16}},
        {"exactly the limit takes two lines", 240, 240, 5, {240, 32}},
        {"just over the limit", 241, 240, 5, {240, 32}},
        {"three lines", 600, 240, 5, {240, 48}},
        {"cut to five lines", 5000, 240, 5, {240, 80}},
        {"cut to the given lines", 5000, 240, 2, {240, 32}},
        {"wider limit", 600, 400, 5, {400, 32}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLMessage::labelSize(row.textWidth, row.maxWidth, row.maxLine), row.label);
    }
}

TEST(YLMessageGeometryTest, StacksTheNewestLowestCentredInTheWindow)
{
    const QList<QSizeF> boxes = {{116, 32}, {256, 64}}; // oldest first
    const QList<QPointF> origins = YLMessage::boxOrigins(boxes, 300);
    // The y values count upwards from the bottom of the area. The older box clears the newest one
    // and a gap on each side of it, 8 + 64 + 8 = 80, and x centres each box: (300 - 256) / 2 = 22
    // and (300 - 116) / 2 = 92.
    EXPECT_EQ(origins[1], QPointF(22, 8)) << "the newest sits 8 points above the area's bottom";
    EXPECT_EQ(origins[0], QPointF(92, 80));
    // One gap of 8 at the start, then each box with a gap of its own: 32 + 8 and 64 + 8.
    EXPECT_EQ(YLMessage::areaHeight(boxes), 8 + 40 + 72);
    EXPECT_EQ(YLMessage::areaHeight({}), 8);
}

class YLMessageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        registerTestScenes();
        m_window.initWindow();
        m_window.navigatorByPath(u"/test/home"_s, std::nullopt);
    }
    // Runs before m_window is destroyed, so the shown toasts are dropped while their window still
    // exists.
    void TearDown() override
    {
        YLMessage::resetForTesting();
        YLStoryboard::clearForTesting();
    }

    // The delay is in seconds, and 0 means that the toast does not expire. The id is set only when
    // one is given, so a toast without it keeps the option's own default.
    static YLMessageOption option(const QString& text, double delay, const QString& id = {})
    {
        YLMessageOption result;
        result.message = text;
        result.delay = delay;
        if (!id.isEmpty())
            result.msgID = id;
        return result;
    }
    // Measured in the window rather than in the toast's parent, so y counts down from the window's
    // top, unlike the y of boxOrigins().
    QPoint topLeftInPanel(QWidget* box) { return box->mapTo(m_window.window(), QPoint(0, 0)); }

    YLTestWindow m_window;
};

TEST_F(YLMessageTest, TheSecondToastGoesBelowTheFirstAndMovesUpWhenTheFirstExpires)
{
    YLMessage::popMessage(option(u"First"_s, 0.15), &m_window);
    YLMessage::popMessage(option(u"Second, a little longer"_s, 5), &m_window);
    const QList<YLMessageItem> items = YLMessage::shownItems();
    ASSERT_EQ(items.size(), 2);
    QWidget* first = items[0].itemBoxView;
    QWidget* second = items[1].itemBoxView;
    EXPECT_EQ(topLeftInPanel(first).y(), 8);
    EXPECT_EQ(topLeftInPanel(second).y(), 8 + int(items[0].itemBoxHeight) + 8);
    EXPECT_EQ(topLeftInPanel(first).x(), qRound((300 - items[0].itemBoxWidth) / 2));
    EXPECT_EQ(items[0].itemBoxHeight, 32.f);
    YLTestSupport::saveScreenshot(m_window.window(), u"YLMessage-two-toasts"_s);

    YL_TRY_COMPARE(YLMessage::shownItems().size(), 1);
    EXPECT_EQ(YLMessage::shownItems().first().message, u"Second, a little longer"_s);
    // With the first toast gone, the second takes its place at the top gap of 8.
    EXPECT_EQ(topLeftInPanel(second).y(), 8);
}

TEST_F(YLMessageTest, ASingleToastIsShownOnceAndItsRemovalPushedBack)
{
    YLMessageOption first = option(u"Team changed"_s, 0.05, u"team"_s);
    first.single = true;
    YLMessage::popMessage(first, &m_window);
    // Let the first removal fall due without running it, so that it is pending when the life is extended.
    QElapsedTimer due;
    due.start();
    // Spins without an event loop, so the 50 ms timer is overdue after 80 ms but has not been
    // handled yet.
    while (due.elapsed() < 80) {
    }
    YLMessageOption again = option(u"Another text"_s, 0.4, u"team"_s);
    again.single = true;
    QElapsedTimer extended;
    // Started before the call that extends the life, so the measured time cannot come out shorter
    // than the new delay on that account.
    extended.start();
    YLMessage::popMessage(again, &m_window);
    ASSERT_EQ(YLMessage::shownItems().size(), 1);
    // The second call extends the toast that is already there and does not replace its text.
    EXPECT_EQ(YLMessage::shownItems().first().message, u"Team changed"_s);
    YL_TRY_COMPARE(YLMessage::shownItems().size(), 0);
    // Timers may fire a little early; the old one would have removed it at once.
    EXPECT_GE(extended.elapsed(), 360);

    YLMessage::singleMessage(u"a"_s, &m_window, u"x"_s);
    YLMessage::singleMessage(u"b"_s, &m_window, u"x"_s);
    YLMessage::message(u"c"_s, &m_window); // no id: never the same toast
    YLMessage::message(u"c"_s, &m_window);
    // The two calls with the id x share one toast, and the two without an id make one each: 1 + 2
    // = 3.
    EXPECT_EQ(YLMessage::shownItems().size(), 3);
}

TEST_F(YLMessageTest, ClosingTakesTheOldestToastWithTheIdOnly)
{
    YLMessage::popMessage(option(u"older"_s, 0, u"upload"_s), &m_window);
    YLMessage::popMessage(option(u"newer"_s, 0, u"upload"_s), &m_window);
    YLMessage::close(u"unknown"_s, &m_window);
    EXPECT_EQ(YLMessage::shownItems().size(), 2);
    YLMessage::close(u"upload"_s, &m_window);
    ASSERT_EQ(YLMessage::shownItems().size(), 1);
    EXPECT_EQ(YLMessage::shownItems().first().message, u"newer"_s);
}

TEST_F(YLMessageTest, AToastWithoutDelayStaysUntilClosed)
{
    YLMessage::popMessage(option(u"Uploading…"_s, 0, u"progress"_s), &m_window);
    // Lets the event loop run, so that a timer wrongly started with a delay of 0 would fire and
    // take the toast away.
    QTest::qWait(100);
    EXPECT_EQ(YLMessage::shownItems().size(), 1);
    YLMessage::close(u"progress"_s, &m_window);
    EXPECT_TRUE(YLMessage::shownItems().isEmpty());
}

TEST_F(YLMessageTest, ALongTextIsCutToItsLinesAndBoxedWithPadding)
{
    const QString text = u"This design draft could not be uploaded because the network connection was lost "
                         u"while the images were being sent; please check the connection and try again. "_s.repeated(4);
    YLMessage::popMessage(option(text, 0), &m_window);
    const YLMessageItem item = YLMessage::shownItems().first();
    // The text is far wider than five lines of 240, so the label is cut to 240 by 80; 8 points of
    // padding on each side make the box 256 by 96.
    EXPECT_EQ(item.itemBoxWidth, 256.f);
    EXPECT_EQ(item.itemBoxHeight, 96.f) << "five lines of 16 points and 8 points around";
    EXPECT_EQ(m_window.messageBoxView()->width(), 300);
    YLTestSupport::saveScreenshot(m_window.window(), u"YLMessage-long-text"_s);
}

TEST_F(YLMessageTest, ToastsOfTwoWindowsKeepToTheirOwnWindow)
{
    YLTestWindow wide;
    wide.initWindow();
    wide.window()->setFrame(QRect(0, 0, 800, 600));
    YLMessage::popMessage(option(u"in the narrow window"_s, 0), &m_window);
    YLMessage::popMessage(option(u"in the wide window"_s, 0), &wide);
    // The list of shown items covers both windows in the order of popping, so index 0 is the toast
    // of the narrow one.
    QWidget* narrowBox = YLMessage::shownItems()[0].itemBoxView;
    EXPECT_EQ(narrowBox->mapTo(m_window.window(), QPoint(0, 0)).y(), 8);
    EXPECT_LT(narrowBox->x() + narrowBox->width(), 300);
    // One gap, one box and one more gap: the toast in the other window adds nothing to this area's
    // height.
    EXPECT_EQ(m_window.messageBoxView()->height(), 8 + int(YLMessage::shownItems()[0].itemBoxHeight) + 8);
}

} // namespace
