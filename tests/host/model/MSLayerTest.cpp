#include "model/MSLayer.h"

#include "model/MSArtboardGroup.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSStyleFill.h"
#include "model/YLHostVersion.h"

#include "support/YLTestSketchDocument.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using namespace Qt::StringLiterals;
namespace Doc = YLTestSketchDocument;

namespace {

void expectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

QJsonObject rotated(QJsonObject layer, double degrees)
{
    layer.insert(u"rotation"_s, degrees);
    return layer;
}

class MSLayerTest : public testing::Test
{
protected:
    void TearDown() override { YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault)); }
};

TEST_F(MSLayerTest, ARotatedLayerInsideARotatedGroupIsCarriedThroughBothTurns)
{
    YLHostVersion::setCurrent(u"100.3"_s);
    const QJsonObject fill = Doc::style({Doc::fill(Doc::color(1, 0, 0))});
    // The group turns by 90 degrees about its centre; inside it the rectangle turns by 90 about its own.
    const QJsonArray layers{
        Doc::artboard(u"A"_s, QRectF(1000, 2000, 400, 400),
                      {rotated(Doc::group(u"G"_s, QRectF(100, 100, 200, 100),
                                          {rotated(Doc::rectangle(u"R"_s, QRectF(0, 0, 100, 40), fill), 90),
                                           Doc::rectangle(u"S"_s, QRectF(10, 10, 20, 10), fill)}),
                               90)})};
    const auto document = Doc::withLayers(layers);
    ASSERT_TRUE(document);
    const auto rectangle = document->documentData()->layerWithID(u"R"_s);
    const auto straight = document->documentData()->layerWithID(u"S"_s);
    ASSERT_TRUE(rectangle && straight);

    // The rectangle's centre (50, 20) lies (-50, -30) from the group's centre (100, 50); the group's turn
    // takes it to (-30, 50), so to (170, 200) in the artboard, which starts at (1000, 2000).
    // Two quarter turns leave the outline upright, 100 by 40; its frame alone, turned once, is 40 by 100.
    expectNear(rectangle->pathForAbsoluteRect().boundingRect(), QRectF(1120, 2180, 100, 40));
    expectNear(rectangle->absoluteRect(), QRectF(1150, 2150, 40, 100));
    EXPECT_DOUBLE_EQ(rectangle->absoluteRotation(), 180);
    // An upright child of the turned group: centre (20, 15) is (-80, -35) from the group's centre, so
    // (-35, 80) after the turn: (1165, 2230) on the page.
    expectNear(straight->absoluteRect(), QRectF(1160, 2220, 10, 20));
    expectNear(straight->pathForAbsoluteRect().boundingRect(), straight->absoluteRect());

    // Without any turn, both are the frame moved by the ancestors' origins.
    const auto group = document->documentData()->layerWithID(u"G"_s);
    expectNear(group->absoluteRect(), QRectF(1100, 2100, 200, 100));
    expectNear(group->pathForAbsoluteRect().boundingRect(), QRectF(1150, 2050, 100, 200));
}

TEST_F(MSLayerTest, AnOlderArtboardKeepsItsBackgroundAsTheFillOfAFrameOnANewerHost)
{
    const QJsonArray layers{
        Doc::artboard(u"BG"_s, QRectF(0, 0, 100, 100), {}, Doc::color(0.2, 0.4, 0.6, 0.5)),
        Doc::artboard(u"NONE"_s, QRectF(200, 0, 100, 100), {}),
    };
    struct Row
    {
        const char* host;
        int backgroundFills;
    };
    for (const Row& row : {Row{"2025.1.1", 1}, Row{"2025.2.1", 1}, Row{"2025.0.9", 0}, Row{"100.3", 0}}) {
        SCOPED_TRACE(row.host);
        YLHostVersion::setCurrent(QString::fromLatin1(row.host));
        const auto document = Doc::withLayers(layers);
        ASSERT_TRUE(document);
        const auto withBackground = document->documentData()->layerWithID(u"BG"_s);
        const QList<MSStyleFill> fills = withBackground->style().fills();
        ASSERT_EQ(fills.size(), row.backgroundFills);
        if (row.backgroundFills) {
            EXPECT_EQ(fills[0].fillType(), 0);
            EXPECT_TRUE(fills[0].isEnabled());
            const YLHostJsonView color = fills[0].json()["color"];
            EXPECT_EQ(color["red"].toDouble(), 0.2);
            EXPECT_EQ(color["blue"].toDouble(), 0.6);
            EXPECT_EQ(color["alpha"].toDouble(), 0.5);
            // Asked again, the same presentation; the file itself is left as it was.
            EXPECT_EQ(withBackground->style().fills().size(), 1);
            EXPECT_EQ(withBackground->json()["style"]["fills"].size(), 0);
        } else {
            auto* artboard = dynamic_cast<MSArtboardGroup*>(withBackground.get());
            ASSERT_TRUE(artboard);
            EXPECT_TRUE(artboard->hasBackgroundColor());
        }
        EXPECT_TRUE(document->documentData()->layerWithID(u"NONE"_s)->style().fills().isEmpty());
    }
}

} // namespace
