#pragma once

#include "model/MSModelObject.h"
#include "render/MSExportRequest.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QRect>

#include <memory>

class YLHostColorSpace;

// Renders one export request into PNG, JPG or SVG bytes.
//
// Pixel size: the request's canvas rectangle times the scale, widened outward to whole pixels (errors
// below 1/1000 of a pixel are ignored, so 100 points at 1.1 give 110 pixels, not 111). An empty
// rectangle or an image over 2^28 pixels is refused with YLHostException.
//
// Each exporter draws on its own images, so exports may run on many threads at once as long as no one
// changes the document meanwhile.
class MSExporter : public MSModelObject
{
public:
    explicit MSExporter(MSExportRequest request);
    static std::unique_ptr<MSExporter> exporterForRequest(const MSExportRequest& request, const QColorSpace& colorSpace,
                                                          const QString& driver);
    static std::unique_ptr<MSExporter> exporterForRequest(const MSExportRequest& request,
                                                          const YLHostColorSpace& colorSpace, const QString& driver);

    QString className() const override { return QStringLiteral("MSExporter"); }

    const MSExportRequest& request() const { return m_request; }
    // The encoded image. Throws YLHostException when there is nothing to draw or the image is too large.
    QByteArray data() const;
    // The drawn pixels (for raster formats; JPG on white).
    QImage image() const;

    // The device pixels a canvas rectangle covers at a scale, by the rule above.
    static QRect pixelRect(const QRectF& rect, double scale);
    static constexpr qint64 kMaxPixels = qint64(1) << 28;

private:
    void draw(QPainter& painter, const QRect& pixels) const;

    MSExportRequest m_request;
};
