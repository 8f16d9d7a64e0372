/*
 * Checks how YLStoryboard turns a storyboard name and a scene name into a new widget, or into an
 * error code that tells which of the two was not found. Each test registers its own factories
 * first, then asks for scenes and owns the widget it gets. The registry is static and outlives a
 * test body, so the fixture empties it after each test.
 */
#include "YLCore/YLStoryboard.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class YLStoryboardTest : public testing::Test
{
protected:
    void TearDown() override { YLStoryboard::clearForTesting(); }
};

TEST_F(YLStoryboardTest, TellsAMissingStoryboardFromAMissingScene)
{
    YLStoryboard::registerScene(u"YLLoginView"_s, u"YLLoginOnlineViewController"_s, [] { return new QWidget; });

    const auto noBoard = YLStoryboard::instantiateController(u"YLNowhereView"_s, u"YLLoginOnlineViewController"_s);
    ASSERT_FALSE(noBoard);
    EXPECT_EQ(noBoard.error().code, YLStoryboard::StoryboardMissing);

    // The board is known from the registration above and only the scene name is new, so the code
    // moves from StoryboardMissing to SceneMissing.
    const auto noScene = YLStoryboard::instantiateController(u"YLLoginView"_s, u"YLLoginPdViewController"_s);
    ASSERT_FALSE(noScene);
    EXPECT_EQ(noScene.error().code, YLStoryboard::SceneMissing);

    const auto found = YLStoryboard::instantiateController(u"YLLoginView"_s, u"YLLoginOnlineViewController"_s);
    ASSERT_TRUE(found);
    delete *found;
}

TEST_F(YLStoryboardTest, EveryInstantiationIsANewControllerFromTheLatestFactory)
{
    YLStoryboard::registerScene(u"Board"_s, u"Scene"_s, [] { return new QWidget; });
    // Same board and scene as above: the later factory replaces the earlier one, which the object
    // name makes visible.
    YLStoryboard::registerScene(u"Board"_s, u"Scene"_s, [] {
        auto* widget = new QWidget;
        widget->setObjectName(u"second"_s);
        return widget;
    });
    // Both widgets are alive at the same time, so different addresses do prove two objects.
    std::unique_ptr<QWidget> first(*YLStoryboard::instantiateController(u"Board"_s, u"Scene"_s));
    std::unique_ptr<QWidget> second(*YLStoryboard::instantiateController(u"Board"_s, u"Scene"_s));
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->objectName(), u"second"_s);
}

TEST_F(YLStoryboardTest, AFactoryThatBuildsNothingIsAMissingScene)
{
    // The scene is registered, yet a factory's null result comes back as an error and not as a
    // successful null pointer.
    YLStoryboard::registerScene(u"Board"_s, u"Scene"_s, [] { return nullptr; });
    const auto result = YLStoryboard::instantiateController(u"Board"_s, u"Scene"_s);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, YLStoryboard::SceneMissing);
}

} // namespace
