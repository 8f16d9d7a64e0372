/*
 * Turns dropped data into a layer in two steps: layerForMimeData makes a layer from the first
 * format that yields one, and dropLayer puts it on the current page and selects it. An SVG is
 * drawn to pixels and passed on as PNG, PNG bytes are passed on as they came, and a PDF gives a
 * rectangle of its page size without its content. Each of the three makers returns nullptr for
 * input it cannot use, which lets the next format be tried.
 */
#include "shell/YLHostCanvasDrop.h"

#include "model/MSBitmapLayer.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSRectangleShape.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace {

const QString SvgTextMime = u"text/plain"_s;
const QString SvgMime = u"image/svg+xml"_s;
const QString PngMime = u"image/png"_s;
const QString PdfMime = u"application/pdf"_s;
constexpr double PlaceholderSide = 100;
constexpr int SvgPixelScale = 2; // drawn at twice its size, so it stays sharp on the canvas
constexpr int MaxSide = 8192;    // a bigger picture is not taken

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes has to be declared first and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

MSLayerPtr svgLayer(MSDocumentData& document, const QByteArray& text)
{
    // Plain text arrives here too; this cheap test turns ordinary text away before it is parsed.
    if (!text.contains("<svg"))
        return nullptr;
    QSvgRenderer renderer(text);
    if (!renderer.isValid())
        return nullptr;
    QSizeF size = renderer.defaultSize();
    // A drawing without a usable size of its own takes that of its view box.
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    if (size.isEmpty() || size.width() > MaxSide || size.height() > MaxSide)
        return nullptr;
    // A 100 by 50 drawing gets 200 by 100 pixels, while the layer's frame below stays 100 by 50.
    // MaxSide is tested before the doubling, so the image can reach 16384 pixels a side.
    QImage image((size * SvgPixelScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return MSBitmapLayer::bitmapWithImageData(document, pngOf(image), u"SVG"_s, QRectF(QPointF(0, 0), size));
}

MSLayerPtr pngLayer(MSDocumentData& document, const QByteArray& bytes)
{
    const QImage image = QImage::fromData(bytes, "PNG");
    if (image.isNull() || image.width() > MaxSide || image.height() > MaxSide)
        return nullptr;
    // The image was decoded only to check it and learn its size; the bytes themselves are not
    // encoded again.
    return MSBitmapLayer::bitmapWithImageData(document, bytes, u"Image"_s, QRectF(0, 0, image.width(), image.height()));
}

MSLayerPtr pdfLayer(MSDocumentData& document, const QByteArray& bytes)
{
    if (!bytes.startsWith("%PDF"))
        return nullptr;
    // This size stays when no box is found, or when the box is empty or too big.
    QSizeF size(PlaceholderSide, PlaceholderSide);
    static const QRegularExpression mediaBox(
        uR"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])"_s);
    // Latin-1 turns each byte into one character, so binary parts of the file cannot upset the
    // decoding. Only the first box readable in the raw bytes counts; one inside a compressed
    // stream is not seen.
    const QRegularExpressionMatch match = mediaBox.match(QString::fromLatin1(bytes));
    if (match.hasMatch()) {
        // The box gives two corners, so the size is their difference: [10 20 110 220] makes 100 by
        // 200.
        const QSizeF box(match.captured(3).toDouble() - match.captured(1).toDouble(),
                         match.captured(4).toDouble() - match.captured(2).toDouble());
        if (!box.isEmpty() && box.width() <= MaxSide && box.height() <= MaxSide)
            size = box;
    }
    return MSRectangleShape::shapeWithRect(document, QRectF(QPointF(0, 0), size));
}

} // namespace

QStringList YLHostCanvasDrop::acceptedTypes()
{
    return {SvgMime, SvgTextMime, PngMime, PdfMime};
}

// Looks at format names only, so the data is not fetched during a drag. A yes does not promise
// that a layer can be made.
bool YLHostCanvasDrop::canTake(const QMimeData* data)
{
    if (!data)
        return false;
    for (const QString& type : acceptedTypes()) {
        if (data->hasFormat(type))
            return true;
    }
    return false;
}

MSLayerPtr YLHostCanvasDrop::layerForMimeData(MSDocumentData& document, const QMimeData* data)
{
    if (!data)
        return nullptr;
    // Each kind is asked for only when the ones before it gave nothing usable: a sender may make
    // its data only when asked.
    for (const QString& type : acceptedTypes()) {
        if (!data->hasFormat(type))
            continue;
        const QByteArray bytes = data->data(type);
        if (bytes.isEmpty())
            continue;
        MSLayerPtr layer;
        if (type == SvgMime || type == SvgTextMime)
            layer = svgLayer(document, bytes);
        else if (type == PngMime)
            layer = pngLayer(document, bytes);
        else
            layer = pdfLayer(document, bytes);
        // Unusable data does not end the search: plain text without SVG in it, offered along with
        // a PNG, still gives the PNG layer.
        if (layer)
            return layer;
    }
    return nullptr;
}

MSLayerPtr YLHostCanvasDrop::dropLayer(MSDocument& document, const MSLayerPtr& layer, const QPointF& canvasPoint)
{
    const std::shared_ptr<MSPage> page = document.currentPage();
    if (!layer || !page)
        return nullptr;
    MSLayerGroup* target = page.get();
    QPointF origin = canvasPoint;
    const QList<MSLayerPtr> layers = page->layers();
    // Later layers lie on top, so the search runs backwards and stops at the first match. Only the
    // page's direct children are tried, so a frame nested in another group is not a target.
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        auto* group = dynamic_cast<MSLayerGroup*>(it->get());
        if (group && group->isVisible() && group->isCanvasFrame() && group->absoluteRect().contains(canvasPoint)) {
            target = group;
            // Positions in a group count from its top left corner: a group at (200, 100) and a
            // drop at (250, 130) give (50, 30).
            origin = canvasPoint - group->absoluteRect().topLeft();
            break;
        }
    }
    const MSLayerPtr added = target->addLayer(layer);
    if (!added)
        return nullptr;
    // Only the position changes; the layer keeps the size it was made with.
    added->setFrame(QRectF(origin, added->frame().rect().size()));
    document.setSelectedLayers({added});
    return added;
}
