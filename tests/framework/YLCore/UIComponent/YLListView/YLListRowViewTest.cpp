/*
 * Checks how a list row turns mouse events into reports to its list, and how the default row
 * content is laid out. A mouse-up is reported at once and then held as a possible single click: a
 * second one within the interval makes a double click, otherwise the click follows when the
 * interval ends. The recording list keeps the reports in order, so the tests compare whole
 * sequences. The interval is a shared setting, and the timing tests set it before they create the
 * row.
 */
#include "YLCore/UIComponent/YLListView/YLListRowView.h"

#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLUIKitTimings.h"
#include "YLCore/UIComponent/YLViewGeometry.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

namespace {

// A list stand-in that records the row's reports in order.
class RecordingList final : public QObject, public YLListRowViewDelegate
{
public:
    QStringList calls;
    // Positions of the single clicks, kept to show that the delayed report carries the data of the
    // original event.
    QList<QPointF> clickPositions;

    void listRowMouseDown(const YLMouseEvent&, const YLListNodePtr&, YLListRowView*) override { calls << "down"; }
    void listRowMouseUp(const YLMouseEvent&, const YLListNodePtr&, YLListRowView*) override { calls << "up"; }
    void listRowRightMouseDown(const YLMouseEvent&, const YLListNodePtr&, YLListRowView*) override
    {
        calls << "rightDown";
    }
    void listRowRightMouseUp(const YLMouseEvent&, const YLListNodePtr&, YLListRowView*) override { calls << "rightUp"; }
    void listRowMouseEntered(const YLMouseEvent&, const YLListNodePtr&, YLListRowView*) override { calls << "entered"; }
    void listRowMouseExited(const YLMouseEvent&, const YLListNodePtr&, YLListRowView*) override { calls << "exited"; }
    void listRowClickAction(const YLMouseEvent& event, const YLListNodePtr&, YLListRowView*) override
    {
        calls << "click";
        clickPositions << event.position;
    }
    void listRowDblClickAction(const YLMouseEvent&, const YLListNodePtr&, YLListRowView*) override
    {
        calls << "double";
    }
    void customRowView(const YLListNodePtr&, YLListRowView*) override { calls << "build"; }
};

// Mouse-ups separated either by a short gap well inside the click interval, or by waiting for the
// pending single click to be reported (AFTER).
constexpr int AFTER = -1;

struct TimingRow
{
    const char* name;
    int intervalMs;
    // One entry fewer than there are mouse-ups: {0, 0} stands for three of them. AFTER in place of
    // a number waits until no click is pending.
    QList<int> gapsMs; // before each mouse-up but the first
    QStringList expected;
    friend void PrintTo(const TimingRow& row, std::ostream* os) { *os << row.name; }
};

class YLListRowViewTimingTest : public testing::TestWithParam<TimingRow>
{
};

YLListNodePtr makeNode(const QString& label)
{
    auto node = std::make_shared<YLListNode>(label);
    // The same ID serves for all nodes here, since each test uses a single row on its own.
    node->nodeID = QStringLiteral("n");
    return node;
}

} // namespace

TEST_P(YLListRowViewTimingTest, TellsSingleFromDoubleClicks)
{
    const TimingRow& row = GetParam();
    YLUIKitTimings::current().clickIntervalMs = row.intervalMs;
    RecordingList list;
    YLListRowView view(QRectF(0, 0, 200, 40), makeNode(QStringLiteral("Row")));
    view.setDelegate(&list);

    // Releases are sent without presses, because the mouse-up alone drives the click detection;
    // that also keeps "down" out of the expected lists.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(10, 10));
    for (int gap : row.gapsMs) {
        if (gap == AFTER)
            YL_TRY_VERIFY(!view.isAwaitingSecondClick());
        else
            QTest::qWait(gap);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(10, 10));
    }
    // Waits out a click that is still pending after the last mouse-up, so that its report is in
    // the list before the comparison.
    YL_TRY_VERIFY(!view.isAwaitingSecondClick());
    EXPECT_EQ(list.calls, row.expected);
}

// The interval is 2000 ms where mouse-ups must count as quick, so a slow machine does not split a
// pair, and 30 ms where the test has to wait it out. A double click uses up both of its mouse-ups:
// the third one in "ThreeQuick" starts afresh and ends as a single click.
INSTANTIATE_TEST_SUITE_P(
    MouseUps, YLListRowViewTimingTest,
    testing::Values(TimingRow{"TwoWithinTheInterval", 2000, {100}, {"up", "up", "double"}},
                    TimingRow{"TwoApart", 30, {AFTER}, {"up", "click", "up", "click"}},
                    TimingRow{"ThreeQuick", 2000, {0, 0}, {"up", "up", "double", "up", "click"}},
                    TimingRow{"QuickPairThenLate", 2000, {0, AFTER}, {"up", "up", "double", "up", "click"}}),
    [](const testing::TestParamInfo<TimingRow>& row) { return std::string(row.param.name); });

TEST(YLListRowViewTest, ASingleClickIsReportedTheIntervalAfterItsMouseUpWithThatEvent)
{
    YLUIKitTimings::current().clickIntervalMs = 200;
    RecordingList list;
    YLListRowView view(QRectF(0, 0, 200, 40), makeNode(QStringLiteral("Row")));
    view.setDelegate(&list);
    QElapsedTimer clock;
    // Started before the mouse-up, so the time measured cannot be shorter than the interval
    // itself.
    clock.start();
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(17, 11));
    EXPECT_TRUE(view.isAwaitingSecondClick());
    YL_TRY_COMPARE(list.calls.count(QStringLiteral("click")), 1);
    EXPECT_GE(clock.elapsed(), 200);
    // value(0) returns a default point if the list is empty, so a missing click fails the
    // comparison and does not index out of range.
    EXPECT_EQ(list.clickPositions.value(0), QPointF(17, 11));
}

TEST(YLListRowViewTest, ForwardsButtonsAndHoverAndKeepsTheNodesViewPointingBack)
{
    RecordingList list;
    const YLListNodePtr node = makeNode(QStringLiteral("Row"));
    YLListRowView view(QRectF(0, 0, 200, 40), node);
    view.setDelegate(&list);
    // The row registers itself with its node on construction, before it is rendered.
    EXPECT_EQ(node->view, &view);

    // A press without a release, so no click becomes pending and the expected list holds no "up"
    // or "click".
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(10, 10));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&view, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    // Building the content is left to the delegate. The single "build" at the end of the list
    // shows that neither construction nor setDelegate triggers it.
    view.renderView();
    EXPECT_EQ(list.calls, QStringList({"down", "rightDown", "rightUp", "entered", "exited", "build"}));
}

TEST(YLListRowViewTest, TheDefaultLookCentresIconsAndLabelInTheRow)
{
    YLAssetsViewController assets; // fills the image registry
    auto node = makeNode(QStringLiteral("Primary colours"));
    node->prefixIcon = QStringLiteral("yl_icon_folder");
    node->suffixIcon = QStringLiteral("yl_icon_more");
    YLListRowView row(QRectF(0, 0, 300, 40), node);
    YLListRowView::defaultRowUI(&row, node);

    // The parts are found by object name, so renaming them in the default look breaks these
    // lookups.
    const auto* prefix = row.findChild<YLKitImageView*>(QStringLiteral("prefixIcon"));
    const auto* suffix = row.findChild<YLKitImageView*>(QStringLiteral("suffixIcon"));
    const auto* label = row.findChild<YLKitLabel*>(QStringLiteral("label"));
    ASSERT_TRUE(prefix && suffix && label);
    EXPECT_EQ(prefix->geometry(), QRect(5, 10, 20, 20));
    EXPECT_FALSE(prefix->image().isNull());
    EXPECT_EQ(suffix->geometry(), QRect(265, 10, 20, 20));
    // The label starts 10 px after the prefix icon, 5 + 20 + 10 = 35, and runs up to the suffix
    // icon at 265, which leaves 230. Vertically, (40 - 16) / 2 = 12 centres it, and (40 - 20) / 2
    // = 10 does the same for the icons.
    EXPECT_EQ(label->geometry(), QRect(35, 12, 230, 16));
    EXPECT_EQ(YLViewGeometry::frameOf(label), QRectF(35, 12, 230, 16));
    EXPECT_EQ(label->font().pixelSize(), 14);
    EXPECT_EQ(label->text(), QStringLiteral("Primary colours"));
    YLTestSupport::saveScreenshot(&row, QStringLiteral("YLListRowView-default-icons"));
}

TEST(YLListRowViewTest, AnEmptyIconNameShowsNoIconAndTheLabelStartsAt5)
{
    auto node = makeNode(QStringLiteral("Plain"));
    node->prefixIcon = QStringLiteral("");
    YLListRowView row(QRectF(0, 0, 200, 30), node);
    YLListRowView::defaultRowUI(&row, node);
    EXPECT_EQ(row.findChild<QWidget*>(QStringLiteral("prefixIcon")), nullptr);
    EXPECT_EQ(row.findChild<QWidget*>(QStringLiteral("suffixIcon")), nullptr);
    // Without icons the label keeps 5 px on either side, 200 - 10 = 190, and (30 - 16) / 2 = 7
    // centres it.
    EXPECT_EQ(row.findChild<YLKitLabel*>(QStringLiteral("label"))->geometry(), QRect(5, 7, 190, 16));
    // A null row must be tolerated. No expectation follows, as returning normally is the whole
    // check.
    YLListRowView::defaultRowUI(nullptr, node);
}
