#pragma once

#include <QImage>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include "model/MSDocument.h"

// The canvas of a document window: the current page drawn by the renderer, fitted into the view,
// with the selection outlined. Clicking a top-level layer selects it; clicking the canvas clears.
// SVG, PNG and PDF data dropped on it become layers at the drop point.
class YLHostCanvasView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLHostCanvasView)

public:
    explicit YLHostCanvasView(MSDocument* document, QWidget* parent = nullptr);

    // Draws the page again (after the page changed).
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void render();

    QPointer<MSDocument> m_document;
    QImage m_page;       // the page drawn at the view's size
    QTransform m_toView; // canvas coordinates to the view's
    bool m_stale = true;
};
