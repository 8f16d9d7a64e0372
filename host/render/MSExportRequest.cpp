/*
 * Holds the export settings with a shared reference to the layer, and asks that layer for its name
 * and document at each call, so later changes show.
 */
#include "render/MSExportRequest.h"

#include "model/MSLayer.h"

MSExportRequest::MSExportRequest(std::shared_ptr<MSLayer> layer, Content content, const QRectF& rect, double scale,
                                 const QString& format)
    : m_layer(std::move(layer)), m_content(content), m_rect(rect), m_scale(scale), m_format(format)
{
}

QString MSExportRequest::name() const
{
    return m_layer ? m_layer->name() : QString();
}

MSDocumentData* MSExportRequest::immutableDocument() const
{
    return m_layer ? m_layer->documentData() : nullptr;
}
