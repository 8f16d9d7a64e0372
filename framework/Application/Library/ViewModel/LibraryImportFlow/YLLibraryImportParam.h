#pragma once

#include <QString>

// What an import needs of a cloud library: its file's address, its name (which names the folder and
// the file) and the cloud time of the file.
struct YLLibraryImportParam
{
    QString url;
    QString libID;
    QString fileId;
    QString fileName;
    QString fileUpdateAt;
};
