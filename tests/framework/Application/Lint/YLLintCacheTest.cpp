/*
 * Checks how YLLintCache keeps its two lists, the chosen libraries and the ignored results, as
 * JSON text in YLUserDefaults. The two table tests treat their rows alike: drop the key, perhaps
 * plant raw text, apply one change through the cache, then read the list back through it. A
 * missing key has to read as nullopt and unreadable text as an empty list. The last test looks at
 * the stored text itself and at what clear() leaves behind.
 */
#include "Application/Lint/Model/YLLintCache.h"

#include "Application/Common/YLUserDefaults.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads past the cache to the raw text. An absent key gives nullopt, so it can't be confused with
// stored empty text.
std::optional<QString> storedText(const QString& key)
{
    const std::optional<QVariant> value = YLUserDefaults::value(key);
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

} // namespace

TEST(YLLintCacheTest, LibraryList)
{
    const struct
    {
        const char* name;
        // Written to the store as it is, so a row can hold text the cache itself would not
        // produce; nullopt leaves the key absent.
        std::optional<QString> stored;
        std::function<void()> change;
        std::optional<QStringList> expected;
    } rows[] = {
        {"AbsentReadsAsNothing", std::nullopt, [] {}, std::nullopt},
        {"UnreadableReadsAsEmpty", u"[\"a\","_s, [] {}, QStringList()},
        {"BareValueReadsAsEmpty", u"\"a\""_s, [] {}, QStringList()},
        {"RemoveFromNothingStoresEmpty", std::nullopt, [] { YLLintCache::removeCheckLib(u"a"_s); }, QStringList()},
        {"RemoveWhatIsNotHeldKeepsTheList", u"[\"a\",\"b\"]"_s, [] { YLLintCache::removeCheckLib(u"c"_s); },
         QStringList{u"a"_s, u"b"_s}},
        {"RemoveTakesTheFirstOccurrence", u"[\"a\",\"b\",\"a\"]"_s, [] { YLLintCache::removeCheckLib(u"a"_s); },
         QStringList{u"b"_s, u"a"_s}},
        {"AddAppendsEvenTwice", u"[\"a\"]"_s, [] { YLLintCache::addCheckLib(u"a"_s); }, QStringList{u"a"_s, u"a"_s}},
        {"SetKeepsTheOrder", std::nullopt,
         [] {
             // Deliberately unsorted: sorting on write or on read would give a, z and fail the
             // row.
             YLLintCache::setCheckLibs({u"z"_s, u"a"_s});
         },
         QStringList{u"z"_s, u"a"_s}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one key, so without this a row with nothing stored would start from the
        // text of the row before.
        YLUserDefaults::remove(CACHE_LINT_CHECK_LIBS);
        if (row.stored)
            YLUserDefaults::setValue(CACHE_LINT_CHECK_LIBS, *row.stored);
        row.change();
        EXPECT_EQ(YLLintCache::checkLibs(), row.expected);
    }
}

TEST(YLLintCacheTest, IgnoreItems)
{
    using Items = QList<YLLintResultIgnoreItem>;
    const YLLintResultIgnoreItem red{4, u"#ff0000_100%"_s};
    // Differs from red in the type alone, which shows that an item is identified by type and
    // message together.
    const YLLintResultIgnoreItem redBorder{5, u"#ff0000_100%"_s};
    const struct
    {
        const char* name;
        std::optional<QString> stored;
        std::function<void()> change;
        std::optional<Items> expected;
    } rows[] = {
        {"AbsentReadsAsNothing", std::nullopt, [] {}, std::nullopt},
        {"UnreadableReadsAsEmpty", u"{"_s, [] {}, Items()},
        {"MissingTypeIsZero", u"[{\"message\":\"m\"}]"_s, [] {}, Items{{0, u"m"_s}}},
        {"AddTwiceStoresOnce", std::nullopt,
         [&] {
             YLLintCache::addIgnoreItem(red);
             // Has no effect on the list, whereas addCheckLib appends a duplicate.
             YLLintCache::addIgnoreItem(red);
         },
         Items{red}},
        {"SameMessageOtherTypeStoresBoth", std::nullopt,
         [&] {
             YLLintCache::addIgnoreItem(red);
             YLLintCache::addIgnoreItem(redBorder);
         },
         Items{red, redBorder}},
        {"RemoveMatchesTypeAndMessage", std::nullopt,
         [&] {
             YLLintCache::setIgnoreItems({red, redBorder});
             // Equal to redBorder by value. Matching on the message alone would remove red as well
             // and leave an empty list.
             YLLintCache::removeIgnoreItem({5, red.message});
         },
         Items{red}},
        {"RemoveFromNothingStoresEmpty", std::nullopt, [&] { YLLintCache::removeIgnoreItem(red); }, Items()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        YLUserDefaults::remove(CACHE_LINT_IGNORE_ITEMS);
        if (row.stored)
            YLUserDefaults::setValue(CACHE_LINT_IGNORE_ITEMS, *row.stored);
        row.change();
        EXPECT_EQ(YLLintCache::ignoreItems(), row.expected);
    }
}

TEST(YLLintCacheTest, StoresPrettyJsonAndClearsOnlyItsKeys)
{
    YLLintCache::setCheckLibs({u"lib-1"_s});
    YLLintCache::setIgnoreItems({{7, u"#000000_50%"_s}});
    // A key outside the cache, planted to show that clear() leaves it alone.
    YLUserDefaults::setValue(u"design_team_id"_s, u"team-1"_s);
    EXPECT_EQ(storedText(CACHE_LINT_CHECK_LIBS), u"[\n    \"lib-1\"\n]\n"_s);
    EXPECT_TRUE(storedText(CACHE_LINT_IGNORE_ITEMS)->contains(u"\"type\": 7"_s));

    YLLintCache::clear();
    EXPECT_FALSE(YLUserDefaults::contains(CACHE_LINT_CHECK_LIBS));
    EXPECT_FALSE(YLUserDefaults::contains(CACHE_LINT_IGNORE_ITEMS));
    EXPECT_EQ(storedText(u"design_team_id"_s), u"team-1"_s);
}
