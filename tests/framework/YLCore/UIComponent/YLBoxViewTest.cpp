/*
 * Sends synthetic mouse events to a box view and checks which delegate handlers run and in what
 * order, and that presses and releases do not reach the parent. Recorder supplies delegates whose
 * handlers append a name to one list, so a test can compare whole sequences. A delegate names an
 * owner object, and the box stops calling its handlers once that owner is destroyed.
 */
#include "YLCore/UIComponent/YLBoxView.h"

#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"

#include <QMouseEvent>

namespace {

// Records the mouse presses that reach it, to show what the box lets through.
class RecordingParent final : public QWidget
{
public:
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// The handlers capture this, so a recorder must outlive the box that calls them; the tests declare
// it before the box for that reason.
struct Recorder
{
    QObject owner;
    QStringList calls;

    YLBoxViewDelegate all()
    {
        YLBoxViewDelegate delegate = clicksOnly();
        auto record = [this](const QString& name) {
            // The name is captured by value because the parameter is gone by the time the handler
            // runs.
            return [this, name](const YLMouseEvent&, YLBoxView*) { calls << name; };
        };
        delegate.handleMouseDown = record(QStringLiteral("down"));
        delegate.handleMouseUp = record(QStringLiteral("up"));
        delegate.handleRightMouseDown = record(QStringLiteral("rightDown"));
        delegate.handleRightMouseUp = record(QStringLiteral("rightUp"));
        delegate.handleMouseMove = record(QStringLiteral("move"));
        delegate.handleDblClick = record(QStringLiteral("dblClick"));
        return delegate;
    }
    YLBoxViewDelegate clicksOnly()
    {
        YLBoxViewDelegate delegate;
        delegate.owner = &owner;
        delegate.handleClick = [this](const YLMouseEvent&, YLBoxView*) { calls << QStringLiteral("click"); };
        return delegate;
    }
};

} // namespace

TEST(YLBoxViewTest, SwallowsMouseEventsEvenWithoutADelegate)
{
    RecordingParent parent;
    // Owned by the parent. Qt passes a mouse event that a child ignores on to its parent, so zero
    // counts there mean the box accepted it.
    auto* box = new YLBoxView(&parent);
    box->setGeometry(0, 0, 50, 20);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(parent.presses, 0);
    EXPECT_EQ(parent.releases, 0);
}

TEST(YLBoxViewTest, ForwardsEachButtonEventAndMakesEveryLeftReleaseAClick)
{
    Recorder recorder;
    YLBoxView box;
    box.resize(50, 20);
    box.setDelegate(recorder.all());

    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(10, 10));
    // Click comes after up, and the right button produces no click.
    EXPECT_EQ(recorder.calls, QStringList({"down", "up", "click", "rightDown", "rightUp"}));

    // A double click is two clicks; the box never reports a double click itself.
    recorder.calls.clear();
    YLKitTestSupport::doubleClick(&box, QPoint(10, 10));
    EXPECT_EQ(recorder.calls.count(QStringLiteral("click")), 2);
    // The handler is set by all(), so its silence comes from the box and not from an empty slot.
    EXPECT_FALSE(recorder.calls.contains(QStringLiteral("dblClick")));
}

TEST(YLBoxViewTest, AClickOnlyDelegateGetsAClickAfterADragThatStartedInside)
{
    Recorder recorder;
    YLBoxView box;
    box.resize(50, 20);
    box.setDelegate(recorder.clicksOnly());
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(5, 5));
    // Built by hand to describe a drag: a move has no button of its own, but the left one is held.
    QMouseEvent drag(QEvent::MouseMove, QPointF(200, 90), box.mapToGlobal(QPointF(200, 90)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drag);
    // The point (200, 90) lies outside the 50 by 20 box, and the release still counts as a click.
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(200, 90));
    EXPECT_EQ(recorder.calls, QStringList({"click"}));
}

TEST(YLBoxViewTest, SendsNothingOnceItsDelegateHasGone)
{
    YLBoxView box;
    box.resize(50, 20);
    int clicks = 0;
    {
        // Destroyed at the end of this block while the box lives on; the counter sits outside so
        // it can still be read.
        QObject owner;
        YLBoxViewDelegate delegate;
        delegate.owner = &owner;
        delegate.handleClick = [&clicks](const YLMouseEvent&, YLBoxView*) { ++clicks; };
        box.setDelegate(delegate);
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 10));
    }
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 10));
    // The one click came from inside the block; the later one added nothing.
    EXPECT_EQ(clicks, 1);
}
