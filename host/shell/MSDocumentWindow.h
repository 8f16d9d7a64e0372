#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include "model/MSDocument.h"

class QListWidget;
class QTreeWidget;
class YLHostCanvasView;

// A document's window in the host: its pages, the current page drawn on the canvas, the page's
// layers as a list, and the selection (kept by the document, so plug-ins see the same). Plug-ins
// recognise it by its class name.
class MSDocumentWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSDocumentWindow)

public:
    // The window shows a document the document controller owns.
    explicit MSDocumentWindow(MSDocument* document, QWidget* parent = nullptr);
    ~MSDocumentWindow() override;

    MSDocument* document() const { return m_document; }
    int currentPageIndex() const;
    void setCurrentPageIndex(int index);
    // The object ids of the selected layers, in selection order.
    QStringList selectedLayerIDs() const;
    // Selects layers by object id; unknown ids are skipped.
    void selectLayers(const QStringList& objectIDs);

signals:
    void closed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPage();
    void showSelection();

    QPointer<MSDocument> m_document;
    QPointer<QListWidget> m_pageList;
    QPointer<YLHostCanvasView> m_canvas;
    QPointer<QTreeWidget> m_layerTree;
    bool m_filling = false;
};
