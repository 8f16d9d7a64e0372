/*
 * Checks which appearance a button takes from the desktop's mode and accent colour, and that its
 * palette follows the accent. A fake source is installed before the button is created, so the
 * constructor already sees the scripted values. Changing the fake later notifies the views, and
 * the button restyles within that call. The source is set on a shared instance, so each test
 * installs the one it depends on.
 */
#include "YLCore/UIComponent/YLButton.h"

#include "framework/YLCore/UIComponent/YLFakeAppearance.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"

namespace {

// One combination of mode and accent with the appearance it must give. The name labels the case in
// failure messages and in the generated test name, so it must be unique and made of letters,
// digits or underscores.
struct AppearanceRow
{
    const char* name;
    bool dark;
    QColor accent;
    YLButton::Appearance expected;
    friend void PrintTo(const AppearanceRow& row, std::ostream* os) { *os << row.name; }
};

class YLButtonAppearanceTest : public testing::TestWithParam<AppearanceRow>
{
};

} // namespace

// Dark is expected for a single combination: dark mode with an accent of exactly (140, 140, 140)
// at full opacity. The other rows, light mode included, expect Light.
TEST_P(YLButtonAppearanceTest, TakesTheLightAppearanceOnlyInDarkModeWithAColouredAccent)
{
    const AppearanceRow& row = GetParam();
    YLFakeAppearance::install(row.dark, row.accent);
    YLButton button(QStringLiteral("Upload"));
    EXPECT_EQ(button.appliedAppearance(), row.expected);
    // The static rule is checked with the same inputs, so a mismatch shows whether the rule or its
    // application to the button is wrong.
    EXPECT_EQ(YLButton::appearanceFor(row.dark, row.accent), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndAccents, YLButtonAppearanceTest,
    testing::Values(AppearanceRow{"DarkBlue", true, YLFakeAppearance::BLUE, YLButton::Appearance::Light},
                    AppearanceRow{"DarkGraphite", true, YLFakeAppearance::GRAPHITE, YLButton::Appearance::Dark},
                    // Grey that is not the graphite value, or graphite with some transparency, is not graphite.
                    AppearanceRow{"DarkNearGraphite", true, QColor(141, 140, 140), YLButton::Appearance::Light},
                    AppearanceRow{"DarkTranslucentGraphite", true, QColor(140, 140, 140, 254),
                                  YLButton::Appearance::Light},
                    AppearanceRow{"LightBlue", false, YLFakeAppearance::BLUE, YLButton::Appearance::Light},
                    AppearanceRow{"LightGraphite", false, YLFakeAppearance::GRAPHITE, YLButton::Appearance::Light}),
    [](const testing::TestParamInfo<AppearanceRow>& row) { return std::string(row.param.name); });

TEST(YLButtonTest, SwitchingTheDesktopAppearanceAppliesTheRuleAgain)
{
    auto appearance = YLFakeAppearance::install(false, YLFakeAppearance::GRAPHITE);
    YLButton button(QStringLiteral("Upload"));
    ASSERT_EQ(button.appliedAppearance(), YLButton::Appearance::Light);

    appearance->set(true, YLFakeAppearance::GRAPHITE);
    // No event loop runs between the change and this check, so the button has to restyle
    // synchronously.
    EXPECT_EQ(button.appliedAppearance(), YLButton::Appearance::Dark);
    appearance->set(true, YLFakeAppearance::BLUE);
    EXPECT_EQ(button.appliedAppearance(), YLButton::Appearance::Light);
}

TEST(YLButtonTest, DrawsItsBezelInTheAccentColour)
{
    YLFakeAppearance::install(false, QColor(255, 45, 85));
    YLButton button(QStringLiteral("Upload"));
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(255, 45, 85));
    button.resize(120, 32);
    YLTestSupport::saveScreenshot(&button, QStringLiteral("YLButton-light-pink-accent"));
}

TEST(YLButtonTest, ScreenshotsInDarkMode)
{
    auto appearance = YLFakeAppearance::install(true, YLFakeAppearance::BLUE);
    QWidget backdrop;
    backdrop.resize(140, 44);
    backdrop.setAutoFillBackground(true);
    // The two colours are the button and window roles; the auto-filled backdrop paints the window
    // one, giving the screenshot a dark surround.
    backdrop.setPalette(QPalette(QColor(40, 40, 40), QColor(40, 40, 40)));
    // Owned by the backdrop, which deletes it at the end of the test.
    auto* button = new YLButton(QStringLiteral("Upload"), &backdrop);
    button->setGeometry(10, 6, 120, 32);
    YLTestSupport::saveScreenshot(&backdrop, QStringLiteral("YLButton-dark-blue-accent"));
    appearance->set(true, YLFakeAppearance::GRAPHITE);
    YLTestSupport::saveScreenshot(&backdrop, QStringLiteral("YLButton-dark-graphite-accent"));
    EXPECT_EQ(button->appliedAppearance(), YLButton::Appearance::Dark);
    EXPECT_EQ(button->palette().color(QPalette::Button), YLFakeAppearance::GRAPHITE);
    // A lightness below 128 is the darker half of the scale, so the palette's base colours changed
    // too, not just the accent.
    EXPECT_LT(button->palette().color(QPalette::Window).lightness(), 128);
}
