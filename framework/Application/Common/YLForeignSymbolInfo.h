#pragma once

#include <QString>

// Where a library symbol made local came from.
struct YLForeignSymbolInfo
{
    QString symbolID;    // the object id of the local copy of the library master
    QString libraryID;   // the library's id
    QString libraryName; // the library's name
};
