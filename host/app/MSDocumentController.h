#pragma once

#include "model/MSDocument.h"
#include "model/YLHostReadError.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>

class YLHostSavePanel;

// The host's list of open documents (main thread only). It owns them: a document lives from its
// opening until it is closed or removed.
//
// Displayed documents are ordered front to back; the current one is the document the user works in.
// Hidden documents (opened with display off) are open and reachable but never current and never in
// the front-to-back order.
class MSDocumentController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSDocumentController)
public:
    static MSDocumentController* sharedDocumentController();

    // The document the user works in, or nullptr (none open, or no document window in front).
    MSDocument* currentDocument() const { return m_current; }
    // Makes a displayed document current and brings it to the front; nullptr leaves none current
    // (another kind of window is in front). A hidden or unknown document is refused.
    bool setCurrentDocument(MSDocument* document);
    // Every open document, hidden ones included, in the order they were opened.
    QList<MSDocument*> documents() const;
    // The displayed documents, front to back.
    QList<MSDocument*> orderedDocuments() const;
    // The open document read from this file, if any.
    MSDocument* documentForURL(const QUrl& url) const;

    // Opens a .sketch file, reading it off the main thread. The completion runs later on the main
    // thread with the document (nullptr on failure), whether it was already open, and the error.
    // A displayed document becomes current; opening an open hidden document with display on shows it.
    using OpenCompletion =
        std::function<void(MSDocument* document, bool documentWasAlreadyOpen, const YLHostReadError& error)>;
    void openDocumentWithContentsOfURL(const QUrl& url, bool display, OpenCompletion completion);
    // The same, at once on the calling (main) thread.
    MSDocument* openDocument(const QString& path, bool display, YLHostReadError* error = nullptr);
    // Takes a document read elsewhere (for example from memory).
    MSDocument* addDocument(std::unique_ptr<MSDocument> document, bool display);
    // Forgets a document; it is deleted once control returns to the event loop. Unknown documents are ignored.
    void removeDocument(MSDocument* document);
    // Closes every document (the host quitting, or a test starting afresh).
    void closeAllDocuments();

    // The save panel that documents without a file ask where to save; without one, such saves are
    // cancelled. The desktop program installs a file dialog, tests a scripted answer.
    YLHostSavePanel* savePanel() const { return m_savePanel.get(); }
    void setSavePanel(std::unique_ptr<YLHostSavePanel> panel);

signals:
    void documentAdded(MSDocument* document);
    void documentRemoved(MSDocument* document);
    void currentDocumentChanged(MSDocument* document);

private:
    QThreadPool* readerPool();
    MSDocumentController();
    ~MSDocumentController() override;
    MSDocument* adopt(std::unique_ptr<MSDocument> document, bool display);
    void show(MSDocument* document);

    QList<MSDocument*> m_documents;   // opening order; owned (children of this object)
    QList<MSDocument*> m_frontToBack; // displayed ones only
    QPointer<MSDocument> m_current;
    std::unique_ptr<YLHostSavePanel> m_savePanel;
    std::unique_ptr<QThreadPool> m_readerPool;
};
