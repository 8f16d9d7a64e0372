#pragma once

#include <QRectF>
#include <QString>

// Where one chosen artboard sits in the hidden copy when the copy step collects it.
struct YLDesignUploadArtboardInfo
{
    QString pageID;
    QString pageName;
    // The artboard's frame in the host's canvas coordinates.
    QRectF frame;
};
