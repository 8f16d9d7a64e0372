#pragma once

#include <QString>
#include <QStringList>

// One kind of error (equal type and message) with the layers that have it, in the order the walk met them.
struct YLLintResultClassifyNode
{
    quint32 type = 0;
    QString message;
    QStringList _ids;
};
