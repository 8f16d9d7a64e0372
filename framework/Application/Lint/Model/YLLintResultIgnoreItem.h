#pragma once

#include <QString>

// A rule that silences every error of one type whose message is exactly this one.
struct YLLintResultIgnoreItem
{
    quint32 type = 0;
    QString message;

    bool operator==(const YLLintResultIgnoreItem&) const = default;
};
