/*
 * Keeps the open documents in opening order, the displayed ones also front to back, and tracks the
 * current one. Documents enter through adopt, whether read at once, read on the reader thread or
 * handed in, and leave through removeDocument. Both ways of opening a file first look for it among
 * the open documents. The asynchronous one reads on the pool thread, then returns to the
 * controller's thread for all work on the lists.
 */
#include "app/MSDocumentController.h"

#include "app/YLHostSavePanel.h"
#include "model/MSDocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

namespace {

// Resolves symbolic links, so that two paths to one file compare equal. canonicalFilePath is empty
// for a file that does not exist, such as one deleted while open, so the absolute path stands in.
// A URL that is not a local file gives an empty string.
QString canonicalPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const QFileInfo info(url.toLocalFile());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

// Documents are read on one thread of their own: reads then reuse that thread's warm memory instead of
// faulting in fresh pages on whichever pool thread is free (several times slower on a cold thread), and never
// wait behind other work.
QThreadPool* MSDocumentController::readerPool()
{
    if (!m_readerPool) {
        m_readerPool = std::make_unique<QThreadPool>();
        m_readerPool->setMaxThreadCount(1);
    }
    return m_readerPool.get();
}

MSDocumentController* MSDocumentController::sharedDocumentController()
{
    // Never deleted: documents may be referred to until the process ends.
    static MSDocumentController* const controller = [] {
        auto* created = new MSDocumentController;
        // The first call may come from another thread; queued calls to the controller must still
        // run on the application's thread.
        if (QCoreApplication* application = QCoreApplication::instance())
            created->moveToThread(application->thread());
        return created;
    }();
    return controller;
}

MSDocumentController::MSDocumentController() = default;

MSDocumentController::~MSDocumentController() = default;

void MSDocumentController::setSavePanel(std::unique_ptr<YLHostSavePanel> panel)
{
    m_savePanel = std::move(panel);
}

bool MSDocumentController::setCurrentDocument(MSDocument* document)
{
    // Null passes this check and leaves the front-to-back order untouched.
    if (document && (!m_documents.contains(document) || !document->isDisplayed()))
        return false;
    if (document) {
        // Removing before prepending keeps each document in the order once; one shown for the
        // first time is simply added.
        m_frontToBack.removeOne(document);
        m_frontToBack.prepend(document);
    }
    if (m_current != document) {
        m_current = document;
        emit currentDocumentChanged(document);
    }
    return true;
}

QList<MSDocument*> MSDocumentController::documents() const
{
    return m_documents;
}

QList<MSDocument*> MSDocumentController::orderedDocuments() const
{
    return m_frontToBack;
}

MSDocument* MSDocumentController::documentForURL(const QUrl& url) const
{
    const QString path = canonicalPath(url);
    if (path.isEmpty())
        return nullptr;
    for (MSDocument* document : m_documents) {
        // A document without a file has an empty path here and cannot match, since path is not
        // empty.
        if (canonicalPath(document->fileURL()) == path)
            return document;
    }
    return nullptr;
}

void MSDocumentController::show(MSDocument* document)
{
    // The flag has to be set first, because setCurrentDocument refuses hidden documents.
    document->m_displayed = true;
    setCurrentDocument(document);
}

MSDocument* MSDocumentController::adopt(std::unique_ptr<MSDocument> document, bool display)
{
    // Ownership passes from the unique_ptr to the Qt parent, which requires the document to live
    // in the controller's thread already. documentAdded goes out before show, so listeners know
    // the document before it becomes current.
    MSDocument* adopted = document.release();
    adopted->setParent(this);
    adopted->m_displayed = display;
    m_documents.append(adopted);
    emit documentAdded(adopted);
    if (display)
        show(adopted);
    return adopted;
}

MSDocument* MSDocumentController::addDocument(std::unique_ptr<MSDocument> document, bool display)
{
    return document ? adopt(std::move(document), display) : nullptr;
}

MSDocument* MSDocumentController::openDocument(const QString& path, bool display, YLHostReadError* error)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // When the file is already open, error is left untouched.
    if (MSDocument* open = documentForURL(url)) {
        if (display)
            show(open);
        return open;
    }
    std::unique_ptr<MSDocument> document = MSDocument::readFromFile(path, error);
    return document ? adopt(std::move(document), display) : nullptr;
}

void MSDocumentController::openDocumentWithContentsOfURL(const QUrl& url, bool display, OpenCompletion completion)
{
    // Every outcome goes through finish. The guarded pointer covers a document removed before the
    // queued call runs; the completion then gets nullptr.
    auto finish = [this, completion = std::move(completion)](MSDocument* document, bool wasOpen,
                                                             const YLHostReadError& error) {
        // Always later, never inside the call, as the host does.
        QMetaObject::invokeMethod(
            this,
            [completion, document = QPointer<MSDocument>(document), wasOpen, error] {
                if (completion)
                    completion(document.data(), wasOpen, error);
            },
            Qt::QueuedConnection);
    };

    if (!url.isLocalFile()) {
        finish(nullptr, false,
               {YLHostReadError::Code::CannotOpen,
                QStringLiteral("Only files on this computer can be opened: %1").arg(url.toString())});
        return;
    }
    if (MSDocument* open = documentForURL(url)) {
        if (display)
            show(open);
        finish(open, true, {});
        return;
    }

    const QString path = url.toLocalFile();
    QThread* mainThread = thread();
    readerPool()->start([this, path, display, mainThread, finish] {
        YLHostReadError error;
        std::unique_ptr<MSDocument> document = MSDocument::readFromFile(path, &error);
        // An object can only be pushed away from the thread it lives in, so the move happens here
        // on the reader thread, before the document is handed over.
        if (document)
            document->moveToThread(mainThread);
        // The unique_ptr cannot travel through a copyable functor; the raw pointer is adopted at once.
        MSDocument* read = document.release();
        QMetaObject::invokeMethod(
            this,
            [this, read, display, error, finish] {
                // Taking ownership back first lets the early return below delete a document that
                // is not needed. If one file is requested twice in quick succession, both requests
                // may read it; the second then finds the first's document, drops its own and
                // reports it as already open.
                std::unique_ptr<MSDocument> owned(read);
                if (!owned) {
                    finish(nullptr, false, error);
                    return;
                }
                // The same file may have been opened meanwhile; keep the first.
                if (MSDocument* open = documentForURL(owned->fileURL())) {
                    if (display)
                        show(open);
                    finish(open, true, {});
                    return;
                }
                finish(adopt(std::move(owned), display), false, {});
            },
            Qt::QueuedConnection);
    });
}

void MSDocumentController::removeDocument(MSDocument* document)
{
    // A repeated removal stops here, so the signal and the deletion happen once.
    if (!document || !m_documents.removeOne(document))
        return;
    m_frontToBack.removeOne(document);
    emit documentRemoved(document);
    if (m_current == document) {
        // The next window comes to the front, as closing a window does.
        m_current = nullptr;
        // With A in front of B, closing A makes B current and sends one signal for B. With nothing
        // left, setCurrentDocument sees no change, as m_current was just cleared, so the signal
        // for null is sent separately.
        setCurrentDocument(m_frontToBack.value(0, nullptr));
        if (!m_current)
            emit currentDocumentChanged(nullptr);
    }
    // Deferred because the call may come from the document's own close(), which is still running.
    document->deleteLater();
}

void MSDocumentController::closeAllDocuments()
{
    // Iterates over a copy, since removeDocument changes m_documents.
    const QList<MSDocument*> open = m_documents;
    for (MSDocument* document : open)
        removeDocument(document);
}
