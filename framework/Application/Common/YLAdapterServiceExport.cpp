// The image export of YLAdapterService.
#include "Application/Common/YLAdapterService.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "render/MSExporter.h"
#include "render/MSSelfContainedHighLevelExporter.h"
#include "render/YLHostColorSpace.h"
#include "render/YLHostParallel.h"
#include "render/YLHostRenderer.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by both exports, which differ only in the rectangle. The callback receives the exporter
// because the rectangle of a page comes from it, and it runs inside the try block, so an exception
// it throws is handled like a failed render. A callback answering nothing leaves the choice of
// rectangle to the exporter.
QByteArray exportLayer(const std::shared_ptr<MSLayer>& layer, const QString& format, const QList<double>& scales,
                       const std::function<std::optional<QRectF>(const MSSelfContainedHighLevelExporter&)>& area)
{
    // The options are a variant map, so the scales have to be boxed one by one.
    QVariantList scaleList;
    for (double scale : scales)
        scaleList.append(scale);
    const QVariantMap options{{QStringLiteral("formats"), format},
                              {QStringLiteral("scales"), scaleList},
                              {QStringLiteral("output"), 0},
                              {QStringLiteral("compact"), 1},
                              {QStringLiteral("save-for-web"), 0}};
    try {
        // Declared before the renderer and so destroyed after it, since the renderer works with
        // this exporter's driver.
        const std::unique_ptr<MSSelfContainedHighLevelExporter> exporter =
            MSSelfContainedHighLevelExporter::initWithOptions(options);
        const QList<MSExportFormat> formats = exporter->formatsToExport();
        const std::optional<QRectF> exportRect = area(*exporter);
        const QList<MSExportRequest> requests = exporter->exportRequestsForLayer(layer, exportRect, formats);
        // Nothing to export is an empty result without a log entry, unlike an exception.
        if (requests.isEmpty())
            return {};
        // Only the first request is rendered, whatever number of formats and scales produced. It
        // refers into the list, which must stay in place until the data is read.
        const MSExportRequest& request = requests.first();
        const MSDocumentData* data = request.immutableDocument();
        // A request without a document falls back to colour space 0.
        const YLHostColorSpace colorSpace =
            YLHostColorSpace::colorSpaceForSketchColorSpace(data ? data->colorSpace() : 0);
        // Newer hosts take the system colour space itself, older ones the colour-space object.
        const std::unique_ptr<MSExporter> renderer =
            YLSketchVersionHelper::instance().isGreateWithString(QStringLiteral("85"))
                ? MSExporter::exporterForRequest(request, colorSpace.CGColorSpace(), exporter->driver())
                : MSExporter::exporterForRequest(request, colorSpace, exporter->driver());
        return renderer->data();
    } catch (const std::exception& exception) {
        // The layer and the scales are tested again here because either may be missing when the
        // export fails.
        YL_LOG(QStringLiteral("slice image failed!"));
        YL_LOG(QStringLiteral("slice info: {\n    layerName: %1,\n    format: %2,\n    scale: %3\n}")
                   .arg(layer ? layer->name() : QStringLiteral("(null)"), format,
                        scales.isEmpty() ? QStringLiteral("(null)") : QString::number(scales.first())));
        return {};
    }
}

} // namespace

// The pool is the one YLHostParallel keeps; nothing is created here, and callers share it with the
// other exports.
QThreadPool* YLAdapterService::exportPool()
{
    return YLHostParallel::threads();
}

QByteArray YLAdapterService::layerExporter(const std::shared_ptr<MSLayer>& layer, MSDocument* document,
                                           const QString& format, const QList<double>& scales, bool isCut,
                                           const MSRect& rect)
{
    Q_UNUSED(document);
    return exportLayer(layer, format, scales, [&](const MSSelfContainedHighLevelExporter& exporter) {
        std::optional<QRectF> exportRect;
        // The class test is what makes the static cast to a page valid.
        if (layer && layer->isKindOfClass(QStringLiteral("MSPage")))
            exportRect = exporter.rectToExportForPage(static_cast<const MSPage&>(*layer));
        // Comes after the page case on purpose: a cut rectangle replaces the page's rectangle.
        if (isCut) {
            // A layer outside any artboard has no origin to move by.
            const MSLayerGroup* artboard = layer ? layer->parentArtboard() : nullptr;
            // With the artboard at (100, 50), a cut of (10, 20) sized 30 by 40 becomes (110, 70)
            // sized 30 by 40.
            const QPointF origin = artboard ? artboard->frame().rect().topLeft() : QPointF();
            exportRect = QRectF(origin.x() + rect.x(), origin.y() + rect.y(), rect.width(), rect.height());
        }
        return exportRect;
    });
}

// The area is carried from the layer to its parent and from there to the canvas, the space the
// export rectangle is given in. The single scale becomes a list of one.
QByteArray YLAdapterService::layerAreaExporter(const std::shared_ptr<MSLayer>& layer, const QString& format,
                                               double scale, const QRectF& area)
{
    return exportLayer(layer, format, {scale}, [&](const MSSelfContainedHighLevelExporter&) -> std::optional<QRectF> {
        if (!layer)
            return std::nullopt;
        // Where a slice over the area would lie on the canvas: the layer's own coordinates carried out.
        return (YLHostRenderer::localToParent(*layer) * YLHostRenderer::parentToCanvas(*layer)).mapRect(area);
    });
}
