/*
 * Exports layers of small built documents and of one fixture, then checks the result at each
 * stage: the rectangle a layer asks for, its size in pixels, and the encoded PNG, JPEG or SVG. The
 * helpers follow the real path, in which a high-level exporter turns a layer and its options into
 * requests and MSExporter turns a request into bytes. Request rectangles are in canvas
 * coordinates, while the rectangles given to the builders are relative to their parent, so most
 * expected numbers include the artboard's origin.
 */
#include "render/MSExporter.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/YLHostException.h"
#include "render/MSSelfContainedHighLevelExporter.h"

#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QSvgRenderer>
#include <QtConcurrent/QtConcurrent>

#include <thread>

using namespace YLTestSketchDocument;

namespace {

const QJsonObject kRed = color(1, 0, 0);
const QJsonObject kBlue = color(0, 0, 1);
const QJsonObject kWhite = color(1, 1, 1);

// One format and one scale make the first request the wanted one. Without a rectangle, the
// exporter works out the area from the layer itself.
QByteArray exportData(const std::shared_ptr<MSLayer>& layer, const QString& format, double scale,
                      const std::optional<QRectF>& rect = std::nullopt)
{
    MSSelfContainedHighLevelExporter exporter(
        {{QStringLiteral("formats"), format}, {QStringLiteral("scales"), QVariantList{scale}}});
    const QList<MSExportRequest> requests = exporter.exportRequestsForLayer(layer, rect, exporter.formatsToExport());
    return MSExporter::exporterForRequest(requests.first(), QColorSpace(QColorSpace::SRgb), exporter.driver())->data();
}

QImage exportImage(const std::shared_ptr<MSLayer>& layer, double scale,
                   const std::optional<QRectF>& rect = std::nullopt)
{
    // Brings every image to one pixel format, whatever the decoder chose.
    return QImage::fromData(exportData(layer, QStringLiteral("png"), scale, rect))
        .convertToFormat(QImage::Format_ARGB32);
}

// Returns the first match in document order, testing a page before its descendants, so a page can
// be exported by name like a layer. Null when nothing matches.
MSLayerPtr layerNamed(const MSDocument& document, const QString& name)
{
    for (const std::shared_ptr<MSPage>& page : document.pages()) {
        if (page->name() == name)
            return page;
        for (const MSLayerPtr& layer : page->allDescendants()) {
            if (layer->name() == name)
                return layer;
        }
    }
    return nullptr;
}

// The rectangle in canvas points, before scaling and before rounding to pixels.
QRectF requestRect(const MSLayerPtr& layer)
{
    MSSelfContainedHighLevelExporter exporter;
    return exporter.exportRequestsForLayer(layer, std::nullopt, exporter.formatsToExport()).first().rect();
}

// One document holding a case of every rectangle rule, inside an artboard at (1000, 2000).
std::unique_ptr<MSDocument> rectRulesDocument()
{
    // Six of the rectangles share one frame or differ from it only in style, so a difference
    // between their export rectangles comes from the border, shadow or blur. The last border
    // argument places it: 1 inside, 2 outside, 0 centred on the edge.
    return withLayers({
        artboard("board", QRectF(1000, 2000, 400, 300),
                 {
                     rectangle("plain", QRectF(10, 20, 100, 50), style({fill(kRed)})),
                     rectangle("inside", QRectF(10, 20, 100, 50), style({fill(kRed)}, {border(kBlue, 4, 1)})),
                     rectangle("outside", QRectF(10, 20, 100, 50), style({fill(kRed)}, {border(kBlue, 4, 2)})),
                     rectangle("centre", QRectF(10, 20, 100, 50), style({fill(kRed)}, {border(kBlue, 10, 0)})),
                     rectangle("shadow", QRectF(10, 20, 100, 50),
                               style({fill(kRed)}, {}, {shadow(color(0, 0, 0, 0.5), 10, 0, 4)})),
                     rectangle("blurred", QRectF(10, 20, 100, 50), style({fill(kRed)}, {}, {}, gaussianBlur(10))),
                     rectangle("overflowing", QRectF(350, 250, 100, 100), style({fill(kRed)})),
                     slice("cut", QRectF(50, 60, 70, 80)),
                 },
                 kWhite),
        rectangle("loose", QRectF(-50, -40, 20, 10), style({fill(kBlue)})),
    });
}

struct RectRow
{
    const char* name;
    QRectF expected;
    friend void PrintTo(const RectRow& row, std::ostream* os) { *os << row.name; }
};

class MSExporterRectTest : public testing::TestWithParam<RectRow>
{
};

TEST_P(MSExporterRectTest, RequestCoversWhatTheLayerPaints)
{
    const std::unique_ptr<MSDocument> document = rectRulesDocument();
    ASSERT_TRUE(document);
    const MSLayerPtr layer = layerNamed(*document, QString::fromLatin1(GetParam().name));
    ASSERT_TRUE(layer);
    const QRectF rect = requestRect(layer);
    // Compared with a tolerance, since adding offsets and blur extents in floating point need not
    // be exact.
    EXPECT_NEAR(rect.x(), GetParam().expected.x(), 1e-9);
    EXPECT_NEAR(rect.y(), GetParam().expected.y(), 1e-9);
    EXPECT_NEAR(rect.width(), GetParam().expected.width(), 1e-9);
    EXPECT_NEAR(rect.height(), GetParam().expected.height(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, MSExporterRectTest,
    testing::Values(RectRow{"plain", QRectF(1010, 2020, 100, 50)}, RectRow{"inside", QRectF(1010, 2020, 100, 50)},
                    RectRow{"outside", QRectF(1006, 2016, 108, 58)}, RectRow{"centre", QRectF(1005, 2015, 110, 60)},
                    // Offset (10, 0) and blur 4: the right edge grows by 14, top and bottom by 4, the left not at all.
                    RectRow{"shadow", QRectF(1010, 2016, 114, 58)}, RectRow{"blurred", QRectF(980, 1990, 160, 110)},
                    // An artboard is its frame, whatever its children paint beyond it.
                    RectRow{"board", QRectF(1000, 2000, 400, 300)}, RectRow{"cut", QRectF(1050, 2060, 70, 80)},
                    // A page is everything on it: the loose layer at the top left to the artboard's far corner.
                    RectRow{"PAGE-1", QRectF(-50, -40, 1450, 2340)}),
    [](const testing::TestParamInfo<RectRow>& info) {
        // Test names may not contain a dash. One side has to be a std::string, as comparing two
        // char pointers would compare addresses.
        return std::string(info.param.name == std::string("PAGE-1") ? "page" : info.param.name);
    });

TEST(MSExporterTest, GivenRectangleIsUsedAsItIs)
{
    const std::unique_ptr<MSDocument> document = rectRulesDocument();
    const MSLayerPtr board = layerNamed(*document, QStringLiteral("board"));
    MSSelfContainedHighLevelExporter exporter;
    // The half point in x must survive: a given rectangle is neither rounded nor fitted to the
    // layer, and whole pixels come in later with pixelRect.
    const QRectF cut(1100.5, 2100, 33, 44);
    EXPECT_EQ(exporter.exportRequestsForLayer(board, cut, exporter.formatsToExport()).first().rect(), cut);
}

struct SizeRow
{
    const char* name;
    QRectF rect;
    double scale;
    QSize pixels;
    friend void PrintTo(const SizeRow& row, std::ostream* os) { *os << row.name; }
};

class MSExporterPixelSizeTest : public testing::TestWithParam<SizeRow>
{
};

// The rectangle times the scale, widened to whole pixels; floating-point dust does not add a pixel.
TEST_P(MSExporterPixelSizeTest, SizeIsTheScaledRectangleWidenedToWholePixels)
{
    // Pure arithmetic, so the rounding is tested without drawing anything.
    EXPECT_EQ(MSExporter::pixelRect(GetParam().rect, GetParam().scale).size(), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Scales, MSExporterPixelSizeTest,
                         testing::Values(SizeRow{"One", QRectF(0, 0, 100, 50), 1, QSize(100, 50)},
                                         SizeRow{"Two", QRectF(0, 0, 100, 50), 2, QSize(200, 100)},
                                         SizeRow{"Half", QRectF(0, 0, 100, 50), 0.5, QSize(50, 25)},
                                         SizeRow{"Quarter", QRectF(0, 0, 100, 50), 0.25, QSize(25, 13)},
                                         SizeRow{"OneAndAHalf", QRectF(0, 0, 101, 51), 1.5, QSize(152, 77)},
                                         SizeRow{"OnePointOne", QRectF(0, 0, 100, 50), 1.1, QSize(110, 55)},
                                         SizeRow{"Third", QRectF(0, 0, 100, 50), 1.0 / 3, QSize(34, 17)},
                                         SizeRow{"FourThirds", QRectF(0, 0, 375, 812), 4.0 / 3, QSize(500, 1083)},
                                         SizeRow{"HalfPixelOrigin", QRectF(0.5, 0, 10, 10), 1, QSize(11, 10)},
                                         SizeRow{"FractionalOriginAtTwo", QRectF(0.5, 0.25, 10, 10), 2, QSize(20, 21)},
                                         SizeRow{"Tiny", QRectF(0, 0, 0.1, 0.1), 1, QSize(1, 1)}),
                         [](const testing::TestParamInfo<SizeRow>& info) { return std::string(info.param.name); });

TEST(MSExporterTest, PngHasThePixelSizeAndIsTheSameEveryTime)
{
    const std::unique_ptr<MSDocument> document = rectRulesDocument();
    const MSLayerPtr board = layerNamed(*document, QStringLiteral("board"));
    // At 4/3 neither edge of the board falls on a whole pixel: y from 2666.67 to 3066.67 widens to
    // 401 pixels, although 300 points scale to exactly 400.
    for (double scale : {0.5, 0.75, 1.0, 4.0 / 3, 2.0}) {
        SCOPED_TRACE(scale);
        const QByteArray first = exportData(board, QStringLiteral("png"), scale);
        const QImage image = QImage::fromData(first);
        EXPECT_EQ(image.size(), MSExporter::pixelRect(QRectF(1000, 2000, 400, 300), scale).size());
        // Compares the encoded bytes, so a timestamp or an unstable order in the file would fail
        // here even with equal pixels.
        EXPECT_EQ(exportData(board, QStringLiteral("png"), scale), first);
    }
}

TEST(MSExporterTest, DrawsTheArtboardAtTheScale)
{
    const std::unique_ptr<MSDocument> document = rectRulesDocument();
    const QImage image = exportImage(layerNamed(*document, QStringLiteral("board")), 2);
    // Fatal, because the pixel positions below are meaningful only at this size.
    ASSERT_EQ(image.size(), QSize(800, 600));
    EXPECT_EQ(image.pixel(0, 599), qRgb(255, 255, 255)); // the background, far from every blur
    EXPECT_EQ(image.pixel(40, 60), qRgb(255, 0, 0));     // inside "plain" (10, 20)..(110, 70) at 2x
    EXPECT_EQ(image.pixel(799, 599), qRgb(255, 0, 0));   // "overflowing" reaches the corner and is cut there
}

TEST(MSExporterTest, SliceShowsWhatLiesBeneathIt)
{
    const std::unique_ptr<MSDocument> document = rectRulesDocument();
    const QImage image = exportImage(layerNamed(*document, QStringLiteral("cut")), 1);
    ASSERT_EQ(image.size(), QSize(70, 80));
    // The slice starts at (50, 60) in the artboard, so its pixel (10, 0) is the point (60, 60).
    EXPECT_EQ(image.pixel(10, 0), qRgb(255, 0, 0)); // (60, 60) lies in the red rectangles
    // This is the point (119, 139), below the blurred rectangle, whose blur ends at y = 100, so
    // the artboard's white shows.
    EXPECT_EQ(image.pixel(69, 79), qRgb(255, 255, 255));
}

TEST(MSExporterTest, JpegIsOpaqueOnWhite)
{
    const std::unique_ptr<MSDocument> document = rectRulesDocument();
    // The shadow layer has transparent and half-transparent parts, which JPEG cannot store, so
    // they have to be flattened before encoding.
    const QImage image =
        QImage::fromData(exportData(layerNamed(*document, QStringLiteral("shadow")), QStringLiteral("jpg"), 1));
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(image.hasAlphaChannel());
    // The shadow counts towards the size: 100 + 14 by 50 + 4 + 4.
    EXPECT_EQ(image.size(), QSize(114, 58));
}

TEST(MSExporterTest, SvgRootStartsWithItsPixelSize)
{
    const std::unique_ptr<MSDocument> document = rectRulesDocument();
    const MSLayerPtr layer = layerNamed(*document, QStringLiteral("outside"));
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const QByteArray svg = exportData(layer, QStringLiteral("svg"), scale);
        // At 1.5 the rectangle runs from 1509 to 1671 and from 3024 to 3111, which gives 162 by 87
        // pixels.
        const QSize pixels = MSExporter::pixelRect(QRectF(1006, 2016, 108, 58), scale).size();
        const qsizetype root = svg.indexOf("<svg");
        ASSERT_GE(root, 0);
        // The root's own width comes first, before any other width in the text.
        const QByteArray prefix =
            QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(pixels.width()).arg(pixels.height()).toUtf8();
        EXPECT_TRUE(svg.mid(root).startsWith(prefix)) << svg.mid(root, 80).toStdString();
        // "<svg " is five characters long, so the first width in the text has to be the root's.
        // The search also matches the end of stroke-width, which must therefore come later too.
        EXPECT_EQ(svg.indexOf("width=\""), svg.indexOf("<svg width=\"") + 5);
        QSvgRenderer renderer(svg);
        ASSERT_TRUE(renderer.isValid());
        // Reading the result with an SVG renderer shows that the declared size is also the one a
        // consumer sees.
        EXPECT_EQ(renderer.defaultSize(), pixels);
    }
}

// A huge artboard is exported as tiles of its canvas; each tile has the tile's pixels, edges meet.
TEST(MSExporterTest, TilesOfAHugeArtboardMeetAtTheirEdges)
{
    const std::unique_ptr<MSDocument> document =
        withLayers({artboard("huge", QRectF(100, 200, 7000, 4000),
                             {
                                 rectangle("across", QRectF(2900, 2900, 200, 200), style({fill(kRed)})),
                                 rectangle("far", QRectF(6900, 3900, 100, 100), style({fill(kBlue)})),
                             },
                             kWhite)});
    const MSLayerPtr board = layerNamed(*document, QStringLiteral("huge"));
    // Tiles of at most 3000 points, column by column, in canvas coordinates.
    QList<QRect> tiles;
    // Columns start at 0, 3000 and 6000 and rows at 0 and 3000. The last column is 1000 wide and
    // the last row 1000 high, which makes six tiles.
    for (int x = 0; x < 7000; x += 3000) {
        for (int y = 0; y < 4000; y += 3000)
            tiles.append(QRect(100 + x, 200 + y, std::min(3000, 7000 - x), std::min(3000, 4000 - y)));
    }
    ASSERT_EQ(tiles.size(), 6);
    // Finds the tile that holds an artboard point, exports that tile alone and reads the one
    // pixel. At scale 1 the offset from the tile's corner is the pixel position. Integer
    // rectangles exclude their far edge, so x = 2999 belongs to the first column and x = 3000 to
    // the second, and no point lies in two tiles.
    auto colourAt = [&](const QPoint& artboardPoint) {
        const QPoint canvas = artboardPoint + QPoint(100, 200);
        for (const QRect& tile : tiles) {
            if (!tile.contains(canvas))
                continue;
            const QImage image = exportImage(board, 1, QRectF(tile));
            EXPECT_EQ(image.size(), tile.size());
            return QColor(image.pixel(canvas - tile.topLeft()));
        }
        // An invalid colour equals none of the expected ones, so a point that no tile covers fails
        // the check.
        return QColor();
    };
    // The red square spans 2900 to 3100 in both directions, so it lies across the corner where
    // four tiles meet. A tile shifted or scaled by a pixel would show white or a blended edge in
    // these checks.
    EXPECT_EQ(colourAt(QPoint(2999, 2999)), QColor(Qt::red)); // first tile's last pixel
    EXPECT_EQ(colourAt(QPoint(3000, 2999)), QColor(Qt::red)); // the next column's first
    EXPECT_EQ(colourAt(QPoint(2999, 3000)), QColor(Qt::red)); // the next row's first
    EXPECT_EQ(colourAt(QPoint(3000, 3000)), QColor(Qt::red));
    EXPECT_EQ(colourAt(QPoint(3101, 3000)), QColor(Qt::white));
    EXPECT_EQ(colourAt(QPoint(6999, 3999)), QColor(Qt::blue)); // the last tile's last pixel
    EXPECT_EQ(colourAt(QPoint(10, 10)), QColor(Qt::white));
}

// Ten exports at once off the GUI thread give what one at a time gives.
TEST(MSExporterTest, ConcurrentExportsMatchSequentialOnes)
{
    YLHostReadError error;
    const std::unique_ptr<MSDocument> document =
        MSDocument::readFromFile(YLTestSupport::fixturePath(QStringLiteral("v121-travel-app.sketch")), &error);
    ASSERT_TRUE(document) << error.message.toStdString();
    struct Job
    {
        MSLayerPtr layer;
        QString format;
        double scale;
    };
    QList<Job> jobs;
    const QList<MSLayerPtr> artboards = document->pages().first()->layers();
    const double scales[] = {1, 2, 0.5, 1.5, 0.25};
    // The jobs cycle through the artboards and through five scales, so several threads may draw
    // the same layer at different scales. The last job is an SVG at 0.25, which runs the vector
    // path beside the PNG exports.
    for (int i = 0; i < 10; ++i)
        jobs.append(
            {artboards[i % artboards.size()], i == 9 ? QStringLiteral("svg") : QStringLiteral("png"), scales[i % 5]});
    QList<QByteArray> sequential;
    for (const Job& job : jobs)
        sequential.append(exportData(job.layer, job.format, job.scale));

    // Sized before any thread starts. Each thread writes its own element, and the list is neither
    // resized nor shared meanwhile, so the writes need no lock.
    QList<QByteArray> concurrent(jobs.size());
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run;
    // the rest is captured by reference and outlives them.
    for (int i = 0; i < jobs.size(); ++i)
        threads.emplace_back([&, i] { concurrent[i] = exportData(jobs[i].layer, jobs[i].format, jobs[i].scale); });
    // Every thread has to be joined before the results are read, and destroying a joinable
    // std::thread would terminate the program.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(i);
        // Two empty results would compare equal, so emptiness is checked separately.
        EXPECT_FALSE(concurrent[i].isEmpty());
        EXPECT_EQ(concurrent[i], sequential[i]);
    }
}

TEST(MSExporterTest, MissingOrEmptyLayerIsRefusedClearly)
{
    MSSelfContainedHighLevelExporter exporter;
    try {
        exporter.exportRequestsForLayer(nullptr, std::nullopt, exporter.formatsToExport());
        // Records a failure without throwing, so a call that wrongly succeeds is reported and the
        // test still goes on.
        ADD_FAILURE() << "no exception";
    } catch (const YLHostException& exception) {
        EXPECT_EQ(exception.reason(), QStringLiteral("no layer to export"));
    }
    // Two ways to have no area: a rectangle with a fill but zero size, and a group of zero size
    // without children.
    const std::unique_ptr<MSDocument> document = withLayers({
        rectangle("flat", QRectF(10, 10, 0, 0), style({fill(kRed)})),
        group("empty", QRectF(10, 10, 0, 0), {}),
    });
    for (const char* name : {"flat", "empty"}) {
        SCOPED_TRACE(name);
        const MSLayerPtr layer = layerNamed(*document, QString::fromLatin1(name));
        ASSERT_TRUE(layer);
        // Both formats have to refuse, so neither hands back an empty image or an empty drawing in
        // silence.
        for (const char* format : {"png", "svg"}) {
            try {
                exportData(layer, QString::fromLatin1(format), 1);
                ADD_FAILURE() << "no exception for " << format;
            } catch (const YLHostException& exception) {
                // Only the start of the reason is fixed, so the rest of the message may carry
                // details.
                EXPECT_TRUE(exception.reason().startsWith(QStringLiteral("nothing to export")))
                    << exception.reason().toStdString();
            }
        }
    }
}

} // namespace
