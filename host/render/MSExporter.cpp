/*
 * Turns an export request into pixels or encoded bytes. The canvas rectangle is first rounded to a
 * device rectangle, whose size becomes the output size and whose corner becomes the drawing
 * origin. Raster and SVG output then share one drawing routine, which picks the layers and the
 * transform from the request's content kind. The checks for a missing layer, an empty area and too
 * many pixels come before drawing, which relies on them.
 */
#include "render/MSExporter.h"

#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSliceLayer.h"
#include "model/YLHostException.h"
#include "render/YLHostColorSpace.h"
#include "render/YLHostPngWriter.h"
#include "render/YLHostRenderer.h"
#include "render/YLHostSvgWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double kPixelTolerance = 1e-3;

// A page is its own answer; other layers are asked for their parent page, so the result can be
// null.
MSPage* pageOf(const MSLayer& layer)
{
    if (auto* page = dynamic_cast<const MSPage*>(&layer))
        return const_cast<MSPage*>(page);
    return layer.parentPage();
}

} // namespace

MSExporter::MSExporter(MSExportRequest request) : m_request(std::move(request)) {}

std::unique_ptr<MSExporter> MSExporter::exporterForRequest(const MSExportRequest& request, const QColorSpace&,
                                                           const QString&)
{
    return std::make_unique<MSExporter>(request);
}

std::unique_ptr<MSExporter> MSExporter::exporterForRequest(const MSExportRequest& request,
                                                           const YLHostColorSpace& colorSpace, const QString& driver)
{
    return exporterForRequest(request, colorSpace.CGColorSpace(), driver);
}

// Returns an empty rectangle for input it cannot use, such as a zero or non-finite scale, and
// callers turn that into an exception. At scale 2, x from 0.3 to 10.2 becomes 0.6 to 20.4, which
// widens to 0 and 21, so 21 pixels.
QRect MSExporter::pixelRect(const QRectF& rect, double scale)
{
    if (!(scale > 0) || !std::isfinite(scale) || !rect.isValid() || rect.isEmpty())
        return {};
    const double left = std::floor(rect.left() * scale + kPixelTolerance);
    const double top = std::floor(rect.top() * scale + kPixelTolerance);
    const double right = std::ceil(rect.right() * scale - kPixelTolerance);
    const double bottom = std::ceil(rect.bottom() * scale - kPixelTolerance);
    if (!std::isfinite(left) || !std::isfinite(top) || std::abs(left) > 1e9 || std::abs(top) > 1e9)
        return {};
    // A very thin rectangle can round to zero width once the tolerance is taken off; it still gets
    // one pixel.
    const double width = std::max(1.0, right - left);
    const double height = std::max(1.0, bottom - top);
    // With corner and size both within 1e9, their sum also fits in an int.
    if (width > 1e9 || height > 1e9)
        return {};
    return QRect(int(left), int(top), int(width), int(height));
}

// Needs a layer in the request, which image() and data() check beforehand.
void MSExporter::draw(QPainter& painter, const QRect& pixels) const
{
    const std::shared_ptr<MSLayer> layer = m_request.layer();
    const double scale = m_request.scale();
    // Canvas to device: the pixel rectangle's corner is the image's origin.
    const QTransform canvasToDevice =
        QTransform::fromScale(scale, scale) * QTransform::fromTranslate(-pixels.left(), -pixels.top());
    YLHostRenderer::Options options;
    options.canvasArtboards = m_request.content() == MSExportRequest::Content::Page;
    YLHostRenderer renderer(options);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    switch (m_request.content()) {
    case MSExportRequest::Content::Page: {
        MSPage* page = pageOf(*layer);
        if (!page)
            return;
        painter.setTransform(canvasToDevice);
        renderer.drawLayers(painter, page->layers());
        break;
    }
    case MSExportRequest::Content::Slice: {
        // The cast is unchecked, so a request with Slice content must carry an MSSliceLayer.
        auto* slice = static_cast<const MSSliceLayer*>(layer.get());
        // The fill comes first so that the layers are painted over it. Its rectangle is in canvas
        // coordinates, hence the plain canvas transform.
        if (slice->hasBackgroundColor()) {
            painter.setTransform(canvasToDevice);
            painter.fillRect(m_request.rect(), slice->backgroundColor().toQColor());
        }
        // A slice directly on a page has the page as its parent group, so it skips this branch and
        // goes on to its artboard or the whole page.
        if (slice->exportOptions().layerOptions() == 2 && slice->parentGroup() &&
            !dynamic_cast<MSPage*>(slice->parentGroup())) {
            // Only the contents of the slice's group.
            painter.setTransform(YLHostRenderer::parentToCanvas(*slice) * canvasToDevice);
            renderer.drawLayers(painter, slice->parentGroup()->layers());
        } else if (MSLayerGroup* artboard = slice->parentArtboard()) {
            painter.setTransform(YLHostRenderer::parentToCanvas(*artboard) * canvasToDevice);
            renderer.drawLayer(painter, *artboard);
        } else if (MSPage* page = pageOf(*slice)) {
            painter.setTransform(canvasToDevice);
            renderer.drawLayers(painter, page->layers());
        }
        break;
    }
    case MSExportRequest::Content::Layer:
        // The layer is drawn in its parent's coordinates, so these are mapped to the canvas before
        // the device step.
        painter.setTransform(YLHostRenderer::parentToCanvas(*layer) * canvasToDevice);
        renderer.drawLayer(painter, *layer);
        break;
    }
}

QImage MSExporter::image() const
{
    if (!m_request.layer())
        throw YLHostException(u"no layer to export"_s);
    const QRect pixels = pixelRect(m_request.rect(), m_request.scale());
    if (pixels.isEmpty())
        throw YLHostException(u"nothing to export: the layer \"%1\" covers no area"_s.arg(m_request.name()));
    // Widened to 64 bits before multiplying: 50000 x 50000 is 2.5 billion, more than an int holds.
    // Exactly 16384 x 16384 is 2^28 and still passes.
    if (qint64(pixels.width()) * pixels.height() > kMaxPixels)
        throw YLHostException(u"export of %1 x %2 pixels is too large"_s.arg(pixels.width()).arg(pixels.height()));
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw YLHostException(u"no memory for %1 x %2 pixels"_s.arg(pixels.width()).arg(pixels.height()));
    // 2835 dots per metre is about 72 per inch (2835 * 0.0254 = 72.009).
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    const bool opaque = m_request.format() == QLatin1String("jpg") || m_request.format() == QLatin1String("jpeg");
    image.fill(opaque ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    draw(painter, pixels);
    // Painting must be finished before the image is handed out.
    painter.end();
    return image;
}

QByteArray MSExporter::data() const
{
    const QString format = m_request.format().toLower();
    if (format == QLatin1String("svg")) {
        if (!m_request.layer())
            throw YLHostException(u"no layer to export"_s);
        // SVG output never goes through image(), so the same checks are made here, and the pixel
        // limit holds for it too.
        const QRect pixels = pixelRect(m_request.rect(), m_request.scale());
        if (pixels.isEmpty())
            throw YLHostException(u"nothing to export: the layer \"%1\" covers no area"_s.arg(m_request.name()));
        if (qint64(pixels.width()) * pixels.height() > kMaxPixels)
            throw YLHostException(u"export of %1 x %2 pixels is too large"_s.arg(pixels.width()).arg(pixels.height()));
        return YLHostSvgWriter::write(pixels.size(), [this, &pixels](QPainter& painter) { draw(painter, pixels); });
    }
    const bool jpeg = format == QLatin1String("jpg") || format == QLatin1String("jpeg");
    if (!jpeg && format != QLatin1String("png"))
        throw YLHostException(u"unsupported export format \"%1\""_s.arg(format));
    const QImage pixels = image();
    if (!jpeg) {
        QByteArray png = YLHostPngWriter::write(pixels);
        if (png.isEmpty())
            throw YLHostException(u"could not encode the image as PNG"_s);
        return png;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(90);
    // RGB32 has no alpha channel, which JPEG cannot store.
    if (!writer.write(pixels.convertToFormat(QImage::Format_RGB32)))
        throw YLHostException(u"could not encode the image: %1"_s.arg(writer.errorString()));
    return buffer.data();
}
