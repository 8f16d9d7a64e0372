#pragma once

#include "model/MSModelObject.h"

#include <QRectF>
#include <QString>

#include <memory>

class MSDocumentData;
class MSLayer;

// One image to make: a layer (or page), the canvas rectangle it covers, a scale and a file format.
// MSSelfContainedHighLevelExporter makes requests; MSExporter renders them.
class MSExportRequest : public MSModelObject
{
public:
    // What is drawn inside the rectangle.
    enum class Content {
        Layer, // the layer alone (with its own background when it is an artboard or frame)
        Slice, // what lies under a slice: its artboard, its group's contents, or the page
        Page,  // every layer of a page, artboards as the canvas shows them
    };

    MSExportRequest() = default;
    MSExportRequest(std::shared_ptr<MSLayer> layer, Content content, const QRectF& rect, double scale,
                    const QString& format);

    QString className() const override { return QStringLiteral("MSExportRequest"); }

    std::shared_ptr<MSLayer> layer() const { return m_layer; }
    Content content() const { return m_content; }
    // The rectangle in canvas coordinates.
    QRectF rect() const { return m_rect; }
    double scale() const { return m_scale; }
    // "png", "jpg" or "svg".
    QString format() const { return m_format; }
    // The layer's name, for file names.
    QString name() const;
    // The document of the layer (its colour space, its images); nullptr once it is closed.
    MSDocumentData* immutableDocument() const;

private:
    std::shared_ptr<MSLayer> m_layer;
    Content m_content = Content::Layer;
    QRectF m_rect;
    double m_scale = 1;
    QString m_format = QStringLiteral("png");
};
