#pragma once

#include "Application/Lint/Model/YLLintResultIgnoreItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

inline const QString CACHE_LINT_CHECK_LIBS = QStringLiteral("lint_check_libs");
inline const QString CACHE_LINT_IGNORE_ITEMS = QStringLiteral("lint_ignore_items");

// The lint window's settings store in the settings suite: the chosen reference libraries and the
// ignore rules, each a JSON text. An absent key reads as nothing, an unreadable text as an empty list.
class YLLintCache
{
public:
    YLLintCache() = delete;

    static QStringList keys() { return {CACHE_LINT_CHECK_LIBS, CACHE_LINT_IGNORE_ITEMS}; }
    // A new handle on the suite.
    static std::unique_ptr<QSettings> getCacheStore();

    static std::optional<QStringList> checkLibs();
    static void setCheckLibs(const QStringList& libIDs);
    // Appends the id, even when the list holds it already.
    static void addCheckLib(const QString& libID);
    // Removes the first occurrence; the list is written back either way.
    static void removeCheckLib(const QString& libID);

    static std::optional<QList<YLLintResultIgnoreItem>> ignoreItems();
    static void setIgnoreItems(const QList<YLLintResultIgnoreItem>& items);
    // Adds the item unless one of the same type and message is stored.
    static void addIgnoreItem(const YLLintResultIgnoreItem& item);
    // Removes the first item of the same type and message; the list is written back either way.
    static void removeIgnoreItem(const YLLintResultIgnoreItem& item);

    static void clear();
};
