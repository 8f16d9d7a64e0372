/*
 * Works in two steps that callers join: formatsToExport turns the options into formats, and
 * exportRequestsForLayer turns a layer and a list of formats into requests that share one
 * rectangle and one content kind. The options affect only the first step. Rectangles depend on the
 * layer alone, which is why the static rectForLayer can measure a page through a
 * default-constructed exporter.
 */
#include "render/MSSelfContainedHighLevelExporter.h"

#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSliceLayer.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostException.h"
#include "render/YLHostRenderer.h"

namespace {

// A list option given as a list or as comma-separated text.
QStringList listOption(const QVariant& value)
{
    QStringList items;
    // A missing option is an invalid variant and takes neither branch, so the caller gets an empty
    // list and applies its default.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant& item : value.toList())
            items.append(item.toString().trimmed());
    } else if (value.isValid()) {
        // A lone number also comes through here: 2 becomes "2".
        items = value.toString().split(u',', Qt::SkipEmptyParts);
        for (QString& item : items)
            item = item.trimmed();
    }
    // Blank parts become empty only after trimming, so SkipEmptyParts alone would not drop them:
    // "png, ,svg" leaves "png" and "svg".
    items.removeAll(QString());
    return items;
}

} // namespace

MSSelfContainedHighLevelExporter::MSSelfContainedHighLevelExporter(const QVariantMap& options) : m_options(options) {}

std::unique_ptr<MSSelfContainedHighLevelExporter>
MSSelfContainedHighLevelExporter::initWithOptions(const QVariantMap& options)
{
    return std::make_unique<MSSelfContainedHighLevelExporter>(options);
}

QList<MSExportFormat> MSSelfContainedHighLevelExporter::formatsToExport() const
{
    QStringList formats = listOption(m_options.value(QStringLiteral("formats")));
    if (formats.isEmpty())
        formats = {QStringLiteral("png")};
    QList<double> scales;
    for (const QString& scale : listOption(m_options.value(QStringLiteral("scales")))) {
        bool ok = false;
        const double value = scale.toDouble(&ok);
        // Text that is not a number, zero and negative scales are dropped: "1,0,x,2" gives 1 and
        // 2. If nothing is left, the scale is 1.
        if (ok && value > 0)
            scales.append(value);
    }
    if (scales.isEmpty())
        scales = {1};
    QList<MSExportFormat> result;
    for (const QString& format : formats) {
        for (double scale : scales)
            result.append(MSExportFormat::formatWithScale(scale, QString(), format.toLower()));
    }
    return result;
}

bool MSSelfContainedHighLevelExporter::isArtboardLike(const MSLayer& layer)
{
    auto* group = dynamic_cast<const MSLayerGroup*>(&layer);
    // A page is ruled out before the frame test, so it never counts as an artboard.
    return group && !dynamic_cast<const MSPage*>(group) &&
           (group->isCanvasFrame() || dynamic_cast<const MSSymbolMaster*>(group));
}

QRectF MSSelfContainedHighLevelExporter::rectForLayer(const MSLayer& layer)
{
    if (auto* page = dynamic_cast<const MSPage*>(&layer))
        return MSSelfContainedHighLevelExporter().rectToExportForPage(*page);
    // The rectangle starts at (0, 0) in the layer's own coordinates and is mapped to the parent,
    // then to the canvas. Each mapRect gives an upright bounding box, so a rotated slice gets an
    // area that holds all its corners.
    if (isArtboardLike(layer) || dynamic_cast<const MSSliceLayer*>(&layer))
        return YLHostRenderer::parentToCanvas(layer).mapRect(
            YLHostRenderer::localToParent(layer).mapRect(QRectF(QPointF(0, 0), layer.frame().rect().size())));
    YLHostRenderer renderer;
    return renderer.absoluteInfluenceRect(layer);
}

QRectF MSSelfContainedHighLevelExporter::rectToExportForPage(const MSPage& page) const
{
    YLHostRenderer renderer;
    QRectF united;
    for (const MSLayerPtr& layer : page.layers()) {
        // Hidden layers, slices and hotspots must not enlarge the page's area.
        if (!layer->isVisible() || dynamic_cast<const MSSliceLayer*>(layer.get()) ||
            layer->className() == QLatin1String("MSHotspotLayer"))
            continue;
        const QRectF rect = renderer.influenceRectInParent(*layer);
        if (rect.isEmpty())
            continue;
        // The first painted rectangle starts the union. A page with nothing to paint returns a
        // null rectangle.
        united = united.isNull() ? rect : united.united(rect);
    }
    return united;
}

QList<MSExportRequest>
MSSelfContainedHighLevelExporter::exportRequestsForLayer(const std::shared_ptr<MSLayer>& layer,
                                                         const std::optional<QRectF>& rect,
                                                         const QList<MSExportFormat>& formats) const
{
    if (!layer)
        throw YLHostException(QStringLiteral("no layer to export"));
    MSExportRequest::Content content = MSExportRequest::Content::Layer;
    if (dynamic_cast<const MSPage*>(layer.get()))
        content = MSExportRequest::Content::Page;
    else if (dynamic_cast<const MSSliceLayer*>(layer.get()))
        content = MSExportRequest::Content::Slice;
    // Measured once before the loop, so every format and scale covers the same area. A given
    // rectangle skips the measuring.
    const QRectF area = rect ? *rect : rectForLayer(*layer);
    QList<MSExportRequest> requests;
    for (const MSExportFormat& format : formats)
        requests.append(MSExportRequest(layer, content, area, format.scale(), format.fileFormat()));
    return requests;
}
