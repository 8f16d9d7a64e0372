#pragma once

#include <QString>
#include <QVariant>

// One stored object. A listing keeps "size" and "lastModified" as the texts it read; a metadata
// read holds them as a number and a date; a copy result has size 0 and the listing's date text.
struct YLOSSObjectMeta
{
    QString key;
    QVariant lastModified;
    QString etag;
    QVariant size;
};
