#pragma once

// Internal to the host library: a .sketch archive into the model.

#include "model/YLHostReadError.h"
#include "model/YLHostReadOptions.h"

#include <QByteArray>
#include <QString>

#include <memory>

class MSDocumentData;
class YLHostZipArchive;
struct YLHostDocumentStorage;

class YLHostSketchReader
{
public:
    static std::unique_ptr<MSDocumentData> readFile(const QString& path, const YLHostReadOptions& options,
                                                    YLHostReadError* error);
    static std::unique_ptr<MSDocumentData> readBytes(const QByteArray& bytes, const YLHostReadOptions& options,
                                                     YLHostReadError* error);
    // Parses one JSON text into a document, refusing nesting deeper than maxDepth; strings are copied.
    static bool parseJson(const QByteArray& text, void* document, const QString& entryName, int maxDepth,
                          YLHostReadError* error);
    // The same in place (faster): the text holds the document's strings afterwards and must outlive it, unchanged.
    static bool parseJsonInPlace(QByteArray& text, void* document, const QString& entryName, int maxDepth,
                                 YLHostReadError* error);

private:
    static std::unique_ptr<MSDocumentData> read(std::unique_ptr<YLHostZipArchive> archive,
                                                const std::shared_ptr<YLHostDocumentStorage>& storage,
                                                const YLHostReadOptions& options, YLHostReadError* error);
};
