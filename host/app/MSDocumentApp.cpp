/*
 * Keeps a document's selection and shown page as weak references that are checked against the
 * document's data when read, so layers and pages removed meanwhile drop out by themselves. Saving
 * funnels into saveToURL, which writes at once but reports through the event loop; a document
 * without a file goes through the controller's save panel first. Closing is handed to the shared
 * controller.
 */
#include "model/MSDocument.h"

#include "app/MSContentDrawView.h"
#include "app/MSDocumentController.h"
#include "app/MSLayerArray.h"
#include "app/YLHostSavePanel.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/YLHostLayerFactory_p.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The document's application level: selection, the page shown, saving and closing (main thread).

MSLayerArray MSDocument::selectedLayers() const
{
    QList<MSLayerPtr> layers;
    // Skips a layer that is gone, belongs to other document data or sits on no page. The stored
    // list itself is left alone, so a layer put back on a page counts as selected again.
    for (const std::weak_ptr<MSLayer>& weak : m_selection) {
        MSLayerPtr layer = weak.lock();
        if (layer && layer->documentData() == m_data.get() && layer->parentPage())
            layers.append(layer);
    }
    return MSLayerArray(layers);
}

void MSDocument::setSelectedLayers(const QList<MSLayerPtr>& layers)
{
    m_selection.clear();
    for (const MSLayerPtr& layer : layers) {
        if (layer && layer->documentData() == m_data.get())
            m_selection.append(layer);
    }
    emit selectionChanged();
}

std::shared_ptr<MSPage> MSDocument::currentPage() const
{
    if (std::shared_ptr<MSPage> page = m_currentPage.lock(); page && m_data->pages().contains(page))
        return page;
    // Without a valid remembered page the stored index decides, clamped to the list: with 3 pages,
    // index 7 gives 2, the last. With no pages both bounds are 0 and value(0) returns a null page.
    const QList<std::shared_ptr<MSPage>> pages = m_data->pages();
    return pages.value(std::clamp(m_data->currentPageIndex(), 0, std::max(0, int(pages.size()) - 1)));
}

void MSDocument::setCurrentPage(const std::shared_ptr<MSPage>& page)
{
    if (!page || !m_data->pages().contains(page) || m_currentPage.lock() == page)
        return;
    m_currentPage = page;
    // The selection belongs to the page that was shown.
    m_selection.clear();
    // Both members change before either signal, so a listener to the first already finds the new
    // page with an empty selection.
    emit currentPageChanged();
    emit selectionChanged();
}

bool MSDocument::hasUnautosavedChanges() const
{
    // saveToURL notes the count only for operations 0 and 1, so saving a copy does not make an
    // edited document count as saved.
    return YLHostLayerFactory::storageOf(*m_data)->editCount != m_savedEditCount;
}

void MSDocument::saveToURL(const QUrl& url, const QString& typeName, int saveOperation,
                           std::function<void(const QString& error)> completion)
{
    QString error;
    if (typeName != u"Sketch Document"_s) {
        error = u"Documents of the type \"%1\" cannot be written."_s.arg(typeName);
    } else if (!url.isLocalFile()) {
        error = u"Documents can only be saved to files on this computer."_s;
    } else if (writeToFile(url.toLocalFile(), &error)) {
        // Saving in place or as another file makes that file the document's; saving a copy does not.
        if (saveOperation == 0 || saveOperation == 1) {
            m_fileURL = QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath());
            m_savedEditCount = YLHostLayerFactory::storageOf(*m_data)->editCount;
        }
    }
    // Success and failure both answer through the queue, after this call has returned. The
    // document is the context object, so if it is destroyed first, the completion never runs.
    QMetaObject::invokeMethod(
        this,
        [completion = std::move(completion), error] {
            if (completion)
                completion(error);
        },
        Qt::QueuedConnection);
}

void MSDocument::saveDocumentWithDelegate(std::function<void(MSDocument* document, bool didSave)> didSave)
{
    // Capturing plain this is enough here, because saveToURL queues the call with this document as
    // its context.
    auto finish = [this, didSave](const QString& error) {
        if (didSave)
            didSave(this, error.isEmpty());
    };
    if (!m_fileURL.isEmpty()) {
        saveToURL(m_fileURL, u"Sketch Document"_s, 0, finish);
        return;
    }
    YLHostSavePanel* panel = MSDocumentController::sharedDocumentController()->savePanel();
    if (!panel) {
        QMetaObject::invokeMethod(
            this,
            [this, didSave] {
                if (didSave)
                    didSave(this, false);
            },
            Qt::QueuedConnection);
        return;
    }
    const QString suggested = u"Untitled.sketch"_s;
    panel->chooseSaveLocation(this, suggested,
                              [self = QPointer<MSDocument>(this), finish, didSave](const std::optional<QString>& path) {
                                  // The panel may answer after the document is gone, hence the
                                  // guarded pointer.
                                  if (!self)
                                      return;
                                  // No path means the user cancelled; that is reported through the
                                  // queue too, so didSave never runs inside the panel's callback.
                                  if (!path) {
                                      QMetaObject::invokeMethod(
                                          self.data(),
                                          [self, didSave] {
                                              if (self && didSave)
                                                  didSave(self.data(), false);
                                          },
                                          Qt::QueuedConnection);
                                      return;
                                  }
                                  // Operation 1 makes the chosen file the document's own, so the
                                  // next save skips the panel.
                                  self->saveToURL(QUrl::fromLocalFile(*path), u"Sketch Document"_s, 1, finish);
                              });
}

void MSDocument::close()
{
    MSDocumentController::sharedDocumentController()->removeDocument(this);
}

MSContentDrawView* MSDocument::contentDrawView()
{
    if (!m_contentDrawView)
        m_contentDrawView = new MSContentDrawView(this);
    return m_contentDrawView;
}
