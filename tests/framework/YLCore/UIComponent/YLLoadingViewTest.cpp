/*
 * Tests a loading spinner in two parts: a layer that turns a progress from 0 to 1 into the two
 * ends of an arc, and a view that creates the layer when drawn and moves the progress on by timer
 * ticks. The angles and the tick step are checked as plain functions, the rest on rendered or
 * shown widgets.
 */
#include "YLCore/UIComponent/YLLoadingView.h"

#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLLoadingLayer.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

class BlueAccent final : public YLAppearanceSource
{
public:
    bool isDark() const override { return false; }
    QColor accentColor() const override { return Qt::blue; }
};

TEST(YLLoadingLayerTest, HeadAndTailRunFromNinetyDownToMinusSixHundredThirtyWithoutJumps)
{
    struct Row
    {
        double progress;
        double start;
        double end;
    };
    // Both ends fall by 720 degrees in a cycle, at different speeds. The start drops 360 by 0.3,
    // then slows to 3600/7 degrees per unit; the end keeps that slow pace until 0.7, then drops
    // its last 360. At 0 and 1 they coincide, and 90 and -630 are the same direction, so the cycle
    // repeats without a jump.
    const Row rows[] = {
        {0.0, 90.0, 90.0},
        {0.3, -270.0, 90.0 - 3600.0 / 7.0 * 0.3},
        {0.5, -2610.0 / 7.0, -1170.0 / 7.0},
        {0.7, -270.0 - 3600.0 / 7.0 * 0.4, -270.0},
        {1.0, -630.0, -630.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        EXPECT_NEAR(YLLoadingLayer::startAngle(row.progress), row.start, 1e-9);
        EXPECT_NEAR(YLLoadingLayer::endAngle(row.progress), row.end, 1e-9);
    }
    for (double joint : {0.3, 0.7}) {
        // At the faster 1200 degrees per unit, a step of 1e-9 moves an end by about 1.2e-6, well
        // within the tolerance of 1e-5.
        EXPECT_NEAR(YLLoadingLayer::startAngle(joint), YLLoadingLayer::startAngle(joint + 1e-9), 1e-5);
        EXPECT_NEAR(YLLoadingLayer::endAngle(joint), YLLoadingLayer::endAngle(joint + 1e-9), 1e-5);
    }
}

TEST(YLLoadingLayerTest, TheArcRunsCounterClockwiseFromTheStartToTheEnd)
{
    YLLoadingLayer layer;
    layer.resize(40, 40);
    layer.setLineWidth(4);
    YLAppearance::instance()->setSource(std::make_shared<BlueAccent>()); // the arc takes the accent colour
    layer.setProgress(0.5); // from about -12.9 degrees round through the top to about 192.9
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    layer.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const auto inked = [&](int x, int y) { return qAlpha(image.pixel(x, y)) > 128; };
    EXPECT_TRUE(inked(20, 2)) << "top";
    EXPECT_TRUE(inked(2, 20)) << "left";
    EXPECT_TRUE(inked(37, 20)) << "right";
    EXPECT_FALSE(inked(20, 37)) << "bottom";
    EXPECT_EQ(QColor(image.pixel(20, 2)).blue(), 255);
    // The source is shared by the whole process, so the blue accent must not stay behind for later
    // tests.
    YLAppearance::instance()->setSource(nullptr);
}

TEST(YLLoadingViewTest, TwoHundredTicksMakeOneCycle)
{
    double progress = 0;
    for (int tick = 0; tick < 200; ++tick)
        progress = YLLoadingView::nextProgress(progress);
    // Adding 0.005 two hundred times may end just below 1 or wrap to just above 0 through
    // rounding, so the distance to the nearer end is measured.
    EXPECT_LT(std::min(progress, 1.0 - progress), 1e-9);
    EXPECT_NEAR(YLLoadingView::nextProgress(0.998), 0.003, 1e-12);
}

TEST(YLLoadingViewTest, TheArcIsCentredAndEveryDrawLeavesOneArcAndOneTimer)
{
    QWidget page;
    page.resize(300, 200);
    auto* view = new YLLoadingView(QRect(0, 0, 300, 200), &page);
    EXPECT_EQ(view->duration(), 2.0);
    EXPECT_EQ(view->lineWidth(), 4.0);
    EXPECT_EQ(view->loadingSize(), 40.0);
    EXPECT_EQ(view->loadingLayer(), nullptr) << "nothing until it is drawn";
    page.show();
    ASSERT_TRUE(view->loadingLayer());
    EXPECT_EQ(view->loadingLayer()->geometry(), QRect(130, 80, 40, 40));
    // A second draw must replace or reuse what the first one made; otherwise arcs and timers would
    // pile up with each repaint.
    view->drawRect(view->rect());
    EXPECT_EQ(view->findChildren<YLLoadingLayer*>().size(), 1);
    EXPECT_EQ(view->findChildren<QTimer*>().size(), 1);
    EXPECT_TRUE(view->timer()->isActive());
    const double before = view->loadingLayer()->progress();
    YL_TRY_VERIFY(view->loadingLayer()->progress() > before);
    YLTestSupport::saveScreenshot(&page, u"YLLoadingView"_s);
}

} // namespace
