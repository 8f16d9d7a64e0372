#pragma once

#include "model/YLHostReadError.h"
#include "model/YLHostReadOptions.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

class MSDocumentData;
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

protected:
    explicit MSDocument(std::unique_ptr<MSDocumentData> data, QObject* parent = nullptr);

private:
    std::unique_ptr<MSDocumentData> m_data;
    QUrl m_fileURL;
};
