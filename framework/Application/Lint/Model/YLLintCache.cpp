/*
 * Keeps two lists, the chosen library ids and the ignore rules, as JSON text in the user defaults.
 * Reads go through `readList` and writes through `writeList`, so both lists treat absent keys and
 * failures alike. An add or remove reads the whole list, edits a copy and stores the whole text
 * again; no list is held in memory between calls.
 */
#include "Application/Lint/Model/YLLintCache.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLUserDefaults.h"

#include <QJsonArray>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// The stored list under a key: nothing when the key is absent, an empty list when it is not JSON.
std::optional<QJsonArray> readList(const QString& key)
{
    const std::optional<QVariant> stored = YLUserDefaults::value(key);
    if (!stored)
        return std::nullopt;
    // Valid JSON that is not an array also ends up as an empty list.
    return YLCommonUtils::jsonToObject(stored->toString()).toArray();
}

void writeList(const QString& key, const QJsonArray& list)
{
    const std::optional<QString> text = YLCommonUtils::arrayToJSON(list);
    // On failure the earlier text stays stored, and the caller is not told.
    if (!text) {
        YL_LOG(u"lint cache serialization error, key: %1"_s.arg(key));
        return;
    }
    YLUserDefaults::setValue(key, *text);
}

// The type is widened to `qint64`, which holds every `quint32` value exactly.
QJsonObject ignoreItemToJson(const YLLintResultIgnoreItem& item)
{
    return {{u"type"_s, qint64(item.type)}, {u"message"_s, item.message}};
}

YLLintResultIgnoreItem ignoreItemFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    // A missing or non-numeric type reads as 0; -1 and 4294967296 also become 0 below, while 2.7
    // is cut to 2.
    const double type = object.value(u"type"_s).toDouble(0);
    YLLintResultIgnoreItem item;
    // A type that no unsigned number holds is no type at all.
    item.type = type >= 0 && type <= double(std::numeric_limits<quint32>::max()) ? quint32(type) : 0;
    item.message = object.value(u"message"_s).toString();
    return item;
}

} // namespace

std::unique_ptr<QSettings> YLLintCache::getCacheStore()
{
    return YLUserDefaults::open();
}

std::optional<QStringList> YLLintCache::checkLibs()
{
    const std::optional<QJsonArray> list = readList(CACHE_LINT_CHECK_LIBS);
    if (!list)
        return std::nullopt;
    QStringList libIDs;
    // An entry that is not a string comes back as an empty id, so the list keeps its length.
    for (const QJsonValue& value : *list)
        libIDs.append(value.toString());
    return libIDs;
}

void YLLintCache::setCheckLibs(const QStringList& libIDs)
{
    writeList(CACHE_LINT_CHECK_LIBS, QJsonArray::fromStringList(libIDs));
}

void YLLintCache::addCheckLib(const QString& libID)
{
    QStringList libIDs = checkLibs().value_or(QStringList());
    libIDs.append(libID);
    setCheckLibs(libIDs);
}

void YLLintCache::removeCheckLib(const QString& libID)
{
    // With nothing stored this still writes an empty list, so `checkLibs` then returns a list
    // instead of nothing.
    QStringList libIDs = checkLibs().value_or(QStringList());
    libIDs.removeOne(libID);
    setCheckLibs(libIDs);
}

std::optional<QList<YLLintResultIgnoreItem>> YLLintCache::ignoreItems()
{
    const std::optional<QJsonArray> list = readList(CACHE_LINT_IGNORE_ITEMS);
    if (!list)
        return std::nullopt;
    QList<YLLintResultIgnoreItem> items;
    for (const QJsonValue& value : *list)
        items.append(ignoreItemFromJson(value));
    return items;
}

void YLLintCache::setIgnoreItems(const QList<YLLintResultIgnoreItem>& items)
{
    QJsonArray list;
    for (const YLLintResultIgnoreItem& item : items)
        list.append(ignoreItemToJson(item));
    writeList(CACHE_LINT_IGNORE_ITEMS, list);
}

void YLLintCache::addIgnoreItem(const YLLintResultIgnoreItem& item)
{
    QList<YLLintResultIgnoreItem> items = ignoreItems().value_or(QList<YLLintResultIgnoreItem>());
    // A duplicate leaves the store untouched.
    if (items.contains(item))
        return;
    items.append(item);
    setIgnoreItems(items);
}

void YLLintCache::removeIgnoreItem(const YLLintResultIgnoreItem& item)
{
    QList<YLLintResultIgnoreItem> items = ignoreItems().value_or(QList<YLLintResultIgnoreItem>());
    items.removeOne(item);
    setIgnoreItems(items);
}

void YLLintCache::clear()
{
    // Removing the keys, not emptying the lists, makes both read as nothing again.
    for (const QString& key : keys())
        YLUserDefaults::remove(key);
}
