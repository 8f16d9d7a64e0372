#pragma once

#include "model/MSRect.h"
#include "model/MSSwatch.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QRecursiveMutex>
#include <QString>

#include <memory>

class MSDocument;
class MSLayer;
class MSLayerGroup;
class MSSymbolMaster;
class QThreadPool;

// The bridge through which the plug-in asks the host to render a layer, a page or part of an artboard
// as image data, to detach symbol instances, and to read a document's swatches, symbols and layer
// bounds, whichever host release runs. Detach, swatches, symbols and the influence rectangle take the
// instance's lock; image export runs without it, so exports may run concurrently.
class YLAdapterService
{
public:
    YLAdapterService() = default;
    YLAdapterService(const YLAdapterService&) = delete;
    YLAdapterService& operator=(const YLAdapterService&) = delete;

    // The shared instance, made on first use.
    static YLAdapterService* instance();

    // The image data of the first export request for the layer (or page) in the format ("png", "svg", ...)
    // at the first scale; with `isCut` the cut rectangle, moved by the origin of the layer's artboard, is
    // exported instead of the layer's own rectangle. Empty when the host fails; the failure is logged.
    // The document is not used.
    QByteArray layerExporter(const std::shared_ptr<MSLayer>& layer, MSDocument* document, const QString& format,
                             const QList<double>& scales, bool isCut, const MSRect& rect);
    // The part of an artboard (or any layer) within `area`, given in the layer's own coordinates, as a
    // slice over that area inside the layer would export it; the layer and its document stay unchanged,
    // so it may be drawn on any thread. Empty when the host fails.
    QByteArray layerAreaExporter(const std::shared_ptr<MSLayer>& layer, const QString& format, double scale,
                                 const QRectF& area);
    // The threads image exports run on, one per core, shared by every export of the process: the host's
    // export threads, so an image's encoding is helped only by threads the workers leave free.
    static QThreadPool* exportPool();
    // The group that replaces the symbol instance (nested instances detached too when recursively is
    // set); nullptr for a layer that is no instance or an instance that cannot be detached.
    // A group prepareDetach made for the instance (on any thread) leaves the main thread only the swap.
    std::shared_ptr<MSLayerGroup> detach(const std::shared_ptr<MSLayer>& instance, bool recursively,
                                         std::shared_ptr<MSLayerGroup> prepared = nullptr);
    // The group a non-recursive detach puts in the instance's place, built without changing the document.
    std::shared_ptr<MSLayerGroup> prepareDetach(const std::shared_ptr<MSLayer>& instance);
    // The document's colour swatches; none on a host of 68 or older.
    QList<MSSwatch> getSwatches(MSDocument* document);
    // The document's own symbol masters.
    QList<std::shared_ptr<MSSymbolMaster>> getSymbols(MSDocument* document);
    // What the layer paints on the canvas (shadows, borders and blurs included); the zero rectangle for
    // no layer.
    QRectF getAbsoluteInfluenceRect(const std::shared_ptr<MSLayer>& layer);
    // The layer's rectangle relative to its artboard; for a rotated layer the size of its rotated bounds.
    QRectF getAbsoluteRect(const std::shared_ptr<MSLayer>& layer) const;
    // The bounding rectangle of the rectangle turned by the angle (degrees) about its centre.
    static QRectF rectRotate(const QRectF& rect, double rotation);

private:
    QRecursiveMutex m_lock; // detach, swatches, symbols and the influence rectangle; never the export
};
