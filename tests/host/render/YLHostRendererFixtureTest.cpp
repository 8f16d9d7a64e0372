// Each fixture's previews/preview.png is the host's own rendering of a page: the renderer draws the same
// area at the same size and must agree with it on a share of pixels.
#include "YLBuildPaths.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "render/MSSelfContainedHighLevelExporter.h"
#include "render/YLHostRenderer.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

struct FixtureRow
{
    const char* file;
    const char* area; // the layer the preview shows, or "" for the page's whole content
    double threshold; // the share of pixels that must agree
    // GoogleTest finds this by argument-dependent lookup and prints a failing case by its file
    // name instead of by the bytes of the struct.
    friend void PrintTo(const FixtureRow& row, std::ostream* os) { *os << row.file; }
};

// Composited on white: the previews have no transparency worth comparing.
QImage onWhite(const QImage& image)
{
    // RGB32 keeps each pixel as a 32-bit QRgb, which lets agreement() read the scan lines through
    // a QRgb pointer.
    QImage result(image.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    return result;
}

// The tolerance is inclusive and applies to each channel alone, so one channel that is off by more
// fails the pixel. Alpha is ignored, as both images are opaque by then.
bool isClose(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The share of drawn pixels (not white in either image) whose channels all lie within the tolerance;
// the white around the drawing would otherwise make every page look alike.
double agreement(const QImage& expected, const QImage& actual, int tolerance)
{
    // Both images must have the same size and a 32-bit format: the loops take their bounds from
    // the expected image and index the actual one with them.
    qint64 drawn = 0;
    qint64 close = 0;
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < expected.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            // Skipped only when both pixels are nearly white, with channels of 247 or more. A
            // pixel drawn in just one image still counts as drawn, so missing or surplus shapes
            // lower the share.
            if (isClose(a[x], white, 8) && isClose(b[x], white, 8))
                continue;
            ++drawn;
            if (isClose(a[x], b[x], tolerance))
                ++close;
        }
    }
    // Without a drawn pixel in either image there is nothing to divide by, and two blank images
    // count as full agreement.
    return drawn ? double(close) / drawn : 1.0;
}

void savePair(const QString& name, const QImage& expected, const QImage& actual)
{
    QDir dir(QStringLiteral(YL_SCREENSHOT_DIR));
    // Creates the screenshot directory itself, with its parents, since saving an image does not
    // create directories.
    dir.mkpath(QStringLiteral("."));
    expected.save(dir.filePath(QStringLiteral("render-%1-preview.png").arg(name)));
    actual.save(dir.filePath(QStringLiteral("render-%1-ours.png").arg(name)));
}

class YLHostRendererFixtureTest : public testing::TestWithParam<FixtureRow>
{
};

TEST_P(YLHostRendererFixtureTest, PageAgreesWithTheHostsPreview)
{
    const FixtureRow& row = GetParam();
    YLHostReadError error;
    std::unique_ptr<MSDocument> document =
        MSDocument::readFromFile(YLTestSupport::fixturePath(QString::fromLatin1(row.file)), &error);
    ASSERT_TRUE(document) << error.message.toStdString();
    const QImage preview =
        QImage::fromData(document->documentData()->dataForEntry(QStringLiteral("previews/preview.png")));
    ASSERT_FALSE(preview.isNull());

    MSDocumentData* data = document->documentData();
    // A negative page index falls back to the first page. An index past the end yields a null
    // pointer, which the next assertion catches.
    const std::shared_ptr<MSPage> page = data->pages().value(std::max(0, data->currentPageIndex()));
    ASSERT_TRUE(page);
    QRectF area;
    std::shared_ptr<MSLayer> shown;
    if (*row.area) {
        // Only the page's direct children are searched, and if several carry the name, the last
        // one is taken.
        for (const MSLayerPtr& layer : page->layers()) {
            if (layer->name() == QString::fromUtf8(row.area))
                shown = layer;
        }
        ASSERT_TRUE(shown) << row.area;
        area = MSSelfContainedHighLevelExporter::rectForLayer(*shown);
    } else {
        area = MSSelfContainedHighLevelExporter().rectToExportForPage(*page);
    }
    ASSERT_FALSE(area.isEmpty());

    // The area fitted to the preview's pixels.
    QImage ours(preview.size(), QImage::Format_ARGB32_Premultiplied);
    ours.fill(Qt::transparent);
    {
        // The painter has a block of its own so that it has finished with the image before the
        // pixels are read below.
        QPainter painter(&ours);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The scale comes from the width alone and serves both axes, so the area is expected to
        // have the preview's proportions. A preview 200 pixels wide of an area 100 wide gives 2.
        const double scale = preview.width() / area.width();
        // The left factor applies first: the area's corner moves to the origin, then the result is
        // scaled. With a left edge of 50 and a scale of 2, x = 60 becomes 10 and then 20.
        painter.setTransform(QTransform::fromTranslate(-area.left(), -area.top()) *
                             QTransform::fromScale(scale, scale));
        YLHostRenderer::Options options;
        options.canvasArtboards = true;
        YLHostRenderer renderer(options);
        if (shown)
            renderer.drawLayer(painter, *shown);
        else
            renderer.drawLayers(painter, page->layers());
    }
    const QImage expected = onWhite(preview.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const QImage actual = onWhite(ours);
    const QString name = QString::fromLatin1(row.file).section(u'.', 0, 0);
    // Saved before the check, so the two images can be compared by eye whether or not the case
    // passes.
    savePair(name, expected, actual);
    const double share = agreement(expected, actual, 24);
    RecordProperty("agreement", std::to_string(share));
    // Printed for passing cases too, which shows how far each one lies above its threshold.
    std::printf("agreement %s %.4f\n", row.file, share);
    EXPECT_GE(share, row.threshold);
}

// Text-heavy pages agree less: their fonts are drawn by metric twins with other glyph shapes.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, YLHostRendererFixtureTest,
    testing::Values(
        FixtureRow{"lint-layer-styles-dirty.sketch", "", 0.97},
        FixtureRow{"lint-library-layer-styles.sketch", "", 0.95},
        FixtureRow{"lint-library-symbol-override.sketch", "", 0.97},
        FixtureRow{"lint-library-text-style.sketch", "", 0.5}, FixtureRow{"lint-swatch-fills.sketch", "", 0.97},
        FixtureRow{"lint-text-styles.sketch", "", 0.14}, FixtureRow{"v105-constructor-test.sketch", "", 0.5},
        FixtureRow{"v112-text-styles.sketch", "", 0.37}, FixtureRow{"v119-auds-components.sketch", "", 0.83},
        FixtureRow{"v121-travel-app.sketch", "", 0.9}, FixtureRow{"v139-sample-file.sketch", "", 0.83},
        FixtureRow{"v146-render-artboard-multi.sketch", "2", 0.97},
        FixtureRow{"v146-render-blur-gauss.sketch", "", 0.97}, FixtureRow{"v146-render-bo.sketch", "", 0.9},
        FixtureRow{"v146-render-group-opacity.sketch", "", 0.97}, FixtureRow{"v168-frame-child.sketch", "", 0.97},
        FixtureRow{"v168-frame-render-radius.sketch", "", 0.97}, FixtureRow{"v168-graphic-child.sketch", "", 0.87},
        FixtureRow{"v168-text-render.sketch", "", 0.37}, FixtureRow{"v173-stack-row-center.sketch", "frame", 0.4}),
    [](const testing::TestParamInfo<FixtureRow>& info) {
        // Test names may hold only letters, digits and underscores, and must be unique within the
        // suite. The extension is cut at the first dot and dashes are replaced:
        // "lint-swatch-fills.sketch" becomes "lint_swatch_fills".
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
