/*
 * Wraps the model that the reader produces and hands it to the writer. Both read functions pass
 * reader failures on as nullptr, so a document that exists has its data. The storage's edit count
 * at construction is the mark for later changes.
 */
#include "model/MSDocument.h"

#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/YLHostLayerFactory_p.h"
#include "model/YLHostSketchReader_p.h"
#include "model/YLHostSketchWriter_p.h"

#include <QFileInfo>

MSDocument::MSDocument(std::unique_ptr<MSDocumentData> data, QObject* parent) : QObject(parent), m_data(std::move(data))
{
    // What the reader changed while reading is not an edit of the user's.
    m_savedEditCount = YLHostLayerFactory::storageOf(*m_data)->editCount;
}

// Defined here because the header only declares MSDocumentData, and unique_ptr needs the complete
// type to delete it.
MSDocument::~MSDocument() = default;

std::unique_ptr<MSDocument> MSDocument::readFromFile(const QString& path, YLHostReadError* error,
                                                     const YLHostReadOptions& options)
{
    std::unique_ptr<MSDocumentData> data = YLHostSketchReader::readFile(path, options, error);
    if (!data)
        return nullptr;
    std::unique_ptr<MSDocument> document(new MSDocument(std::move(data)));
    // Made absolute, so a later change of the working directory does not redirect the document.
    document->m_fileURL = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return document;
}

std::unique_ptr<MSDocument> MSDocument::readFromData(const QByteArray& bytes, YLHostReadError* error,
                                                     const YLHostReadOptions& options)
{
    std::unique_ptr<MSDocumentData> data = YLHostSketchReader::readBytes(bytes, options, error);
    if (!data)
        return nullptr;
    return std::unique_ptr<MSDocument>(new MSDocument(std::move(data)));
}

// Leaves m_savedEditCount alone, so writing this way does not mark the edits as saved.
bool MSDocument::writeToFile(const QString& path, QString* error) const
{
    const auto& storage = YLHostLayerFactory::storageOf(*m_data);
    return YLHostSketchWriter::write(*storage, path, error);
}

QList<std::shared_ptr<MSPage>> MSDocument::pages() const
{
    return m_data->pages();
}

QString MSDocument::displayName() const
{
    // Only the last extension goes: "a.b.sketch" gives "a.b".
    return m_fileURL.isEmpty() ? QString() : QFileInfo(m_fileURL.toLocalFile()).completeBaseName();
}

QStringList MSDocument::warnings() const
{
    return m_data->warnings();
}
