/*
 * Tests a ring-shaped progress view by drawing it into an image and reading colours at chosen
 * angles around the ring. The angle and text calculations are static functions checked from a
 * table. Colours come from a fake appearance that the drawing tests install first, so the results
 * do not depend on the system's theme.
 */
#include "YLCore/UIComponent/YLProgressView.h"

#include "framework/YLCore/UIComponent/YLFakeAppearance.h"
#include "support/YLTestSupport.h"

#include <cmath>

namespace {

QImage render(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the widget's background out, so unpainted
    // pixels stay transparent.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The ring's colour at an angle measured clockwise from the top.
QColor ringAt(const QImage& image, const YLProgressView& view, double clockwiseDegrees)
{
    // Image y grows downwards, so the cosine is subtracted: 0 degrees is the top, 90 the right and
    // 180 the bottom.
    const double radians = clockwiseDegrees * M_PI / 180;
    const QPointF c = view.ringCenter();
    const double r = view.ringRadius();
    return image.pixelColor(int(std::lround(c.x() + r * std::sin(radians))),
                            int(std::lround(c.y() - r * std::cos(radians))));
}

bool sameRgb(const QColor& a, const QColor& b)
{
    // Allows a difference of up to 7 per channel for blending and rounding. Alpha is ignored, so
    // callers that care about it check it themselves.
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}

struct ProgressRow
{
    const char* name;
    double progress;
    double startAngle;
    const char* text;
    // GoogleTest finds this through the argument's type and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const ProgressRow& row, std::ostream* os) { *os << row.name; }
};

class YLProgressViewClampTest : public testing::TestWithParam<ProgressRow>
{
};

const QColor ACCENT(0, 122, 255);
const QColor LIGHT_TRACK(230, 230, 230);

} // namespace

TEST_P(YLProgressViewClampTest, LimitsTheArcButNotTheText)
{
    const ProgressRow& row = GetParam();
    EXPECT_DOUBLE_EQ(YLProgressView::arcStartAngle(row.progress), row.startAngle);
    EXPECT_EQ(YLProgressView::progressText(row.progress), QString::fromUtf8(row.text));
}

// The angle is 90 - 3.6 times the progress held to 0..100, so 25 gives 0, and 150 gives the same
// -270 as 100. The text uses the unlimited value cut towards zero, which turns 42.9 into 42 and
// -0.5 into 0, and stops at the largest int. The expected angle for 42.9 goes through float
// because the value is narrowed on the way. The names become test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Percentages, YLProgressViewClampTest,
                         testing::Values(ProgressRow{"Zero", 0, 90, "0%"}, ProgressRow{"Quarter", 25, 0, "25%"},
                                         ProgressRow{"Fraction", 42.9, 90 - 3.6 * double(42.9f), "42%"},
                                         ProgressRow{"Full", 100, -270, "100%"},
                                         ProgressRow{"AboveFull", 150, -270, "150%"},
                                         ProgressRow{"Negative", -10, 90, "-10%"},
                                         ProgressRow{"SmallNegative", -0.5, 90, "0%"},
                                         ProgressRow{"Huge", 1e12, -270, "2147483647%"}),
                         [](const testing::TestParamInfo<ProgressRow>& row) { return std::string(row.param.name); });

TEST(YLProgressViewTest, ARingOf50ByWidth6HasRadius19AroundTheMiddle)
{
    YLProgressView view;
    EXPECT_EQ(view.size(), QSize(50, 50));
    EXPECT_EQ(view.ringCenter(), QPointF(25, 25));
    // Half of 50 less the line width of 6 gives 19. The widened view below keeps that value
    // because the shorter side counts.
    EXPECT_DOUBLE_EQ(view.ringRadius(), 19);
    view.resize(80, 50);
    EXPECT_DOUBLE_EQ(view.ringRadius(), 19);
}

TEST(YLProgressViewTest, TheArcCoversTheProgressClockwiseFromTheTop)
{
    YLFakeAppearance::install(false, ACCENT);
    YLProgressView view;
    view.resize(100, 100);
    view.setLineWidth(10);
    view.updateProgrss(25);
    QImage image = render(view);
    // A quarter covers 0 to 90 degrees, so 45 lies in the middle of the arc, while 180 and 315 lie
    // on the bare track. Points near the arc's ends are avoided, where colours blend.
    EXPECT_TRUE(sameRgb(ringAt(image, view, 45), ACCENT));
    EXPECT_TRUE(sameRgb(ringAt(image, view, 315), LIGHT_TRACK));
    EXPECT_TRUE(sameRgb(ringAt(image, view, 180), LIGHT_TRACK));
    YLTestSupport::saveScreenshot(&view, QStringLiteral("YLProgressView-25"));

    view.updateProgrss(150);
    image = render(view);
    for (double angle : {20.0, 100.0, 200.0, 300.0})
        EXPECT_TRUE(sameRgb(ringAt(image, view, angle), ACCENT)) << angle;

    view.updateProgrss(-10);
    image = render(view);
    for (double angle : {20.0, 100.0, 200.0, 300.0})
        EXPECT_TRUE(sameRgb(ringAt(image, view, angle), LIGHT_TRACK)) << angle;
}

TEST(YLProgressViewTest, TheTrackFollowsTheAppearanceAtEachDraw)
{
    auto appearance = YLFakeAppearance::install(false, ACCENT);
    YLProgressView view;
    view.resize(100, 100);
    view.setLineWidth(10);
    // The track colour is fetched while drawing, so it is not valid until the first render.
    EXPECT_FALSE(view.gridColor().isValid());
    render(view);
    EXPECT_EQ(view.gridColor(), LIGHT_TRACK);

    appearance->set(true, ACCENT);
    // Nothing tells the view about the switch to dark; the next draw alone has to pick it up.
    const QImage image = render(view);
    EXPECT_EQ(view.gridColor(), QColor(26, 26, 26));
    EXPECT_TRUE(sameRgb(ringAt(image, view, 180), QColor(26, 26, 26)));
}

TEST(YLProgressViewTest, ShowsThePercentageOnlyWhenAsked)
{
    YLFakeAppearance::install(false, ACCENT);
    YLProgressView view;
    view.resize(100, 100);
    view.updateProgrss(42.9);
    auto accentPixels = [&] {
        const QImage image = render(view);
        int count = 0;
        // Counts inside a rectangle around the middle that the ring does not reach, as the count
        // of 0 without text confirms. The alpha limit leaves out the faint edge pixels of glyphs,
        // which have the accent's colour too.
        for (int y = 35; y < 65; ++y) {
            for (int x = 20; x < 80; ++x)
                count += sameRgb(image.pixelColor(x, y), ACCENT) && image.pixelColor(x, y).alpha() > 200;
        }
        return count;
    };
    EXPECT_EQ(accentPixels(), 0);
    view.setShowText(true);
    view.updateProgrss(42.9);
    // A low bound, so that the result does not hang on the exact shape of the font's digits.
    EXPECT_GT(accentPixels(), 20);
    YLTestSupport::saveScreenshot(&view, QStringLiteral("YLProgressView-text"));
}

TEST(YLProgressViewTest, TheTextFallsBackToTheDefaultFaceAtTheFontSize)
{
    const QFont fallback = YLProgressView::textFont(20, false);
    EXPECT_EQ(fallback.pixelSize(), 20);
    EXPECT_EQ(fallback.family(), QFont().family());

    // The flag says whether the preferred face is installed. QFont::family() returns the requested
    // name, so this passes on machines without that font.
    const QFont installed = YLProgressView::textFont(16, true);
    EXPECT_EQ(installed.family(), QStringLiteral("PingFang SC"));
    EXPECT_EQ(installed.weight(), QFont::DemiBold);
    EXPECT_EQ(installed.pixelSize(), 16);
}
