#pragma once

#include "model/MSExportFormat.h"
#include "model/MSModelObject.h"
#include "render/MSExportRequest.h"

#include <QList>
#include <QRectF>
#include <QVariantMap>

#include <optional>

class MSPage;

// The host's exporter front: turns a layer (or page) and export formats into export requests, with the
// rectangle each covers. Options as the host takes them: "formats" ("png", "png,svg" or a list) and
// "scales" (a list of numbers or "1,2"); "output", "compact" and "save-for-web" are accepted and unused.
//
// Rectangles (canvas coordinates) when none is given:
// - a page: the union of what its layers paint (rectToExportForPage);
// - an artboard, frame or symbol master: its frame;
// - a slice: its frame, over what lies under it;
// - any other layer: what it paints, shadows, borders and blurs included.
// A given rectangle is used as it is (cut exports and tiles).
class MSSelfContainedHighLevelExporter : public MSModelObject
{
public:
    explicit MSSelfContainedHighLevelExporter(const QVariantMap& options = {});
    static std::unique_ptr<MSSelfContainedHighLevelExporter> initWithOptions(const QVariantMap& options);

    QString className() const override { return QStringLiteral("MSSelfContainedHighLevelExporter"); }

    QVariantMap options() const { return m_options; }
    // Every format at every scale, formats first: png@1, png@2, svg@1, ...
    QList<MSExportFormat> formatsToExport() const;
    QRectF rectToExportForPage(const MSPage& page) const;
    // One request per format. Throws YLHostException without a layer.
    QList<MSExportRequest> exportRequestsForLayer(const std::shared_ptr<MSLayer>& layer,
                                                  const std::optional<QRectF>& rect,
                                                  const QList<MSExportFormat>& formats) const;
    // What renders the requests (there is one driver: QPainter).
    QString driver() const { return QStringLiteral("QPainter"); }

    // The canvas rectangle of a layer by the rules above.
    static QRectF rectForLayer(const MSLayer& layer);
    static bool isArtboardLike(const MSLayer& layer);

private:
    QVariantMap m_options;
};
