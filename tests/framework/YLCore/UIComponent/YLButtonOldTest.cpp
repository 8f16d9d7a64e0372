#include "YLCore/UIComponent/YLButtonOld.h"

#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"

TEST(YLButtonOldTest, TheTitleGivesWayToTheIconOnlyWhenThereIsOne)
{
    YLAssetsViewController assets;
    YLButtonOld button;
    button.resize(200, 32);
    button.style = button.defaultStyle();
    button.title = QStringLiteral("Publish the whole library to the team now, please");
    button.icon = QStringLiteral("yl_icon_add_16");
    button.setupUI();
    ASSERT_TRUE(button.textView() && button.imageView());
    EXPECT_EQ(button.textView()->width(), 156);
    EXPECT_EQ(button.imageView()->width(), 14);
    YLTestSupport::saveScreenshot(&button, QStringLiteral("YLButtonOld-icon-title"));

    button.icon.clear();
    button.setupUI();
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
    EXPECT_EQ(performed, QStringList({"first go", "third go"}));
    EXPECT_EQ(button.buttonActions().size(), 3);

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
