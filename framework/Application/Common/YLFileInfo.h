#pragma once

#include <QString>
#include <QtGlobal>

// A file's size and modification time, as the library upload reports them.
struct YLFileInfo
{
    qint64 fileSize = 0;    // bytes
    QString fileUpdateTime; // "yyyy/MM/dd HH:mm:ss", local time
};
