#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class MSDocument;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// A document's window in the host: its pages, the current page's layers (as a list until the
// renderer draws the canvas) and the selection. Plug-ins recognise it by its class name.
class MSDocumentWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSDocumentWindow)

public:
    explicit MSDocumentWindow(std::unique_ptr<MSDocument> document, QWidget* parent = nullptr);
    ~MSDocumentWindow() override;

    MSDocument* document() const { return m_document.get(); }
    int currentPageIndex() const { return m_currentPage; }
    void setCurrentPageIndex(int index);
    // The object ids of the selected layers, in the order of the layer list.
    QStringList selectedLayerIDs() const;
    // Selects layers by object id on the current page; unknown ids are skipped.
    void selectLayers(const QStringList& objectIDs);

signals:
    void selectionChanged(const QStringList& objectIDs);
    void pageChanged(int index);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showPage();

    std::unique_ptr<MSDocument> m_document;
    int m_currentPage = 0;
    QPointer<QListWidget> m_pageList;
    QPointer<QTreeWidget> m_layerTree;
    bool m_filling = false;
};
