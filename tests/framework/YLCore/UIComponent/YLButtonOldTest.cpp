/*
 * Checks how a button builds its label, icon, fill and border from plain fields, and how it hands
 * actions to registered callbacks. Title, icon and style are set first and setupUI then turns them
 * into child views, so a later change to a field is followed by another setupUI call. The
 * callbacks form a separate list, keyed by an integer type and tied to a target object.
 */
#include "YLCore/UIComponent/YLButtonOld.h"

#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"

TEST(YLButtonOldTest, TheTitleGivesWayToTheIconOnlyWhenThereIsOne)
{
    // Kept alive for the whole test because the icon name is looked up among the images it
    // registers.
    YLAssetsViewController assets;
    YLButtonOld button;
    button.resize(200, 32);
    button.style = button.defaultStyle();
    button.title = QStringLiteral("Publish the whole library to the team now, please");
    button.icon = QStringLiteral("yl_icon_add_16");
    button.setupUI();
    ASSERT_TRUE(button.textView() && button.imageView());
    // The title is too long for the button, so it gets what remains of the 200 px: 156, with 44
    // going to the 14 px icon and the space around it.
    EXPECT_EQ(button.textView()->width(), 156);
    EXPECT_EQ(button.imageView()->width(), 14);
    YLTestSupport::saveScreenshot(&button, QStringLiteral("YLButtonOld-icon-title"));

    button.icon.clear();
    button.setupUI();
    // The view accessors are read again after the rebuild, since the icon view no longer exists.
    EXPECT_EQ(button.imageView(), nullptr);
    EXPECT_GT(button.textView()->width(), 180);
}

TEST(YLButtonOldTest, DispatchesByTypeAndDropsRecordsWhoseTargetHasGone)
{
    YLButtonOld button;
    QStringList performed;
    QObject first;
    auto* released = new QObject;
    QObject third;
    button.addButtonAction(1, &first, [&](const QVariant& param) { performed << "first " + param.toString(); });
    button.addButtonAction(2, released, [&](const QVariant&) { performed << "second"; });
    button.addButtonAction(1, &third, [&](const QVariant& param) { performed << "third " + param.toString(); });

    button.handleButtonAction(1, QStringLiteral("go"));
    // Both type 1 callbacks run in the order they were added, and each receives the parameter.
    EXPECT_EQ(performed, QStringList({"first go", "third go"}));
    EXPECT_EQ(button.buttonActions().size(), 3);

    // The type 2 record now has no living target. Dispatching to it must not run the callback, and
    // the list shrinks from 3 records to 2.
    delete released;
    button.handleButtonAction(2, {});
    EXPECT_EQ(performed.size(), 2);
    EXPECT_EQ(button.buttonActions().size(), 2);
}

TEST(YLButtonOldTest, AnEmptyStyleHasNoFontColoursBorderOrShadow)
{
    const YLButtonOldStyle style = YLButtonOld::getStyle();
    EXPECT_FALSE(style.font || style.fontColor || style.border || style.backgroundColor || style.shadow);
}

TEST(YLButtonOldTest, DrawsItsFillAndBorderFromTheStyleInForce)
{
    YLButtonOld button;
    button.resize(120, 32);
    button.title = QStringLiteral("Upload");
    button.style = button.defaultStyle();
    button.style.backgroundColor = QColor(200, 40, 40);
    button.style.border = YLButtonOldBorderStyle{2, 0, QColor(20, 20, 220)};
    button.setupUI();
    const QImage look = button.grab().toImage();
    YLTestSupport::saveScreenshot(&button, QStringLiteral("YLButtonOld-bordered"));
    // Pixel (0, 16) is on the left edge at mid-height, within the 2 px border; (6, 6) is past the
    // border and shows the fill.
    EXPECT_EQ(look.pixelColor(0, 16), QColor(20, 20, 220));
    EXPECT_EQ(look.pixelColor(6, 6), QColor(200, 40, 40));
    ASSERT_TRUE(button.textView());
    EXPECT_EQ(button.textView()->textColor(), QColor(Qt::white));

    // A style without a fill paints none.
    button.style = YLButtonOld::getStyle();
    button.setupUI();
    EXPECT_NE(button.grab().toImage().pixelColor(6, 6), QColor(200, 40, 40));
}
