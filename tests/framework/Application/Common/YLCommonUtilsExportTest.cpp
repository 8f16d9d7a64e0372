/*
 * Checks the size, tiling, slice-marking, line-height and artboard-frame helpers of YLCommonUtils
 * against fixed expected values. Image sizes and tiles run as parameterised tables, where a row
 * carries its input, its expected result and the name that becomes the test's suffix. The other
 * tests build a small document in memory, or read one from a fixture file, then look layers up by
 * name and pass them to the helper. Tests share no state, since document and image data are
 * created afresh for each use.
 */
#include "Application/Common/YLCommonUtils.h"

#include "model/MSDocument.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSTextLayer.h"

#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"

#include <QBuffer>

using namespace YLTestSketchDocument;

namespace {

// Encodes a solid image entirely in memory, so the size tests need no image files and the expected
// size is known from the arguments.
QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return buffer.data();
}

// Searches the pages in order, at any depth, and returns the first match, or null when there is
// none. Most callers dereference the result unchecked, so a name used in a test must exist in its
// document and should be unique there.
MSLayerPtr layerNamed(const MSDocument& document, const QString& name)
{
    for (const std::shared_ptr<MSPage>& page : document.pages()) {
        for (const MSLayerPtr& layer : page->allDescendants()) {
            if (layer->name() == name)
                return layer;
        }
    }
    return nullptr;
}

struct SizeRow
{
    const char* name;
    QByteArray data;
    const char* format;
    QSize expected;
    // GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
    // messages instead of dumping the image bytes.
    friend void PrintTo(const SizeRow& row, std::ostream* os) { *os << row.name; }
};

class YLCommonUtilsImageSizeTest : public testing::TestWithParam<SizeRow>
{
};

TEST_P(YLCommonUtilsImageSizeTest, ReadsThePixelSize)
{
    EXPECT_EQ(YLCommonUtils::getImageSize(GetParam().data, QString::fromLatin1(GetParam().format)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Images, YLCommonUtilsImageSizeTest,
    testing::Values(SizeRow{"Png", pngOfSize(201, 100), "png", QSize(201, 100)},
                    SizeRow{"PngOf23Bytes", pngOfSize(201, 100).left(23), "png", QSize(0, 0)},
                    SizeRow{"SvgInPixels", R"(<svg width="120px" height="80px" viewBox="0 0 120 80"></svg>)", "svg",
                            QSize(120, 80)},
                    SizeRow{"SvgFraction", R"(<svg width="33.9" height="12.5"></svg>)", "svg", QSize(33, 12)},
                    // The first width anywhere counts, even inside another attribute's name.
                    SizeRow{"SvgStrokeWidthFirst", R"(<?xml stroke-width="2"?><svg width="120" height="80"/>)", "svg",
                            QSize(2, 80)},
                    SizeRow{"SvgCapitals", R"(<svg WIDTH="120" height="80"/>)", "svg", QSize(0, 80)},
                    SizeRow{"SvgWithoutSize", R"(<svg viewBox="0 0 1 1"/>)", "svg", QSize(0, 0)},
                    SizeRow{"OtherFormat", pngOfSize(10, 10), "jpg", QSize(0, 0)}),
    [](const testing::TestParamInfo<SizeRow>& info) { return std::string(info.param.name); });

// 201 / 2 = 100.5 becomes 101, and 100 / 0.75 = 133.3 becomes 133. A scale of 0 gives an empty
// size rather than a division by zero.
TEST(YLCommonUtilsExportTest, RealSizeDividesByTheScaleRoundingHalvesUp)
{
    EXPECT_EQ(YLCommonUtils::getSliceRealSizeFromImage(pngOfSize(201, 100), QStringLiteral("png"), 2), QSize(101, 50));
    EXPECT_EQ(YLCommonUtils::getSliceRealSizeFromImage(pngOfSize(100, 75), QStringLiteral("png"), 0.75),
              QSize(133, 100));
    EXPECT_EQ(YLCommonUtils::getSliceRealSizeFromImage(pngOfSize(100, 75), QStringLiteral("png"), 0), QSize(0, 0));
}

struct TileRow
{
    const char* name;
    MSRect frame;
    QList<QRectF> tiles;
    friend void PrintTo(const TileRow& row, std::ostream* os) { *os << row.name; }
};

class YLCommonUtilsTileTest : public testing::TestWithParam<TileRow>
{
};

// Lists are compared element by element, so the order matters too: a column is listed from top to
// bottom before the next one to its right starts.
TEST_P(YLCommonUtilsTileTest, CutsColumnsThenRowsOfAtMost3000)
{
    QList<QRectF> tiles;
    for (const MSRect& tile : YLCommonUtils::sliceHugeLayerWithFrame(GetParam().frame))
        tiles.append(tile.rect());
    EXPECT_EQ(tiles, GetParam().tiles);
}

// In the first row the origin 10.7, 20.2 is cut to 10, 20; the width splits into 3000 + 3000 + 500
// and the height into 3000 + 3000 + 1000, giving nine tiles. The size is cut to whole numbers
// before the limit is checked, so 3000.9 counts as 3000 and stays in one piece, while 3001 leaves
// a second column 1 wide.
INSTANTIATE_TEST_SUITE_P(
    Frames, YLCommonUtilsTileTest,
    testing::Values(
        TileRow{"NineTiles",
                MSRect(10.7, 20.2, 6500, 7000),
                {QRectF(10, 20, 3000, 3000), QRectF(10, 3020, 3000, 3000), QRectF(10, 6020, 3000, 1000),
                 QRectF(3010, 20, 3000, 3000), QRectF(3010, 3020, 3000, 3000), QRectF(3010, 6020, 3000, 1000),
                 QRectF(6010, 20, 500, 3000), QRectF(6010, 3020, 500, 3000), QRectF(6010, 6020, 500, 1000)}},
        // No larger than a tile: the frame itself, fractions kept.
        TileRow{"ExactlyOneTile", MSRect(0.5, 0.25, 3000, 3000), {QRectF(0.5, 0.25, 3000, 3000)}},
        TileRow{"TruncatedWidthFits", MSRect(0, 0, 3000.9, 100), {QRectF(0, 0, 3000.9, 100)}},
        TileRow{"OneMoreColumn", MSRect(0, 0, 3001, 100), {QRectF(0, 0, 3000, 100), QRectF(3000, 0, 1, 100)}},
        TileRow{"SevenThousandByFourThousand",
                MSRect(100, 200, 7000, 4000),
                {QRectF(100, 200, 3000, 3000), QRectF(100, 3200, 3000, 1000), QRectF(3100, 200, 3000, 3000),
                 QRectF(3100, 3200, 3000, 1000), QRectF(6100, 200, 1000, 3000), QRectF(6100, 3200, 1000, 1000)}}),
    [](const testing::TestParamInfo<TileRow>& info) { return std::string(info.param.name); });

TEST(YLCommonUtilsExportTest, MarksSlicesInsideTheGroupButNotTheLayerItself)
{
    const std::unique_ptr<MSDocument> document = withLayers({
        group("outer", QRectF(0, 0, 100, 100),
              {slice("direct", QRectF(0, 0, 10, 10)),
               group("inner", QRectF(0, 0, 50, 50), {slice("deep", QRectF(0, 0, 10, 10))})}),
        slice("loose", QRectF(0, 0, 10, 10)),
    });
    ASSERT_TRUE(document);
    // Passing the group reaches both its direct slice and the one in the nested group. Passing a
    // slice itself changes nothing, so "loose" keeps 0 below.
    YLCommonUtils::setSliceExportOptions(layerNamed(*document, QStringLiteral("outer")));
    YLCommonUtils::setSliceExportOptions(layerNamed(*document, QStringLiteral("loose")));
    EXPECT_EQ(layerNamed(*document, QStringLiteral("direct"))->exportOptions().layerOptions(), 2);
    EXPECT_EQ(layerNamed(*document, QStringLiteral("deep"))->exportOptions().layerOptions(), 2);
    EXPECT_EQ(layerNamed(*document, QStringLiteral("loose"))->exportOptions().layerOptions(), 0);
}

TEST(YLCommonUtilsExportTest, DefaultLineHeightIsTheFontsNaturalHeight)
{
    YLHostReadError error;
    const std::unique_ptr<MSDocument> document =
        MSDocument::readFromFile(YLTestSupport::fixturePath(QStringLiteral("v168-text-render.sketch")), &error);
    ASSERT_TRUE(document) << error.message.toStdString();
    const MSLayerPtr text = layerNamed(*document, QStringLiteral("abcdefg"));
    ASSERT_TRUE(text);
    // Helvetica at 24 points: the host lays one line out 29 points high.
    EXPECT_EQ(YLCommonUtils::getDefaultLineHeight(text.get()), 29);
    // The immutable model object must give the same height as the layer it came from. The static
    // cast is unchecked and relies on the fixture's layer being a text layer.
    EXPECT_EQ(
        YLCommonUtils::getDefaultLineHeight(std::static_pointer_cast<MSTextLayer>(text)->immutableModelObject().get()),
        29);
    // A layer that is not text, and a null layer, both give 0.
    EXPECT_EQ(YLCommonUtils::getDefaultLineHeight(text->parentGroup()), 0);
    EXPECT_EQ(YLCommonUtils::getDefaultLineHeight(nullptr), 0);
}

TEST(YLCommonUtilsExportTest, ArtboardFramesComeFromTheSelectionOrEveryPage)
{
    const std::unique_ptr<MSDocument> document = withLayers({
        artboard("first", QRectF(0, 0, 100, 200),
                 {rectangle("a", QRectF(1, 1, 5, 5), style({})), rectangle("b", QRectF(9, 9, 5, 5), style({}))}),
        symbolMaster("master", QRectF(300, 0, 50, 60), {rectangle("c", QRectF(1, 1, 5, 5), style({}))}),
        rectangle("loose", QRectF(-40, -30, 20, 10), style({})),
        artboard("second", QRectF(500, 0, 375, 812), {}),
    });
    ASSERT_TRUE(document);
    // Unwraps the frames to QRectF so that whole lists, order included, can be compared.
    auto rects = [](const QList<MSRect>& frames) {
        QList<QRectF> result;
        for (const MSRect& frame : frames)
            result.append(frame.rect());
        return result;
    };
    // Nothing selected: every top-level layer of every page, masters only when symbols are uploaded.
    EXPECT_EQ(rects(YLCommonUtils::getAllArtboardFrame(document.get(), false)),
              QList<QRectF>({QRectF(0, 0, 100, 200), QRectF(-40, -30, 20, 10), QRectF(500, 0, 375, 812)}));
    // The three frames above plus the symbol master.
    EXPECT_EQ(rects(YLCommonUtils::getAllArtboardFrame(document.get(), true)).size(), 4);
    // Two layers of one artboard give it once; a layer inside a master counts only with the flag.
    document->setSelectedLayers({layerNamed(*document, QStringLiteral("b")), layerNamed(*document, QStringLiteral("c")),
                                 layerNamed(*document, QStringLiteral("a")),
                                 layerNamed(*document, QStringLiteral("loose"))});
    // "a" and "b" share the artboard "first", "c" sits in the master and is dropped without the
    // flag, and "loose" has no enclosing artboard, so it adds nothing here although it was listed
    // when nothing was selected.
    EXPECT_EQ(rects(YLCommonUtils::getAllArtboardFrame(document.get(), false)),
              QList<QRectF>({QRectF(0, 0, 100, 200)}));
    EXPECT_EQ(rects(YLCommonUtils::getAllArtboardFrame(document.get(), true)),
              QList<QRectF>({QRectF(0, 0, 100, 200), QRectF(300, 0, 50, 60)}));
    EXPECT_TRUE(YLCommonUtils::getAllArtboardFrame(nullptr, true).isEmpty());
}

} // namespace
