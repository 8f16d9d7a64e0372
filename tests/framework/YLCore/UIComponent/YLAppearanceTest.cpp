/*
 * Drives the shared appearance object through the application palette and through an installed
 * source, and checks which of the two it reports. Both the object and the palette are global, so
 * each test sets up the palette and source it depends on before it asserts.
 */
#include "YLCore/UIComponent/YLAppearance.h"

#include "framework/YLCore/UIComponent/YLFakeAppearance.h"
#include "support/YLTestSupport.h"

TEST(YLAppearanceTest, TheDesktopPaletteTellsDarkModeAndAccentAndAChangeIsAnnounced)
{
    YLAppearance* appearance = YLAppearance::instance();
    appearance->setSource(nullptr);
    QSignalSpy changes(appearance, &YLAppearance::changed);

    QPalette dark(QColor(50, 50, 50), QColor(30, 30, 30));
    dark.setColor(QPalette::Highlight, QColor(191, 90, 242));
    QApplication::setPalette(dark);
    // A lower bound, so the test does not depend on how many times one palette change is
    // announced.
    EXPECT_GE(changes.count(), 1);
    EXPECT_TRUE(appearance->isDark());
    EXPECT_EQ(appearance->accentColor(), QColor(191, 90, 242));
    EXPECT_GT(appearance->labelColor().lightness(), 200);

    QApplication::setPalette(QPalette(QColor(236, 236, 236), QColor(246, 246, 246)));
    EXPECT_FALSE(appearance->isDark());
    EXPECT_LT(appearance->labelColor().lightness(), 50);
}

TEST(YLAppearanceTest, AnInstalledSourceReplacesTheDesktopUntilRemoved)
{
    QApplication::setPalette(QPalette(QColor(236, 236, 236), QColor(246, 246, 246)));
    auto fake = YLFakeAppearance::install(true, YLFakeAppearance::GRAPHITE);
    EXPECT_TRUE(YLAppearance::instance()->isDark());
    EXPECT_EQ(YLAppearance::instance()->accentColor(), YLFakeAppearance::GRAPHITE);
    YLAppearance::instance()->setSource(nullptr);
    EXPECT_FALSE(YLAppearance::instance()->isDark());
}
