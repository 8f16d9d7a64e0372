#pragma once

#include <QList>
#include <QString>

// One planned image file of an export job: its format and scale or scales.
struct YLModelLayerExportOption
{
    QString format;     // "png" or "svg"
    QString sliceSacle; // the label the file is filed under in a high-definition slice record
    QList<double> scales;
};
