/*
 * Renders a colour view into an image and samples pixels to check its gradients, fill, border and
 * rounded corners. Gradient points are fractions of the view's size, so (0, 1) is the bottom left
 * corner whatever the dimensions. The gradients run from red to blue, and the expected colour at a
 * given fraction of the way comes from linear mixing. Comparisons allow a tolerance, while alpha
 * tells an unpainted pixel from a painted one.
 */
#include "YLCore/UIComponent/YLColorView.h"

#include "support/YLTestSupport.h"

namespace {

// The view drawn on a transparent image, so "clear" can be told from a colour.
QImage render(QWidget& view)
{
    // A new QImage holds undefined pixels, so it has to be cleared before drawing. Passing
    // DrawChildren alone leaves out the widget's own background, which would otherwise hide the
    // transparent areas.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Colours match within a small tolerance per channel (gradients are dithered and interpolated).
testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 12)
{
    // Alpha is compared as well, so a transparent pixel does not match an opaque colour with the
    // same red, green and blue.
    const bool close = std::abs(actual.red() - expected.red()) <= tolerance &&
                       std::abs(actual.green() - expected.green()) <= tolerance &&
                       std::abs(actual.blue() - expected.blue()) <= tolerance &&
                       std::abs(actual.alpha() - expected.alpha()) <= tolerance;
    if (close)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << actual.name(QColor::HexArgb).toStdString() << ", expected "
                                       << expected.name(QColor::HexArgb).toStdString();
}

// The type is a plain unsigned number, which lets a test pass a value that names no gradient.
YLColorViewGradient twoStops(unsigned type, QPointF from, QPointF to)
{
    YLColorViewGradient gradient;
    gradient.gradientType = type;
    gradient.from = from;
    gradient.to = to;
    gradient.stops = {{0.0, Qt::red}, {1.0, Qt::blue}};
    return gradient;
}

// The colour at fraction t between the two stops, rounded down: t = 0.5 gives (127, 0, 127).
QColor mix(double t)
{
    return QColor(int(255 * (1 - t)), 0, int(255 * t));
}

} // namespace

TEST(YLColorViewTest, ALinearGradientFromTopToBottomRunsDownTheView)
{
    YLColorView view;
    view.resize(100, 100);
    view.setGradient(twoStops(YLColorViewGradient::Linear, {0, 0}, {0, 1}));
    const QImage image = render(view);
    EXPECT_TRUE(near(image.pixelColor(50, 0), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(50, 50), mix(0.5)));
    EXPECT_TRUE(near(image.pixelColor(50, 99), Qt::blue));
    // Constant across each row.
    EXPECT_TRUE(near(image.pixelColor(0, 25), image.pixelColor(99, 25), 2));
    YLTestSupport::saveScreenshot(&view, QStringLiteral("YLColorView-linear"));
}

TEST(YLColorViewTest, AGradientHidesTheFillColour)
{
    YLColorView view;
    view.resize(60, 40);
    view.setFillColor(Qt::green);
    view.setGradient(twoStops(YLColorViewGradient::Linear, {0, 0.5}, {1, 0.5}));
    const QImage image = render(view);
    EXPECT_TRUE(near(image.pixelColor(0, 20), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(59, 20), Qt::blue));
    // Neither red nor blue contains green, so a green part in the row would mean the fill shows
    // through.
    for (int x = 0; x < 60; x += 5)
        EXPECT_LT(image.pixelColor(x, 20).green(), 10) << x;
}

TEST(YLColorViewTest, AnUnknownGradientTypeDrawsNothingNotEvenTheFill)
{
    YLColorView view;
    view.resize(40, 40);
    view.setFillColor(Qt::green);
    view.setGradient(twoStops(7, {0, 0}, {1, 1}));
    // Zero alpha proves that the green fill was skipped too: having a gradient set rules out the
    // fill even when its type cannot be drawn.
    EXPECT_EQ(render(view).pixelColor(20, 20).alpha(), 0);
}

TEST(YLColorViewTest, WithoutFillOrGradientOnlyTheBorderShows)
{
    YLColorView view;
    view.resize(40, 40);
    view.setBorderWidth(2);
    view.setBorderColor(Qt::black);
    const QImage image = render(view);
    EXPECT_TRUE(near(image.pixelColor(0, 20), Qt::black));
    EXPECT_TRUE(near(image.pixelColor(39, 20), Qt::black));
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0);
    // Column 3 is just past the 2 px border, which therefore lies inside the view's bounds and
    // does not spread inwards.
    EXPECT_EQ(image.pixelColor(3, 20).alpha(), 0);
}

TEST(YLColorViewTest, ACornerRadiusBeyondHalfTheHeightClipsToAPill)
{
    YLColorView view;
    view.resize(100, 30);
    // The radius of 40 exceeds half the height, 15, so the curves from top and bottom meet and no
    // straight side remains.
    view.setCornerRadius(40);
    view.setGradient(twoStops(YLColorViewGradient::Linear, {0, 0}, {1, 0}));
    const QImage image = render(view);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(99, 29).alpha(), 0);
    EXPECT_EQ(image.pixelColor(1, 15).alpha(), 255);
    EXPECT_EQ(image.pixelColor(50, 0).alpha(), 255);
    EXPECT_EQ(image.pixelColor(15, 15).alpha(), 255);
    // With circular ends of radius 15, the centre of this pixel would be about 14.8 from (15, 15)
    // and just inside. The check asks for ends that curve away further than that.
    EXPECT_LT(image.pixelColor(4, 4).alpha(), 128);
    YLTestSupport::saveScreenshot(&view, QStringLiteral("YLColorView-pill"));
}

TEST(YLColorViewTest, ARadialGradientGrowsFromItsStartPointOutToItsEndPoint)
{
    YLColorView view;
    view.resize(100, 100);
    view.setGradient(twoStops(YLColorViewGradient::Radial, {0.5, 0.5}, {1, 1}));
    const QImage image = render(view);
    EXPECT_TRUE(near(image.pixelColor(50, 50), Qt::red));
    // The radius is 50, the horizontal distance between the two points, not the diagonal of about
    // 71; x 75 is therefore halfway.
    EXPECT_TRUE(near(image.pixelColor(75, 50), mix(0.5), 16));
    EXPECT_TRUE(near(image.pixelColor(50, 25), mix(0.5), 16));
    EXPECT_TRUE(near(image.pixelColor(99, 50), Qt::blue, 16));
    // This corner is about 67 px from the centre, beyond the radius, and keeps the last stop's
    // colour.
    EXPECT_TRUE(near(image.pixelColor(2, 2), Qt::blue));
    YLTestSupport::saveScreenshot(&view, QStringLiteral("YLColorView-radial"));
}

TEST(YLColorViewTest, ARadialGradientIsAnEllipseFollowingTheViewsProportions)
{
    YLColorView view;
    view.resize(200, 100);
    view.setGradient(twoStops(YLColorViewGradient::Radial, {0.5, 0.5}, {1, 1}));
    const QImage image = render(view);
    // Halfway to the edge is halfway through the stops on both axes.
    EXPECT_TRUE(near(image.pixelColor(150, 50), mix(0.5), 16));
    // The radii are 100 across and 50 down, so 50 px right of the centre and 25 px above it both
    // give 0.5.
    EXPECT_TRUE(near(image.pixelColor(100, 25), mix(0.5), 16));
}

TEST(YLColorViewTest, AConicGradientStartsAtTheRightAndTurnsCounterClockwiseWhateverItsPoints)
{
    YLColorView view;
    view.resize(100, 100);
    view.setGradient(twoStops(YLColorViewGradient::Conic, {0, 0}, {0, 1}));
    const QImage image = render(view);
    // A quarter turn counter-clockwise is the top, three quarters the bottom.
    EXPECT_TRUE(near(image.pixelColor(50, 10), mix(0.25), 16));
    EXPECT_TRUE(near(image.pixelColor(10, 50), mix(0.5), 16));
    EXPECT_TRUE(near(image.pixelColor(50, 90), mix(0.75), 16));
    // Row 48 is slightly above the horizontal axis, where the turn has just begun. Slightly below
    // it the turn is nearly complete and the colour would be close to blue.
    EXPECT_TRUE(near(image.pixelColor(90, 48), mix(0.02), 16));
    YLTestSupport::saveScreenshot(&view, QStringLiteral("YLColorView-conic"));
}

TEST(YLColorViewTest, ASolidFillWithARoundedBorder)
{
    YLColorView view;
    view.resize(48, 48);
    view.setFillColor(QColor(52, 199, 89));
    view.setBorderWidth(1);
    view.setBorderColor(QColor(0, 0, 0, 40));
    view.setCornerRadius(4);
    const QImage image = render(view);
    EXPECT_TRUE(near(image.pixelColor(24, 24), QColor(52, 199, 89)));
    YLTestSupport::saveScreenshot(&view, QStringLiteral("YLColorView-solid"));
}
