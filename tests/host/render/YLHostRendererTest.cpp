/*
 * Builds small documents from JSON, exports their first layer as a PNG and probes single pixels,
 * so the drawing rules for shapes, borders, masks, opacity, blending, shadows and text are tested
 * through the whole export path. The JSON helpers take a layer by value and return a changed copy,
 * which lets one layer serve several renders. Other tests check which installed family answers for
 * a font name, and how an interruption object affects the renders made while it is in scope.
 */
#include "render/YLHostRenderer.h"

#include "model/MSDocument.h"
#include "model/MSPage.h"
#include "render/MSExporter.h"
#include "render/MSSelfContainedHighLevelExporter.h"
#include "render/YLHostFontMapper.h"

#include "support/YLTestSketchDocument.h"

#include <QFontInfo>

using namespace YLTestSketchDocument;
using namespace Qt::Literals::StringLiterals;

namespace {

const QJsonObject kRed = color(1, 0, 0);
const QJsonObject kBlue = color(0, 0, 1);
const QJsonObject kWhite = color(1, 1, 1);

// The first layer of a one-layer document, exported as PNG at a scale.
QImage render(const QJsonObject& layer, double scale = 1)
{
    static std::unique_ptr<MSDocument> document; // kept alive while the image is checked
    // Each call replaces the document of the call before, so only the latest one stays alive. The
    // images returned earlier hold their own decoded pixels and remain valid.
    document = withLayers({layer});
    EXPECT_TRUE(document);
    const MSLayerPtr root = document->pages().first()->layers().first();
    MSSelfContainedHighLevelExporter exporter;
    // One format is passed in, so the first request is the one for this scale.
    const MSExportRequest request =
        exporter
            .exportRequestsForLayer(root, std::nullopt,
                                    {MSExportFormat::formatWithScale(scale, QString(), QStringLiteral("png"))})
            .first();
    return QImage::fromData(MSExporter(request).data()).convertToFormat(QImage::Format_ARGB32);
}

QJsonObject with(QJsonObject object, const char* key, const QJsonValue& value)
{
    // Inserting replaces a value already stored under the key, so this both adds and overrides
    // properties.
    object.insert(QLatin1String(key), value);
    return object;
}

QJsonObject withStyle(QJsonObject layer, const char* key, const QJsonValue& value)
{
    // toObject() returns a copy, so the changed style has to be put back into the layer below or
    // the change would be lost.
    QJsonObject layerStyle = layer["style"].toObject();
    layerStyle.insert(QLatin1String(key), value);
    layer.insert("style", layerStyle);
    return layer;
}

// A linear gradient from the middle of the left edge to the middle of the right edge, with the
// points given as fractions of the layer's size. The fill type must change along with it, as
// fill() alone describes a plain colour.
QJsonObject gradientFill(const QJsonObject& from, const QJsonObject& to)
{
    QJsonObject result = fill(from);
    result.insert("fillType", 1);
    result.insert(
        "gradient",
        QJsonObject{{"_class", "gradient"},
                    {"gradientType", 0},
                    {"from", "{0, 0.5}"},
                    {"to", "{1, 0.5}"},
                    {"stops", QJsonArray{QJsonObject{{"_class", "gradientStop"}, {"position", 0}, {"color", from}},
                                         QJsonObject{{"_class", "gradientStop"}, {"position", 1}, {"color", to}}}}});
    return result;
}

TEST(YLHostRendererTest, RotationTurnsTheShapeAboutItsCentre)
{
    const QImage image = render(with(rectangle("r", QRectF(0, 0, 100, 40), style({fill(kRed)})), "rotation", 90));
    // Turned by 90 degrees about its centre (50, 20), the 100 by 40 shape covers x from 30 to 70
    // and y from -30 to 70, hence an image of 40 by 100.
    ASSERT_EQ(image.size(), QSize(40, 100));
    EXPECT_EQ(image.pixelColor(20, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 95), QColor(Qt::red));
}

TEST(YLHostRendererTest, FlipMirrorsTheFill)
{
    const QJsonObject plain = rectangle("r", QRectF(0, 0, 100, 20), style({gradientFill(kRed, kBlue)}));
    const QImage upright = render(plain);
    const QImage flipped = render(with(plain, "isFlippedHorizontal", true));
    // The centre of pixel 2 lies at 2.5 of 100, so the starting colour still has 97.5% of its
    // strength, about 249 of 255. Pixel 97 is its mirror image.
    EXPECT_GT(upright.pixelColor(2, 10).red(), 240);
    EXPECT_GT(flipped.pixelColor(2, 10).blue(), 240);
    EXPECT_GT(flipped.pixelColor(97, 10).red(), 240);
}

TEST(YLHostRendererTest, BorderPositionsPaintInsideOutsideOrAcrossTheOutline)
{
    struct Row
    {
        int position;
        QSize size;
        QPoint border;  // a pixel of the border
        QPoint filling; // a pixel of the fill next to it
    };
    // The border is 10 wide. Position 1 lies inside and keeps the size at 100; position 2 lies
    // outside and adds 10 on each side, giving 120; position 0 straddles the outline and adds 5 on
    // each side, giving 110. In each case the border fills x from 0 to 10 of the image and the
    // fill follows.
    for (const Row& row : {Row{1, QSize(100, 100), QPoint(5, 50), QPoint(15, 50)},
                           Row{2, QSize(120, 120), QPoint(5, 50), QPoint(15, 50)},
                           Row{0, QSize(110, 110), QPoint(2, 50), QPoint(12, 50)}}) {
        SCOPED_TRACE(row.position);
        const QImage image =
            render(rectangle("r", QRectF(0, 0, 100, 100), style({fill(kRed)}, {border(kBlue, 10, row.position)})));
        ASSERT_EQ(image.size(), row.size);
        EXPECT_EQ(image.pixelColor(row.border), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(row.filling), QColor(Qt::red));
    }
}

TEST(YLHostRendererTest, DashedBorderLeavesGaps)
{
    // An inside border leaves the image at the layer's size, so x in the image is the distance
    // along the top edge. Without a fill, a gap shows as full transparency.
    QJsonObject layer = rectangle("r", QRectF(0, 0, 100, 100), style({}, {border(kBlue, 2, 1)}));
    layer = withStyle(layer, "borderOptions",
                      QJsonObject{{"_class", "borderOptions"},
                                  {"dashPattern", QJsonArray{10, 10}},
                                  {"lineCapStyle", 0},
                                  {"lineJoinStyle", 0}});
    const QImage image = render(layer);
    // Along the top edge: dash from 0 to 10, gap from 10 to 20.
    EXPECT_EQ(image.pixelColor(5, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(15, 0).alpha(), 0);
}

TEST(YLHostRendererTest, OutlineMaskCutsTheLayersAboveItUntilTheChainBreaks)
{
    const QImage image = render(
        group("g", QRectF(0, 0, 100, 100),
              {with(rectangle("mask", QRectF(0, 0, 50, 50), style({fill(kWhite)})), "hasClippingMask", true),
               rectangle("masked", QRectF(0, 0, 100, 100), style({fill(kRed)})),
               with(rectangle("free", QRectF(60, 60, 40, 40), style({fill(kBlue)})), "shouldBreakMaskChain", true)}));
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::red));
    // This point lies in the red layer but outside the 50 by 50 mask, and short of the blue layer
    // that starts at 60, so nothing may be painted here.
    EXPECT_EQ(image.pixelColor(55, 55).alpha(), 0);
    // Also outside the mask, yet drawn, because this layer breaks the chain.
    EXPECT_EQ(image.pixelColor(75, 75), QColor(Qt::blue));
}

TEST(YLHostRendererTest, AlphaMaskLendsItsAlphaAndIsNotDrawn)
{
    QJsonObject mask =
        with(rectangle("mask", QRectF(0, 0, 50, 100), style({fill(color(0, 1, 0, 0.5))})), "hasClippingMask", true);
    // Selects masking by alpha; the outline mask test above leaves this key as the helper sets it.
    mask.insert("clippingMaskMode", 1);
    const QImage image = render(
        group("g", QRectF(0, 0, 100, 100), {mask, rectangle("masked", QRectF(0, 0, 100, 100), style({fill(kRed)}))}));
    const QColor inside = image.pixelColor(25, 50);
    EXPECT_EQ(inside.red(), 255);
    // The mask is green, so any green here would mean that it had been drawn itself. Its opacity
    // of 0.5 should show only in the alpha, about 128 of 255.
    EXPECT_EQ(inside.green(), 0);
    EXPECT_NEAR(inside.alpha(), 128, 2);
    EXPECT_EQ(image.pixelColor(75, 50).alpha(), 0);
}

TEST(YLHostRendererTest, GroupOpacityAppliesToTheGroupAsAWhole)
{
    QJsonObject layer = group("g", QRectF(0, 0, 100, 100),
                              {rectangle("a", QRectF(0, 0, 60, 100), style({fill(kRed)})),
                               rectangle("b", QRectF(40, 0, 60, 100), style({fill(kRed)}))});
    layer = withStyle(layer, "contextSettings",
                      QJsonObject{{"_class", "graphicsContextSettings"}, {"blendMode", 0}, {"opacity", 0.5}});
    const QImage image = render(layer);
    // Where the two overlap the group is as transparent as elsewhere.
    EXPECT_NEAR(image.pixelColor(20, 50).alpha(), 128, 2);
    // The layers overlap from x = 40 to 60. Were the opacity applied to each one separately, the
    // alpha here would be 1 - 0.5 * 0.5 = 0.75, about 191, instead of 128.
    EXPECT_NEAR(image.pixelColor(50, 50).alpha(), 128, 2);
}

TEST(YLHostRendererTest, MultiplyBlendsWithWhatLiesBelow)
{
    QJsonObject top = rectangle("cyan", QRectF(50, 0, 50, 100), style({fill(color(0, 1, 1))}));
    // Blend mode 2 multiplies channel by channel: yellow (1, 1, 0) times cyan (0, 1, 1) gives
    // green (0, 1, 0).
    top = withStyle(top, "contextSettings",
                    QJsonObject{{"_class", "graphicsContextSettings"}, {"blendMode", 2}, {"opacity", 1}});
    const QImage image =
        render(artboard("board", QRectF(0, 0, 100, 100),
                        {rectangle("yellow", QRectF(0, 0, 100, 100), style({fill(color(1, 1, 0))})), top}, kWhite));
    EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(75, 50), QColor(Qt::green));
}

TEST(YLHostRendererTest, DrawsTheSameAtEveryExportScale)
{
    const QJsonObject layer =
        rectangle("r", QRectF(0, 0, 40, 40), style({fill(kRed)}, {}, {shadow(color(0, 0, 0, 0.5), 4, 4, 6)}));
    const QImage one = render(layer, 1);
    const QImage two = render(layer, 2);
    ASSERT_EQ(two.size(), one.size() * 2);
    // The shadow at a point is the same, however many pixels cover it.
    for (const QPoint point : {QPoint(45, 45), QPoint(20, 47), QPoint(47, 20)}) {
        // Packs both coordinates into one number for the failure message: (20, 47) shows as 2047.
        SCOPED_TRACE(point.x() * 100 + point.y());
        // A point doubles its coordinates at scale 2, so (45, 45) is compared with (90, 90). The
        // tolerance leaves room for the blur being sampled on a finer grid.
        EXPECT_NEAR(one.pixelColor(point).alpha(), two.pixelColor(point * 2).alpha(), 12);
    }
}

TEST(YLHostRendererTest, TextFillsPaintTheGlyphsAndBordersOutlineThem)
{
    // Counting pixels of a colour keeps the test independent of the exact glyph shapes and
    // positions.
    auto countColour = [](const QImage& image, auto test) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += test(image.pixelColor(x, y)) ? 1 : 0;
        }
        return count;
    };
    // The narrow limits leave out the blended pixels at glyph edges, so only clearly coloured ones
    // count.
    auto reddish = [](const QColor& c) { return c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    auto dark = [](const QColor& c) { return c.alpha() > 200 && c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    const QRectF frame(0, 0, 120, 40);
    const QImage plain =
        render(artboard("b", frame, {text("t", QRectF(0, 0, 120, 40), QStringLiteral("HHHH"), 30, style({}))}, kWhite));
    const QImage filled = render(artboard(
        "b", frame, {text("t", QRectF(0, 0, 120, 40), QStringLiteral("HHHH"), 30, style({fill(kRed)}))}, kWhite));
    const QImage outlined = render(artboard(
        "b", frame, {text("t", QRectF(0, 0, 120, 40), QStringLiteral("HHHH"), 30, style({}, {border(kRed, 3, 0)}))},
        kWhite));
    EXPECT_GT(countColour(plain, dark), 100);
    EXPECT_EQ(countColour(plain, reddish), 0);
    // The fill takes the place of the text's own dark colour; painting it over dark glyphs could
    // leave dark pixels behind.
    EXPECT_EQ(countColour(filled, dark), 0);
    EXPECT_GT(countColour(filled, reddish), 100);
    EXPECT_GT(countColour(outlined, reddish), 100);
}

TEST(YLHostFontMapperTest, DocumentFontsMapToTheShippedFamilies)
{
    struct Row
    {
        const char* postScriptName;
        const char* family;
        bool bold;
    };
    // The rows cover sans, serif, monospaced and Chinese fonts, and last a name without a
    // counterpart, which falls back to Liberation Sans.
    for (const Row& row :
         {Row{"Helvetica-Bold", "Liberation Sans", true}, Row{"ArialMT", "Liberation Sans", false},
          Row{"TimesNewRomanPSMT", "Liberation Serif", false}, Row{"Menlo-Regular", "Liberation Mono", false},
          Row{"PingFangSC-Semibold", "Noto Sans CJK SC", true}, Row{"NotoSans-Bold", "Noto Sans", true},
          Row{"SomeDesignerFont-Regular", "Liberation Sans", false}}) {
        SCOPED_TRACE(row.postScriptName);
        const QFont font = YLHostFontMapper::fontForPostScriptName(QString::fromLatin1(row.postScriptName), 14);
        // The installed family itself answers, not a substitute fontconfig picked.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(row.family));
        // Semibold counts as bold here, as the PingFangSC-Semibold row expects, so the comparison
        // starts at DemiBold rather than Bold.
        EXPECT_EQ(font.weight() >= QFont::DemiBold, row.bold);
    }
}

} // namespace

TEST(YLHostRendererTest, AnInterruptionStopsTheRenderAtTheNextLayerAndSeesEachLayerRead)
{
    const QJsonObject board = artboard("board", QRectF(0, 0, 30, 10),
                                       {rectangle("first", QRectF(0, 0, 10, 10), style({fill(kRed)})),
                                        rectangle("second", QRectF(10, 0, 10, 10), style({fill(kBlue)})),
                                        rectangle("third", QRectF(20, 0, 10, 10), style({fill(kBlue)}))});
    struct Row
    {
        const char* name;
        int stopAfter; // layers read before the stop is asked for; -1: never
        QStringList read;
        bool secondDrawn;
    };
    const QList<Row> rows{
        {"NeverStopped", -1, {u"board"_s, u"first"_s, u"second"_s, u"third"_s}, true},
        {"StoppedAfterTheFirstRectangle", 2, {u"board"_s, u"first"_s}, false},
        {"StoppedBeforeAnything", 0, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList read;
        // The render call is not handed this object; it takes effect through current() for as long
        // as it is in scope. Both callbacks hold references to the row and the list, which are
        // declared earlier and so outlive it.
        const YLHostRenderer::Interruption interruption(
            [&] { return row.stopAfter >= 0 && read.size() >= row.stopAfter; },
            [&](const MSLayer& layer) { read.append(layer.name()); });
        const QImage image = render(board);
        // The stop is asked for before a layer is read, and the artboard counts as a layer. With
        // stopAfter at 2, the board and the first rectangle are read, then the question before the
        // second one is answered with yes.
        EXPECT_EQ(read, row.read);
        // The second rectangle spans x from 10 to 20, so this probes its middle.
        EXPECT_EQ(image.pixelColor(15, 5) == QColor(Qt::blue), row.secondDrawn);
    }
    // Out of scope, nothing asks any more.
    EXPECT_EQ(YLHostRenderer::Interruption::current(), nullptr);
}

TEST(YLHostRendererTest, TheInnermostInterruptionCountsAndTheOuterOneComesBack)
{
    const YLHostRenderer::Interruption outer([] { return false; });
    {
        // Hides the outer one until the block ends, when its destruction makes the outer one
        // current again. Scopes end in reverse order, which keeps this nesting intact.
        const YLHostRenderer::Interruption inner([] { return true; });
        EXPECT_EQ(YLHostRenderer::Interruption::current(), &inner);
        EXPECT_TRUE(YLHostRenderer::Interruption::current()->stopRequested());
    }
    EXPECT_EQ(YLHostRenderer::Interruption::current(), &outer);
    // The inner request to stop ended with its object and did not carry over to the outer one.
    EXPECT_FALSE(outer.stopRequested());
}
