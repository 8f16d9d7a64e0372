/*
 * Looks up reply headers by name, ignoring case; the first match wins.
 */
#include "Application/Common/YLReply.h"

QByteArray YLReply::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
