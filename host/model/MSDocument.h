#pragma once

#include "model/MSLayer.h"
#include "model/YLHostReadError.h"
#include "model/YLHostReadOptions.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class MSContentDrawView;
class MSDocumentData;
class MSLayerArray;
class MSPage;

// An open document: its file and its model (documentData). Read one with readFromFile.
//
// A document is read completely (every page) on the calling thread plus workers for the pages;
// images stay in the file and are read when asked.
class MSDocument : public QObject
{
    Q_OBJECT
public:
    ~MSDocument() override;

    // Reads a .sketch file. On failure returns nullptr and says why (SQLite documents of hosts before
    // 43, damaged archives, missing pages, malformed JSON, documents of a newer host, ...).
    static std::unique_ptr<MSDocument> readFromFile(const QString& path, YLHostReadError* error = nullptr,
                                                    const YLHostReadOptions& options = {});
    // The same from bytes in memory (fileURL stays empty).
    static std::unique_ptr<MSDocument> readFromData(const QByteArray& bytes, YLHostReadError* error = nullptr,
                                                    const YLHostReadOptions& options = {});

    // Writes the document as a .sketch file. Values the model does not know are written back as read;
    // other entries (images, previews, fonts) are copied from the file read. Does not change fileURL.
    bool writeToFile(const QString& path, QString* error = nullptr) const;

    MSDocumentData* documentData() const { return m_data.get(); }
    QList<std::shared_ptr<MSPage>> pages() const;
    // The file the document was read from; empty for one read from memory.
    QUrl fileURL() const { return m_fileURL; }
    void setFileURL(const QUrl& url) { m_fileURL = url; }
    // The file name without its extension, "" without a file.
    QString displayName() const;
    // What the reader had to do about the file.
    QStringList warnings() const;

    // The application level (main thread, defined in app/): selection, the page shown, saving and closing.
    // The selected layers in the order they were selected; layers no longer in this document drop out.
    MSLayerArray selectedLayers() const;
    void setSelectedLayers(const QList<MSLayerPtr>& layers);
    // The page shown; until one is set, the page the document was saved on.
    std::shared_ptr<MSPage> currentPage() const;
    void setCurrentPage(const std::shared_ptr<MSPage>& page);
    // The canvas that shows the current page.
    MSContentDrawView* contentDrawView();
    // Whether the document has a window. A hidden document never becomes the current document.
    bool isDisplayed() const { return m_displayed; }
    // Whether the model changed since it was read or last saved in place.
    bool hasUnautosavedChanges() const;
    // Writes the document as typeName "Sketch Document". Save operation 0 saves in place and 1 saves as
    // (both make url the document's file); 2 writes a copy and changes nothing else. The completion
    // runs afterwards on the main thread with "" or what went wrong.
    void saveToURL(const QUrl& url, const QString& typeName, int saveOperation,
                   std::function<void(const QString& error)> completion);
    // The Save command: in place, or through the host's save panel for a document without a file.
    // didSave runs afterwards on the main thread; false when the panel was cancelled or writing failed.
    void saveDocumentWithDelegate(std::function<void(MSDocument* document, bool didSave)> didSave);
    // The document controller forgets the document, and it is deleted once control returns to the event loop.
    void close();

signals:
    void selectionChanged();
    void currentPageChanged();

protected:
    explicit MSDocument(std::unique_ptr<MSDocumentData> data, QObject* parent = nullptr);

private:
    std::unique_ptr<MSDocumentData> m_data;
    QUrl m_fileURL;

    QList<std::weak_ptr<MSLayer>> m_selection;
    std::weak_ptr<MSPage> m_currentPage;
    bool m_displayed = true;
    MSContentDrawView* m_contentDrawView = nullptr; // a child, made on first use
    quint64 m_savedEditCount = 0;

    friend class MSDocumentController;
};
