#pragma once

#include <QString>

// One library of the host's library list, as the library window compares it with cloud libraries.
struct YLLocalLibraryInfo
{
    QString _id;
    QString type = QStringLiteral("Library");
    QString name;
    QString updateAt;
    QString libraryType;
    QString lastModifiedAt;
    bool valid = false;
    bool enabled = false;
};
