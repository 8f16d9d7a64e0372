#pragma once

// Internal to the host library: the model back into a .sketch archive.

#include <QString>

struct YLHostDocumentStorage;

class YLHostSketchWriter
{
public:
    // Writes every JSON entry from the model and copies the other entries from the source archive
    // unchanged. The file is replaced only when everything was written.
    static bool write(YLHostDocumentStorage& storage, const QString& path, QString* error);
};
