#pragma once

#include <QString>
#include <QStringList>

inline const QString CACHE_LINT_CHECK_LIBS = QStringLiteral("lint_check_libs");
inline const QString CACHE_LINT_IGNORE_ITEMS = QStringLiteral("lint_ignore_items");

// The lint window's settings store in the settings suite.
class YLLintCache
{
public:
    static QStringList keys() { return {CACHE_LINT_CHECK_LIBS, CACHE_LINT_IGNORE_ITEMS}; }
    static void clear();
};
