#include "model/YLHostSafeName.h"

#include <QStringList>

namespace YLHostSafeName {

std::optional<QString> fileName(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (QChar c : text) {
        const bool unsafe = c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f;
        name.append(unsafe ? QChar(u'_') : c);
    }
    if (name.size() > kMaxNameLength) {
        name.truncate(kMaxNameLength);
        // Do not leave half of a surrogate pair at the end.
        if (name.back().isHighSurrogate())
            name.chop(1);
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

bool isSafeEntryPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\'))
        return false;
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // A trailing "/" marks a folder entry.
        if (part.isEmpty() && i == parts.size() - 1 && i > 0)
            continue;
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        for (QChar c : part) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
        }
        // A drive-like first component ("C:") would be absolute on other systems.
        if (i == 0 && part.size() == 2 && part[1] == u':')
            return false;
    }
    return true;
}

} // namespace YLHostSafeName
