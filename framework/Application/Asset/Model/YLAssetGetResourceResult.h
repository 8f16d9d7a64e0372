#pragma once

#include <QString>
#include <QVariantList>

// What one read of host resources gave: code 0 with the read items, or code 1 when a selected layer's
// style has changes its shared style lacks (then `message` explains, and `data` holds {"name": that
// shared style's name}).
struct YLAssetGetResourceResult
{
    qint32 code = 0;
    QString message;
    QVariantList data;
};
