/*
 * Exports layers of small in-memory documents and checks the image that comes back: its size,
 * single pixels, or the empty result and log text of a failure. boardDocument() builds one page
 * with an artboard far from the page origin and a rectangle outside it, so a mix-up of page and
 * artboard coordinates changes the result. Layers are then looked up by name and handed to the
 * exporter through YLAdapterService or YLCommonUtils.
 */
#include "Application/Common/YLAdapterService.h"

#include "Application/Common/YLCommonUtils.h"
#include "model/MSDocument.h"
#include "model/MSPage.h"

#include "support/YLLogCapture.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestSupport.h"

using namespace YLTestSketchDocument;

namespace {

// Searches the pages in order and returns the first layer with this name, so names have to be
// unique in a test document. A name that is not found gives null, which the exporter answers with
// an empty result.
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

std::unique_ptr<MSDocument> boardDocument()
{
    return withLayers({
        artboard("board", QRectF(1000, 2000, 400, 300),
                 {rectangle("red", QRectF(10, 20, 100, 50), style({fill(color(1, 0, 0))}))}, color(1, 1, 1)),
        rectangle("blue", QRectF(-100, -100, 40, 30), style({fill(color(0, 0, 1))})),
    });
}

TEST(YLAdapterServiceExportTest, PageExportCoversEveryLayerOfThePage)
{
    const std::unique_ptr<MSDocument> document = boardDocument();
    const QByteArray png = YLAdapterService::instance()->layerExporter(document->pages().first(), document.get(),
                                                                       QStringLiteral("png"), {1}, false, MSRect());
    // The page image spans the union of both layers: x from -100 to 1400 and y from -100 to 2300,
    // which is 1500 by 2400 at scale 1.
    EXPECT_EQ(YLCommonUtils::getImageSize(png, QStringLiteral("png")), QSize(1500, 2400));
}

TEST(YLAdapterServiceExportTest, CutRectangleIsMovedByTheArtboardOrigin)
{
    const std::unique_ptr<MSDocument> document = boardDocument();
    // The cut is in artboard coordinates and ignores the layer's own bounds.
    const QByteArray png = YLCommonUtils::layerExporter(layerNamed(*document, QStringLiteral("red")), document.get(),
                                                        QStringLiteral("png"), {2, 1}, true, MSRect(100, 60, 30, 40));
    const QImage image = QImage::fromData(png);
    // The 30 by 40 cut is drawn at 2, the first scale in the list, hence 60 by 80 pixels. The red
    // rectangle ends at artboard (110, 70), so it fills just the top left 10 by 10 units of the
    // cut.
    ASSERT_EQ(image.size(), QSize(60, 80));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red)); // artboard (100, 60): the red rectangle's corner
    // Only the layer is drawn: the artboard's background is not part of it.
    EXPECT_EQ(image.pixelColor(59, 79).alpha(), 0);
}

TEST(YLAdapterServiceExportTest, SvgOfALayerStartsWithItsSize)
{
    const std::unique_ptr<MSDocument> document = boardDocument();
    const QByteArray svg = YLAdapterService().layerExporter(layerNamed(*document, QStringLiteral("red")), nullptr,
                                                            QStringLiteral("svg"), {1}, false, MSRect());
    EXPECT_EQ(YLCommonUtils::getImageSize(svg, QStringLiteral("svg")), QSize(100, 50));
}

TEST(YLAdapterServiceExportTest, FailedExportGivesNothingAndLogsTheLayer)
{
    // A layer of zero width and height leaves nothing to draw, so the export fails although the
    // layer and the document exist.
    const std::unique_ptr<MSDocument> document =
        withLayers({rectangle("flat", QRectF(5, 5, 0, 0), style({fill(color(1, 0, 0))}))});
    YLLogCapture log;
    EXPECT_TRUE(YLAdapterService::instance()
                    ->layerExporter(layerNamed(*document, QStringLiteral("flat")), document.get(),
                                    QStringLiteral("png"), {1.5}, false, MSRect())
                    .isEmpty());
    // A null layer with an empty scale list has to fail in the same way, without a crash. It
    // accounts for the second of the two log entries counted below.
    EXPECT_TRUE(YLAdapterService::instance()
                    ->layerExporter(nullptr, nullptr, QStringLiteral("svg"), {}, false, MSRect())
                    .isEmpty());
    const QString text = log.text();
    EXPECT_EQ(text.count(QStringLiteral("slice image failed!")), 2);
    EXPECT_TRUE(
        text.contains(QStringLiteral("slice info: {\n    layerName: flat,\n    format: png,\n    scale: 1.5\n}")))
        << text.toStdString();
}

} // namespace
