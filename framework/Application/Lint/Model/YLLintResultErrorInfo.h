#pragma once

#include <QString>

// One error of one layer.
struct YLLintResultErrorInfo
{
    QString _id; // the layer's object id
    QString message;
    quint32 type = 0;

    bool operator==(const YLLintResultErrorInfo&) const = default;
};
