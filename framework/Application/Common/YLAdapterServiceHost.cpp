// Detach, swatches, symbols and layer bounds of YLAdapterService.
#include "Application/Common/YLAdapterService.h"

#include "Application/Common/YLSketchVersionHelper.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostException.h"
#include "render/MSSelfContainedHighLevelExporter.h"
#include "render/YLHostRenderer.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// The cast of an empty pointer gives null, so a missing layer and a layer of another class both
// answer nullptr. The result is meant to be passed to detach as its prepared group.
std::shared_ptr<MSLayerGroup> YLAdapterService::prepareDetach(const std::shared_ptr<MSLayer>& instance)
{
    // No lock: the preparation reads the document and builds a group outside it.
    const auto* symbol = dynamic_cast<const MSSymbolInstance*>(instance.get());
    return symbol ? symbol->detachedGroup() : nullptr;
}

std::shared_ptr<MSLayerGroup> YLAdapterService::detach(const std::shared_ptr<MSLayer>& instance, bool recursively,
                                                       std::shared_ptr<MSLayerGroup> prepared)
{
    // Taken before the document is touched and held until the swap is done. The mutex is
    // recursive, so a nested call on the same thread does not block itself.
    QMutexLocker lock(&m_lock);
    auto* symbol = dynamic_cast<MSSymbolInstance*>(instance.get());
    if (!symbol)
        return nullptr;
    // A prepared group covers only the non-recursive form. With the recursive flag set it is
    // ignored and the host detaches from the start.
    if (prepared && !recursively)
        return symbol->detachStylesAndReplaceWithGroup(std::move(prepared));
    // Hosts after 75 name the two forms apart; older ones take the flag.
    if (YLSketchVersionHelper::instance().isGreateWithString(u"75"_s))
        return recursively ? symbol->detachStylesAndReplaceWithGroupRecursively()
                           : symbol->detachStylesAndReplaceWithGroup();
    return symbol->detachStylesAndReplaceWithGroupRecursively(recursively);
}

QList<MSSwatch> YLAdapterService::getSwatches(MSDocument* document)
{
    QMutexLocker lock(&m_lock);
    // The comparison is strict, so 68 itself still gets the empty list.
    if (!YLSketchVersionHelper::instance().isGreateWithString(u"68"_s))
        return {};
    // A missing document and a document without data both give an empty list.
    MSDocumentData* data = document ? document->documentData() : nullptr;
    return data ? data->allSwatches() : QList<MSSwatch>();
}

QList<std::shared_ptr<MSSymbolMaster>> YLAdapterService::getSymbols(MSDocument* document)
{
    QMutexLocker lock(&m_lock);
    MSDocumentData* data = document ? document->documentData() : nullptr;
    return data ? data->allSymbols() : QList<std::shared_ptr<MSSymbolMaster>>();
}

// The renderer is asked first and the exporter only when it throws a host exception; other
// exceptions pass to the caller, and the locker releases the mutex on the way out.
QRectF YLAdapterService::getAbsoluteInfluenceRect(const std::shared_ptr<MSLayer>& layer)
{
    QMutexLocker lock(&m_lock);
    if (!layer)
        return QRectF(0, 0, 0, 0);
    try {
        return YLHostRenderer().absoluteInfluenceRect(*layer);
    } catch (const YLHostException&) {
        // The exporter's view of the layer: the rectangle of its first export request.
        const auto exporter = MSSelfContainedHighLevelExporter::initWithOptions(
            {{u"formats"_s, u"png"_s}, {u"scales"_s, QVariantList{1}}});
        // The format and scale serve only to form a request. No image is rendered; just the
        // request's rectangle is read.
        const QList<MSExportRequest> requests =
            exporter->exportRequestsForLayer(layer, std::nullopt, exporter->formatsToExport());
        return requests.isEmpty() ? QRectF(0, 0, 0, 0) : requests.first().rect();
    }
}

// Positions are measured from the artboard: a layer at (130, 80) in an artboard at (100, 50) gives
// (30, 30). Without an artboard the origin is (0, 0), so the canvas position is returned. Unlike
// the influence rectangle, this takes no lock.
QRectF YLAdapterService::getAbsoluteRect(const std::shared_ptr<MSLayer>& layer) const
{
    if (!layer)
        return QRectF(0, 0, 0, 0);
    const QRectF rect = layer->rect();
    const double rotation = layer->absoluteRotation();
    const MSLayerGroup* artboard = layer->parentArtboard();
    const QPointF artboardOrigin = artboard ? artboard->absolutePosition() : QPointF();
    if (rotation != 0) {
        // The ruler position: where the turned layer's bounds start, measured from its artboard.
        const QPointF ruler = layer->pathForAbsoluteRect().boundingRect().topLeft() - artboardOrigin;
        // Only the size of the turned rectangle is used; its position is dropped, because the
        // start comes from the layer's path.
        return QRectF(ruler, rectRotate(rect, rotation).size());
    }
    return QRectF(layer->absolutePosition() - artboardOrigin, rect.size());
}

// Turns the four corners about the centre and takes their extremes. A rectangle at (0, 0) sized
// 100 by 50 and turned by 90 degrees keeps its centre (50, 25) and becomes (25, -25) sized 50 by
// 100.
QRectF YLAdapterService::rectRotate(const QRectF& rect, double rotation)
{
    const double theta = rotation / 180 * M_PI;
    const double cosine = std::cos(theta);
    const double sine = std::sin(theta);
    const QPointF centre = rect.center();
    double left = 0, top = 0, right = 0, bottom = 0;
    const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i].x() - centre.x();
        const double dy = corners[i].y() - centre.y();
        const double x = centre.x() + dx * cosine - dy * sine;
        const double y = centre.y() + dx * sine + dy * cosine;
        // The first corner sets all four bounds. Starting from the zeros instead would stretch the
        // result to the origin for a rectangle lying away from it.
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
        top = i == 0 ? y : std::min(top, y);
        bottom = i == 0 ? y : std::max(bottom, y);
    }
    return QRectF(left, top, right - left, bottom - top);
}
