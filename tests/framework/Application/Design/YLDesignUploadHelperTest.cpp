/*
 * Checks how design layers are turned into upload data: which layers are parsed, what bounds and
 * type names they get, which images are planned for export and how uploaded addresses are merged
 * back. Input comes from sketch files opened through a fixture, from small documents built in
 * memory, or from records filled in by hand. The answers can depend on the host version, so tests
 * that read a document set the version before opening it. Table rows run under SCOPED_TRACE, which
 * adds the row's name to a failure. The plan and merge tests at the end need no document: they
 * work on export jobs made by small builders.
 */
#include "YLDesignParseFixture.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadGetLayerBounds.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseWalkRules.h"

#include "support/YLTestSketchDocument.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerHQSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSlice.h"

#include "framework/YLTestResources.h"
#include "support/YLTestSupport.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/YLHostVersion.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSRect.h"

namespace {

QString unitsPath()
{
    return YLTestSupport::testDataPath(QStringLiteral("design/design-units-v146.sketch"));
}
QString symbolsPath()
{
    return YLTestSupport::testDataPath(QStringLiteral("design/design-symbols-v146.sketch"));
}

// Takes a width and a height, not a right and bottom edge, so the expected values in the tables
// read as sizes.
YLModelLayerBound bound(double left, double top, double width, double height)
{
    YLModelLayerBound b;
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    return b;
}

// Uses non-fatal checks, so one run reports every side that differs. A failure points at these
// lines rather than at the caller, which is why callers in loops name their row with SCOPED_TRACE
// first.
void expectBound(const YLModelLayerBound& actual, const YLModelLayerBound& expected)
{
    EXPECT_DOUBLE_EQ(actual.left, expected.left);
    EXPECT_DOUBLE_EQ(actual.top, expected.top);
    EXPECT_DOUBLE_EQ(actual.width, expected.width);
    EXPECT_DOUBLE_EQ(actual.height, expected.height);
}

TEST(YLDesignUploadHelperTest, ClipsBoundsToTheMask)
{
    const YLModelLayerBound mask = bound(0, 0, 100, 100);
    struct Row
    {
        const char* name;
        YLModelLayerBound in;
        YLModelLayerBound out;
    };
    // Clipping moves the edges and then derives the size. In the overlapping row, left 90 and
    // right 110 become 90 and 100, giving width 10, while top -10 and bottom 20 become 0 and 20,
    // giving height 20. A layer wholly to the right collapses onto the mask's edge at 100 with
    // width 0, never a negative width, and keeps its height of 20.
    for (const Row& row : {Row{"Inside", bound(10, 10, 20, 20), bound(10, 10, 20, 20)},
                           Row{"Overlapping", bound(90, -10, 20, 30), bound(90, 0, 10, 20)},
                           Row{"RightOfTheMask", bound(150, 10, 20, 20), bound(100, 10, 0, 20)},
                           Row{"Around", bound(-10, -10, 200, 200), bound(0, 0, 100, 100)}}) {
        SCOPED_TRACE(row.name);
        expectBound(YLDesignUploadHelper::getMaskedBounds(row.in, mask), row.out);
    }
}

TEST(YLDesignUploadHelperTest, FindsTheMaskOfEachSiblingUntilTheChainBreaks)
{
    setTestHostVersion(QStringLiteral("2025.2.1"));
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    // The shared pointer returned here is a temporary, so the raw group pointer relies on the open
    // fixture to keep the layer alive.
    const auto* masked = dynamic_cast<MSLayerGroup*>(fixture.layerNamed(QStringLiteral("Masked")).get());
    ASSERT_TRUE(masked);
    const QList<std::shared_ptr<MSLayer>> siblings = masked->layers(); // Mask Oval, Masked Square, Unmasked Square
    // The checks below index siblings 0 to 2 directly, so a changed test file has to stop the test
    // here.
    ASSERT_EQ(siblings.size(), 3);

    // The position passed is one-based: 1 is the mask itself, 2 the layer at siblings[1] and 3 the
    // one at siblings[2]. The mask has no mask of its own.
    EXPECT_FALSE(YLDesignUploadHelper::getLayerMask(siblings, 1));
    EXPECT_EQ(YLDesignUploadHelper::getLayerMask(siblings, 2), siblings[0]);
    EXPECT_FALSE(YLDesignUploadHelper::getLayerMask(siblings, 3)); // it breaks the chain itself
    // From here on the steps change the open document's layers and build on each other, so their
    // order matters. With the flag cleared, the third layer joins the chain and finds the same
    // mask as the second.
    siblings[2]->setShouldBreakMaskChain(false);
    EXPECT_EQ(YLDesignUploadHelper::getLayerMask(siblings, 3), siblings[0]);
    // A break in the middle also cuts off what follows: the third layer no longer breaks the chain
    // itself, yet it loses its mask because the second one does.
    siblings[1]->setShouldBreakMaskChain(true);
    EXPECT_FALSE(YLDesignUploadHelper::getLayerMask(siblings, 2));
    EXPECT_FALSE(YLDesignUploadHelper::getLayerMask(siblings, 3));
}

TEST(YLDesignUploadHelperTest, ChoosesTheLayersToParse)
{
    // The empty-group check at the end of the loop wraps the version in QLatin1String so that the
    // text is compared; comparing two const char pointers would compare addresses.
    for (const char* version : {"101", "2025.2.1"}) {
        SCOPED_TRACE(version);
        setTestHostVersion(QString::fromLatin1(version));
        YLDesignParseFixture units(unitsPath());
        YLDesignParseFixture symbols(symbolsPath());
        ASSERT_TRUE(units.isOpen() && symbols.isOpen());
        // The marker excludes a layer when the name starts with it; the next check shows that the
        // same marker at the end of a name does not.
        EXPECT_FALSE(YLDesignUploadHelper::isNeedParse(units.layerNamed("-yalvo-skip").get()));
        EXPECT_TRUE(YLDesignUploadHelper::isNeedParse(units.layerNamed("ends -yalvo-").get()));
        EXPECT_FALSE(YLDesignUploadHelper::isNeedParse(symbols.layerNamed("Hidden").get()));
        EXPECT_TRUE(YLDesignUploadHelper::isNeedParse(units.layerNamed("Plain Slice").get()));
        EXPECT_TRUE(YLDesignUploadHelper::isNeedParse(units.layerNamed("Hotspot").get()));
        // An empty group is skipped only by hosts before canvas frames.
        EXPECT_EQ(YLDesignUploadHelper::isNeedParse(symbols.layerNamed("Empty Group").get()),
                  QLatin1String(version) != "101");
    }
}

TEST(YLDesignUploadHelperTest, NamesLayerTypes)
{
    setTestHostVersion(QStringLiteral("101"));
    YLDesignParseFixture fixture(symbolsPath());
    ASSERT_TRUE(fixture.isOpen());
    struct Row
    {
        const char* layer;
        const char* realType;
        // An unset value means that the layer has no web type at all, which is different from an
        // empty name. The symbol master and the slice layer are such cases, although both have a
        // real type.
        std::optional<QString> webType;
    };
    // Being a mask takes precedence over the shape: the oval reports "mask" under both names,
    // while the square beside it reports "ShapePath" and "rect".
    for (const Row& row :
         {Row{"Home", "Artboard", QStringLiteral("group")}, Row{"Masked", "Group", QStringLiteral("group")},
          Row{"Mask Oval", "mask", QStringLiteral("mask")}, Row{"Masked Square", "ShapePath", QStringLiteral("rect")},
          Row{"Title", "Text", QStringLiteral("text")}, Row{"Button", "SymbolMaster", std::nullopt},
          Row{"Confirm", "SymbolInstance", QStringLiteral("symbol")},
          Row{"Card Slice", "MSSliceLayer", std::nullopt}}) {
        SCOPED_TRACE(row.layer);
        const std::shared_ptr<MSLayer> layer = fixture.layerNamed(QString::fromLatin1(row.layer));
        ASSERT_TRUE(layer);
        EXPECT_EQ(YLDesignUploadHelper::getLayerRealType(layer.get()), QString::fromLatin1(row.realType));
        EXPECT_EQ(YLDesignUploadHelper::tranToWebType(layer.get()), row.webType);
    }
}

TEST(YLDesignUploadHelperTest, CopiesWithoutIdsKeepNamesStylesAndBounds)
{
    auto child = std::make_shared<YLModelLayerData>();
    // The basic part has to exist before the following lines can write through it.
    child->basic = YLModelLayerBasic{};
    child->basic->id = QStringLiteral("C");
    child->basic->name = QStringLiteral("Child");
    child->basic->libraryID = QStringLiteral("L");
    child->slice = QStringLiteral("C_slice");
    child->bounds = bound(1, 2, 3, 4);
    child->sharedStyle =
        YLModelLayerSharedStyle{QStringLiteral("S"), QStringLiteral("Style"), QStringLiteral("LayerStyle")};
    // Sets a list that is present but empty, as opposed to no list, so that the last check can
    // tell whether the copy drops it.
    child->children = QList<YLModelLayerDataPtr>();

    const QList<YLModelLayerDataPtr> copies = YLDesignUploadHelper::cloneLayerData({child});
    ASSERT_EQ(copies.size(), 1);
    // Refers to the record owned by the copies list, so the list must outlive this reference.
    const YLModelLayerData& copy = *copies.first();
    // The copy's own identifiers come back as empty strings, while the library ID, which was set
    // on the source, is unset altogether. Code that reads a copy has to expect both forms.
    EXPECT_EQ(copy.basic->id, QString());
    EXPECT_EQ(copy.basic->sourceID, QString());
    EXPECT_EQ(copy.basic->name, QStringLiteral("Child"));
    EXPECT_FALSE(copy.basic->libraryID);
    EXPECT_EQ(copy.slice, QString());
    EXPECT_FALSE(copy.URL);
    expectBound(*copy.bounds, *child->bounds);
    EXPECT_EQ(copy.sharedStyle->id, QString());
    EXPECT_EQ(copy.sharedStyle->name, QStringLiteral("Style"));
    // An empty child list is left out of the copy.
    EXPECT_FALSE(copy.children);
}

TEST(YLDesignUploadGetLayerBoundsTest, ExtentOfChildrenLeavesMasksOut)
{
    auto record = [](double left, double top, double width, double height, const char* type) {
        auto data = std::make_shared<YLModelLayerData>();
        data->basic = YLModelLayerBasic{};
        data->basic->type = QString::fromLatin1(type);
        data->bounds = bound(left, top, width, height);
        return data;
    };
    // The rect spans 10 to 20 both ways and the text spans 30 to 40 by 5 to 15, so the union runs
    // from (10, 5) to (40, 20), which is 30 by 15. Had the mask counted, the result would start at
    // (-100, -100).
    EXPECT_EQ(
        YLDesignUploadGetLayerBounds::getAbsoluteRectByChildren(
            {record(10, 10, 10, 10, "rect"), record(30, 5, 10, 10, "text"), record(-100, -100, 500, 500, "mask")}),
        QRectF(10, 5, 30, 15));
    // With no children the starting extremes come back untouched: the minimum is 9999999999 and
    // the maximum -9999999999, so the width is negative. A caller cannot take this result for a
    // rectangle of size zero.
    const QRectF empty = YLDesignUploadGetLayerBounds::getAbsoluteRectByChildren({});
    EXPECT_EQ(empty.x(), 9999999999.0);
    EXPECT_EQ(empty.width(), -9999999999.0 - 9999999999.0);
}

TEST(YLDesignUploadGetLayerBoundsTest, InfluenceGrowsByBordersShadowsAndBlurs)
{
    setTestHostVersion(QStringLiteral("101"));
    YLDesignParseFixture fixture(unitsPath());
    ASSERT_TRUE(fixture.isOpen());
    struct Row
    {
        const char* layer;
        // These are distances rather than coordinates, so a row stays valid wherever its layer
        // lies in the test file.
        double left, top, right, bottom;
    };
    // Growth on each side beyond the layer's own rectangle.
    const double c30 = std::cos(30 * M_PI / 180);
    // For the shadow, the left side would be blur 4 minus offset 10, which is below zero and
    // counts as 0, while the right side is 4 plus 10, or 14. The influence never shrinks below the
    // layer itself. The last row expects 2 divided by the cosine of 30 degrees, about 2.309;
    // std::cos takes radians, hence the conversion above.
    for (const Row& row :
         {Row{"Borders", 5, 5, 5, 5},       // centre 10 gives 5, outside 4 gives 4: the larger wins
          Row{"Shadows", 0, 4, 14, 4},      // offset (10, 0), blur 4; the inner and disabled ones count nothing
          Row{"Zoom Blur", 40, 40, 40, 40}, // zoom radius 10
          Row{"Disabled Blur", 0, 0, 0, 0}, Row{"Rotated 90", 2, 2, 2, 2}, Row{"Rotated 45", 2, 2, 2, 2},
          Row{"Rotated 30", 2 / c30, 2 / c30, 2 / c30, 2 / c30}}) {
        SCOPED_TRACE(row.layer);
        const std::shared_ptr<MSLayer> layer = fixture.layerNamed(QString::fromLatin1(row.layer));
        ASSERT_TRUE(layer);
        const QRectF own = YLDesignUploadGetLayerBounds::getAbsoluteRect(layer.get());
        const QRectF influence = YLDesignUploadGetLayerBounds::getAbsoluteInfluenceRect(layer.get());
        // Left and top are subtracted the other way round from right and bottom, so that outward
        // growth is positive on all four sides.
        EXPECT_NEAR(own.left() - influence.left(), row.left, 1e-9);
        EXPECT_NEAR(own.top() - influence.top(), row.top, 1e-9);
        EXPECT_NEAR(influence.right() - own.right(), row.right, 1e-9);
        EXPECT_NEAR(influence.bottom() - own.bottom(), row.bottom, 1e-9);
    }
}

TEST(YLDesignUploadGetLayerBoundsTest, RotatedRectangleBoundingBox)
{
    const QRectF turned = YLDesignUploadGetLayerBounds::getRotateRect(QRectF(0, 0, 100, 40), 90);
    // A quarter turn swaps 100 by 40 into 40 by 100. The sine and cosine of a converted angle are
    // not exact, so a tolerance is needed here, whereas angle 0 has to return the rectangle
    // unchanged.
    EXPECT_NEAR(turned.width(), 40, 1e-9);
    EXPECT_NEAR(turned.height(), 100, 1e-9);
    EXPECT_EQ(YLDesignUploadGetLayerBounds::getRotateRect(QRectF(1, 2, 3, 4), 0), QRectF(1, 2, 3, 4));
}

} // namespace

namespace {

TEST(YLDesignUploadHelperBoundsTest, AnExportedBlurredLayerTakesTheSizeOfItsImageAroundItsCentre)
{
    setTestHostVersion(QStringLiteral("2025.2.1"));
    YLDesignParseFixture fixture(unitsPath());
    ASSERT_TRUE(fixture.isOpen());
    const std::shared_ptr<MSLayer> layer = fixture.layerNamed(QStringLiteral("Exported Blur")); // 40 x 40 at (50, 100)
    ASSERT_TRUE(layer);
    const YLModelLayerBound artboard = bound(0, 0, 400, 400);

    // Without the flag the layer keeps its own rectangle, and the blur adds nothing.
    const YLModelLayerBound plain =
        YLDesignUploadHelper::getLayerBounds(layer, artboard, artboard, false, fixture.document());
    expectBound(plain, bound(50, 100, 40, 40));

    const YLModelLayerBound marked =
        YLDesignUploadHelper::getLayerBounds(layer, artboard, artboard, true, fixture.document());
    // Renders the layer at scale 1, so image pixels and layer units are the same, and compares
    // against the real image instead of a fixed number. The expected size thus follows the
    // renderer.
    const QSize image = YLCommonUtils::getSliceRealSizeFromImage(
        YLCommonUtils::layerExporter(layer, fixture.document(), QStringLiteral("png"), {1.0}, false, MSRect()),
        QStringLiteral("png"), 1.0);
    // QSize counts as empty when either side is zero or less, so a failed export stops the test
    // before its size is used as the expected value.
    ASSERT_FALSE(image.isEmpty());
    EXPECT_DOUBLE_EQ(marked.width, image.width());
    EXPECT_DOUBLE_EQ(marked.height, image.height());
    EXPECT_GT(marked.width, 40);
    // The larger box stays centred on the layer: 50 plus half of 40 is 70, and 100 plus 20 is 120.
    // Only the size comes from the image, so left and top move outwards by half of the growth.
    EXPECT_DOUBLE_EQ(marked.left + marked.width / 2, 70);
    EXPECT_DOUBLE_EQ(marked.top + marked.height / 2, 120);
}

} // namespace

namespace {

// An older file's artboard keeps its background colour on both sides of the frames release.
TEST(YLDesignParseWalkRulesTest, AnOlderArtboardsBackgroundColourSurvivesOnANewerHost)
{
    namespace Doc = YLTestSketchDocument;
    const QJsonArray layers{
        Doc::artboard(QStringLiteral("BG"), QRectF(0, 0, 100, 100), {}, Doc::color(1, 0, 0, 1)),
        Doc::artboard(QStringLiteral("NONE"), QRectF(200, 0, 100, 100), {}),
    };
    for (const char* host : {"100.3", "2025.1.1"}) {
        SCOPED_TRACE(host);
        // The version is set before the document is built, and the document is built anew for each
        // host, so nothing read under one version is carried over to the next.
        setTestHostVersion(QString::fromLatin1(host));
        const auto document = Doc::withLayers(layers);
        ASSERT_TRUE(document);
        const auto background = document->documentData()->layerWithID(QStringLiteral("BG"));
        const auto none = document->documentData()->layerWithID(QStringLiteral("NONE"));
        // The colour is written as red, green, blue and then alpha, so opaque red ends in ff. An
        // artboard without a background colour gives no value rather than a default colour.
        EXPECT_EQ(YLDesignParseWalkRules::artboardBackgroundColor(*background), QStringLiteral("#ff0000ff"));
        EXPECT_EQ(YLDesignParseWalkRules::artboardBackgroundColor(*none), std::nullopt);
    }
    // Puts the default version back, so that later tests do not run under the last host of the
    // loop.
    setTestHostVersion(QString::fromLatin1(YLHostVersion::kDefault));
}

// A layer turned inside a turned group: its outline goes through both turns.
TEST(YLDesignUploadGetLayerBoundsTest, ARotatedLayerInsideARotatedGroupIsBoxedAfterBothTurns)
{
    namespace Doc = YLTestSketchDocument;
    // Takes the JSON object by value, so the rotation goes into a copy and the same helper can
    // wrap both the rectangle and the group around it.
    auto turned = [](QJsonObject layer) {
        layer.insert(QStringLiteral("rotation"), 90);
        return layer;
    };
    const QJsonObject fill = Doc::style({Doc::fill(Doc::color(0, 0, 1))});
    const auto document = Doc::withLayers({Doc::artboard(
        QStringLiteral("A"), QRectF(1000, 2000, 400, 400),
        {turned(Doc::group(QStringLiteral("G"), QRectF(100, 100, 200, 100),
                           {turned(Doc::rectangle(QStringLiteral("R"), QRectF(0, 0, 100, 40), fill))}))})});
    ASSERT_TRUE(document);
    const auto layer = document->documentData()->layerWithID(QStringLiteral("R"));
    ASSERT_TRUE(layer);
    // R's centre in the group is (50, 20), so its own turn makes it span 30 to 70 by -30 to 70.
    // Relative to the group's centre (100, 50) that is -70 to -30 by -80 to 20, and the group's
    // turn maps it to -80 to 20 by 30 to 70. The group's centre lies at (1200, 2150) on the page,
    // which gives (1120, 2180). Two quarter turns restore the size to 100 by 40; a single one
    // would leave 40 by 100.
    const QRectF box = YLDesignUploadGetLayerBounds::getAbsoluteRect(layer.get());
    EXPECT_NEAR(box.x(), 1120, 1e-9);
    EXPECT_NEAR(box.y(), 2180, 1e-9);
    EXPECT_NEAR(box.width(), 100, 1e-9);
    EXPECT_NEAR(box.height(), 40, 1e-9);
}

} // namespace
using namespace Qt::StringLiterals;

// --- Export plan and merge --------------------------------------------------------------------------------

namespace {

YLModelLayerExportPtr job(bool isArtboard)
{
    // The trailing underscore is needed because export is a C++ keyword.
    auto export_ = std::make_shared<YLModelLayerExport>();
    export_->isArtboard = isArtboard;
    return export_;
}

// An artboard of this size with its own image and `layers` exported layers.
YLModelArtboardInfo artboardWith(float width, float height, int layers)
{
    YLModelArtboardInfo info;
    info.size = YLModelSize{width, height};
    info.exports = std::make_shared<YLModelLayerExportList>();
    // The artboard's own job goes in first; the plan test relies on this when it reads job 0 as
    // the artboard and the later ones as layers.
    info.exports->append(job(true));
    for (int i = 0; i < layers; ++i)
        info.exports->append(job(false));
    return info;
}

QStringList describe(const QList<YLModelLayerExportOption>& options)
{
    QStringList list;
    for (const YLModelLayerExportOption& option : options) {
        QStringList scales;
        for (const double scale : option.scales)
            scales.append(QString::number(scale));
        list.append(option.format + u'@' + scales.join(u',') +
                    (option.sliceSacle.isEmpty() ? QString() : u'[' + option.sliceSacle + u']'));
    }
    return list;
}

} // namespace

TEST(YLDesignUploadHelperPlanTest, ArtboardScalesNeedBothSidesOverTheThreshold)
{
    // A limit applies only if both sides reach it: 6000 by 6000 gives 1, but 5999 on one side
    // falls through. Below the limits the result is the 1.5 passed in by the caller, or 3 in high
    // quality. The 828 square on hdpi shows that a limit wins over high quality, giving 2 where
    // 827 by 2000 gives 3.
    const struct
    {
        const char* name;
        float width, height;
        const char* device;
        bool hq;
        double expected;
    } rows[] = {
        {"6000 square on any device", 6000, 6000, "mdpi", true, 1},
        {"6000 by 5999 falls through", 6000, 5999, "Web1x", false, 1.5},
        {"3000 square on a big screen", 3000, 3000, "ios3x", false, 1},
        {"3000 square on ios2x", 3000, 3000, "ios2x", false, 1.5},
        {"3000 square on ios2x in high quality", 3000, 3000, "ios2x", true, 3},
        {"828 square on hdpi", 828, 828, "hdpi", true, 2},
        {"827 by 2000 on hdpi in high quality", 827, 2000, "hdpi", true, 3},
        {"small on ios1x", 375, 667, "ios1x", false, 1.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLDesignUploadHelper::getArtboardExportScales(YLModelSize{row.width, row.height}, row.hq,
                                                                QString::fromLatin1(row.device), 1.5),
                  QList<double>{row.expected});
    }
}

TEST(YLDesignUploadHelperPlanTest, LayerOptionsFollowTheDeviceAndTheHDSetting)
{
    // The usual png scale is 4 divided by the slice scale, so ios2x gets 2. In HD each label is
    // divided the same way: labels 1, 1.5, 2, 3 and 4 at slice scale 2 become 0.5, 0.75, 1, 1.5
    // and 2. Web2x stops at label 2. The svg stays at scale 1 throughout.
    const struct
    {
        const char* name;
        const char* device;
        double sliceScale;
        bool hd;
        bool hmi;
        QStringList layerOptions;
    } rows[] = {
        {"ios1x", "ios1x", 1, false, false, {u"png@4"_s, u"svg@1"_s}},
        {"ios2x", "ios2x", 2, false, false, {u"png@2"_s, u"svg@1"_s}},
        {"ios1x in HD",
         "ios1x",
         1,
         true,
         false,
         {u"png@1[1]"_s, u"png@1.5[1.5]"_s, u"png@2[2]"_s, u"png@3[3]"_s, u"png@4[4]"_s, u"svg@1[svg]"_s}},
        {"ios2x in HD",
         "ios2x",
         2,
         true,
         false,
         {u"png@0.5[1]"_s, u"png@0.75[1.5]"_s, u"png@1[2]"_s, u"png@1.5[3]"_s, u"png@2[4]"_s, u"svg@1[svg]"_s}},
        {"Web2x takes 2, not 2 by the slice scale", "Web2x", 2, false, false, {u"png@2"_s, u"svg@1"_s}},
        {"Web2x in HD", "Web2x", 2, true, false, {u"png@0.5[1]"_s, u"png@0.75[1.5]"_s, u"png@1[2]"_s, u"svg@1[svg]"_s}},
        {"HMI1x without HMI support", "HMI1x", 1, false, false, {u"png@4"_s, u"svg@1"_s}},
        {"HMI1x with HMI support", "HMI1x", 1, false, true, {u"png@2"_s, u"svg@1"_s}},
        {"A zero slice scale counts as 1", "ios1x", 0, false, false, {u"png@4"_s, u"svg@1"_s}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        YLTestResources resources;
        // The setting has to be written before the plan is made, because the two HMI1x rows differ
        // in nothing else and expect different scales.
        resources.writeConfigs({{u"supportHMI"_s, row.hmi}});
        // Not const, because planning also writes the export count into the artboard that is
        // passed in.
        YLModelArtboardInfo artboard = artboardWith(375, 667, 2);
        const YLModelLayerExportList jobs = YLDesignUploadHelper::getNeedExportLayers(
            artboard, false, row.hd, QString::fromLatin1(row.device), 1, row.sliceScale);
        ASSERT_EQ(jobs.size(), 3);
        EXPECT_EQ(describe(*jobs[0]->options), QStringList{u"png@1"_s});
        EXPECT_EQ(describe(*jobs[1]->options), row.layerOptions);
        EXPECT_EQ(describe(*jobs[2]->options), row.layerOptions);
        // The count is of images, not of jobs: the artboard has one, and each of the two layers
        // has one per option. For ios1x in HD that is 1 plus 2 times 6, or 13.
        EXPECT_EQ(artboard.exportCount, 1 + 2 * row.layerOptions.size());
    }

    YLTestResources resources;
    // The resources of the loop are gone by now, so the HMI setting is written again.
    resources.writeConfigs({{u"supportHMI"_s, true}});
    YLModelArtboardInfo hmi = artboardWith(375, 667, 1);
    YLDesignUploadHelper::getNeedExportLayers(hmi, false, true, u"HMI2x"_s, 1, 2);
    // The single layer gets twelve images here, against six for ios1x in HD.
    EXPECT_EQ(hmi.exportCount, 1 + 11 + 1);
    YLModelArtboardInfo bare = artboardWith(375, 667, 0);
    YLDesignUploadHelper::getNeedExportLayers(bare, true, true, u"ios1x"_s, 1, 1);
    EXPECT_EQ(bare.exportCount, 1);
}

TEST(YLDesignUploadHelperPlanTest, MergesUploadedImagesIntoTheJobsResult)
{
    // Copies the job out of its temporary shared pointer, so the test owns the object that the
    // merge changes.
    YLModelLayerExport artboard = *job(true);
    artboard.result = QVariantMap{{u"old"_s, 1}};
    YLDesignUploadHelper::mergeLayerDataAndSlice(artboard, u"https://cdn/a.png"_s, u"png"_s, {10, 20}, std::nullopt);
    // For an artboard the earlier result is replaced, not extended: the old key is gone, the slice
    // is an empty map and the size 10 by 20 is not recorded. The extra parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(*artboard.result, (QVariantMap{{u"slice"_s, QVariantMap()}, {u"URL"_s, u"https://cdn/a.png"_s}}));

    YLModelLayerExport hd = *job(false);
    // A slice label selects the high-quality record. Repeated calls add to the same record, so
    // bitmaps collect as pairs of label and address in call order.
    YLDesignUploadHelper::mergeLayerDataAndSlice(hd, u"u1"_s, u"png"_s, {5, 5}, u"1"_s);
    YLDesignUploadHelper::mergeLayerDataAndSlice(hd, u"u2"_s, u"png"_s, {9, 9}, u"2"_s);
    YLDesignUploadHelper::mergeLayerDataAndSlice(hd, u"s"_s, u"svg"_s, {3, 4}, u"svg"_s);
    const YLModelLayerHQSlice hq = hd.result->value(u"slice"_s).value<YLModelLayerHQSlice>();
    EXPECT_EQ(*hq.bitmapURL, (QList<QPair<QString, QString>>{{u"1"_s, u"u1"_s}, {u"2"_s, u"u2"_s}}));
    EXPECT_EQ(hq.svgURL, u"s"_s);
    // One size is held for the whole record. The svg was merged last, so its 3 by 4 stands rather
    // than the 9 by 9 of the bitmap before it.
    EXPECT_EQ(hq.realSliceWidth, 3.0f);
    EXPECT_EQ(hq.realSliceHeight, 4.0f);

    // A record of the other kind is replaced; a failed image merges an empty address and no size.
    YLDesignUploadHelper::mergeLayerDataAndSlice(hd, QString(), u"png"_s, {0, 0}, std::nullopt);
    const QVariant plain = hd.result->value(u"slice"_s);
    // Has to be fatal, because QVariant's value() returns a default-constructed object when the
    // type does not match, and the checks below could then pass on the wrong record.
    ASSERT_EQ(plain.metaType(), QMetaType::fromType<YLModelLayerSlice>());
    EXPECT_EQ(plain.value<YLModelLayerSlice>().bitmapURL, QString());
    EXPECT_EQ(plain.value<YLModelLayerSlice>().svgURL, std::nullopt);
    EXPECT_EQ(plain.value<YLModelLayerSlice>().realSliceWidth, 0.0f);
    // Without a label again, the record is of the same kind and is extended: the empty bitmap
    // address stays, the svg address is added and the width goes from 0 to 7.
    YLDesignUploadHelper::mergeLayerDataAndSlice(hd, u"v"_s, u"svg"_s, {7, 8}, std::nullopt);
    const YLModelLayerSlice both = hd.result->value(u"slice"_s).value<YLModelLayerSlice>();
    EXPECT_EQ(both.bitmapURL, QString());
    EXPECT_EQ(both.svgURL, u"v"_s);
    EXPECT_EQ(both.realSliceWidth, 7.0f);
}
