/*
 * Keeps the page as an image drawn in advance and paints it to the widget, with the selection's
 * outlines on top. A refresh or a resize only marks the image stale; the next paint or drop draws
 * it again and works out m_toView with it. Mouse and drop points go through the inverse of that
 * transform to reach canvas coordinates, so image and transform must be renewed together.
 */
#include "shell/YLHostCanvasView.h"

#include "app/MSLayerArray.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSPage.h"
#include "render/YLHostRenderer.h"
#include "shell/YLHostCanvasDrop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kMargin = 24;
const QColor kCanvas(0xf0, 0xf0, 0xf0);
const QColor kSelection(0x1a, 0x73, 0xe8);

} // namespace

YLHostCanvasView::YLHostCanvasView(MSDocument* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("canvas"));
    setMinimumSize(240, 200);
    setAcceptDrops(true);
    // A selection change may follow a change of the page's layers (a drop, a plug-in's edit).
    connect(document, &MSDocument::selectionChanged, this, &YLHostCanvasView::refresh);
    connect(document, &MSDocument::currentPageChanged, this, &YLHostCanvasView::refresh);
}

void YLHostCanvasView::refresh()
{
    // Nothing is drawn yet: update() merges requests, so several changes in a row cost one
    // drawing.
    m_stale = true;
    update();
}

void YLHostCanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_stale = true;
}

void YLHostCanvasView::render()
{
    m_stale = false;
    // The image is sized in device pixels, and the ratio set below lets it be painted in view
    // units: at a ratio of 2, a 400 by 300 view gets 800 by 600 pixels.
    m_page = QImage(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    m_page.setDevicePixelRatio(devicePixelRatioF());
    m_page.fill(kCanvas);
    // Reset before the early returns, so an empty page does not keep the mapping of the page shown
    // before.
    m_toView = QTransform();
    const std::shared_ptr<MSPage> page = m_document ? m_document->currentPage() : nullptr;
    if (!page)
        return;
    YLHostRenderer renderer(YLHostRenderer::Options{true, false});
    QRectF bounds;
    for (const MSLayerPtr& layer : page->layers())
        if (layer->isVisible())
            bounds |= renderer.absoluteInfluenceRect(*layer);
    // With nothing visible there is nothing to fit, and the divisions below need a width and
    // height above zero.
    if (bounds.isEmpty())
        return;
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // The tighter side decides, and 2 caps the enlargement. A 640 by 400 view leaves 592 by 352
    // inside the margins; bounds of 1184 by 352 give the ratios 0.5 and 1, so the scale is 0.5.
    const double scale = std::min({area.width() / bounds.width(), area.height() / bounds.height(), 2.0});
    // The scale is applied before the shift, so the offset is in view units and brings the two
    // centres together.
    const QPointF offset = area.center() - bounds.center() * scale;
    m_toView = QTransform::fromScale(scale, scale) * QTransform::fromTranslate(offset.x(), offset.y());
    QPainter painter(&m_page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(m_toView);
    renderer.drawLayers(painter, page->layers());
}

void YLHostCanvasView::paintEvent(QPaintEvent*)
{
    if (m_stale)
        render();
    QPainter painter(this);
    painter.drawImage(0, 0, m_page);
    if (!m_document)
        return;
    // The painter has no canvas transform here; the rectangles are mapped instead, so the outline
    // is equally thick at every scale.
    painter.setPen(QPen(kSelection, 1.5));
    painter.setBrush(Qt::NoBrush);
    for (const MSLayerPtr& layer : m_document->selectedLayers().layers())
        painter.drawRect(m_toView.mapRect(layer->absoluteRect()));
}

void YLHostCanvasView::mousePressEvent(QMouseEvent* event)
{
    const std::shared_ptr<MSPage> page = m_document ? m_document->currentPage() : nullptr;
    if (!page)
        return;
    const QPointF point = m_toView.inverted().map(event->position());
    const QList<MSLayerPtr> layers = page->layers();
    // The topmost layer under the pointer: the last drawn.
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        // The whole rectangle counts, so a click on an empty part of a layer's frame selects it
        // too.
        if ((*it)->isVisible() && (*it)->absoluteRect().contains(point)) {
            m_document->setSelectedLayers({*it});
            return;
        }
    }
    m_document->setSelectedLayers({});
}

void YLHostCanvasView::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_document && YLHostCanvasDrop::canTake(event->mimeData())) {
        // Copying is set whatever the sender proposed, so it is not asked to remove its data as
        // for a move.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void YLHostCanvasView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_document && YLHostCanvasDrop::canTake(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void YLHostCanvasView::dropEvent(QDropEvent* event)
{
    MSDocumentData* data = m_document ? m_document->documentData() : nullptr;
    if (!data) {
        event->ignore();
        return;
    }
    // After a change or a resize m_toView is out of date until the page is drawn, and the drop
    // point would land in the wrong place.
    if (m_stale)
        render();
    const MSLayerPtr layer = YLHostCanvasDrop::layerForMimeData(*data, event->mimeData());
    const QPointF point = m_toView.inverted().map(event->position());
    if (!layer || !YLHostCanvasDrop::dropLayer(*m_document, layer, point)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    refresh();
}
