/*
 * Checks the lookups, colour conversions and tree building of YLAssetHelper, and the library id
 * that YLAssetCache remembers for each team. The helper tests pass literal values or small JSON
 * texts to static functions and compare the results at once, with no event loop. The cache test
 * works on one stored text that outlives a call, so it clears that text before the first read and
 * again at the end.
 */
#include "Application/Asset/Model/YLAssetCache.h"
#include "Application/Asset/Model/YLAssetHelper.h"

#include "Application/Common/YLUserDefaults.h"
#include "YLCore/YLI18n.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Text that does not parse, or whose root is not an object, gives an empty object, so a typo in a
// literal shows up as missing nodes, not as a parse error.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Reads one level only and keeps its order, so comparing the result checks order as well as
// membership.
QStringList ids(const QList<YLAssetTreeNodePtr>& nodes)
{
    QStringList result;
    for (const YLAssetTreeNodePtr& node : nodes)
        result.append(node->_id);
    return result;
}

} // namespace

TEST(YLAssetHelperTest, typeLookups)
{
    const struct
    {
        quint64 type;
        const char* string;
        const char* icon;
    } cases[] = {
        {0, "color", "yl_icon_asset_color"},
        {1, "fontStyle", "yl_icon_asset_font"},
        {2, "layerStyle", "yl_icon_asset_layer"},
        {3, "component", "yl_icon_asset_component"},
        {4, "icon", "yl_icon_asset_icon"},
        {5, "image", "yl_icon_asset_image"},
        {6, "", ""},
        {7, "", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.type);
        EXPECT_EQ(YLAssetHelper::getAssetTypeToString(entry.type), QLatin1String(entry.string));
        EXPECT_EQ(YLAssetHelper::getAssetTypeIcon(entry.type), QLatin1String(entry.icon));
        EXPECT_EQ(YLAssetHelper::getAssetTypeName(entry.type).isEmpty(), entry.type > 5);
        // The way back is checked for 0 to 5 only: 6 and 7 share the empty string, which maps to
        // 7, so 6 cannot make the round trip.
        if (entry.type <= 5)
            EXPECT_EQ(YLAssetHelper::getStringToAssetType(QLatin1String(entry.string)), entry.type);
    }
    // Matching is exact in case and spelling, and 7 is the answer for text that names no type.
    for (const QString& other : {u""_s, u"Color"_s, u"colour"_s})
        EXPECT_EQ(YLAssetHelper::getStringToAssetType(other), 7u) << other.toStdString();
    EXPECT_EQ(YLAssetHelper::getAssetTypeByData({{u"entityType"_s, u"icon"_s}}), 4u);
    // A number is not taken as a type: 4 under entityType gives 7, while the string "icon" gives
    // 4.
    EXPECT_EQ(YLAssetHelper::getAssetTypeByData({{u"entityType"_s, 4}}), 7u);
    EXPECT_EQ(YLAssetHelper::getAssetTypeByData({}), 7u);
}

TEST(YLAssetHelperTest, colourTexts)
{
    const struct
    {
        const char* text;
        const char* withoutAlpha;
        const char* rgba;
    } cases[] = {
        {"#ff000080", "#ff0000", "rgba(255,0,0,0.50)"}, {"#00ff00ff", "#00ff00", "rgb(0,255,0)"},
        {"#aabbcc", "#aabbcc", "rgb(170,187,204)"},     {"rgba(1,2,3,0.25)", "rgba(1,", "rgba(1,2,3,0.25)"},
        {"blue", "blue", "rgba(0,0,0,0.00)"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        // Works on the text, not the colour: the first seven characters stay, so
        // "rgba(1,2,3,0.25)" becomes "rgba(1," and the shorter "blue" is unchanged.
        EXPECT_EQ(YLAssetHelper::removeHexColorAlpha(QLatin1String(entry.text)), QLatin1String(entry.withoutAlpha));
        // Alpha 80 is 128 of 255, about 0.502, and prints as 0.50; alpha ff drops to the rgb form.
        // A colour name is not understood and gives fully transparent black.
        EXPECT_EQ(YLAssetHelper::hexColorToRgbaColor(QLatin1String(entry.text)), QLatin1String(entry.rgba));
    }
    const QColor half = YLAssetHelper::stringColorToNSColor(u"#ff000080"_s);
    EXPECT_EQ(half.red(), 255);
    EXPECT_NEAR(half.alphaF(), 128 / 255.0, 0.01);
    EXPECT_EQ(YLAssetHelper::stringColorToNSColor(u"blue"_s).alpha(), 0);
}

TEST(YLAssetHelperTest, treeFromDetail)
{
    // Hidden types are left out; a type without groups carries the default group's data.
    const QList<YLAssetTreeNodePtr> tree = YLAssetHelper::buildAssetTreeData(json(R"({
        "hidden": ["icon", "image"],
        "color": [{"_id": "A", "name": "A", "path": "ROOT", "sort": 1, "items": [{"_id": "i1"}]},
                  {"_id": "B", "name": "B", "path": "ROOT,A", "sort": 0, "items": []},
                  {"_id": "C", "name": "C", "path": "ROOT,A,B", "sort": 0, "items": []},
                  {"_id": "Z", "name": "Z", "path": "ROOT", "sort": 0, "items": []}]})"));
    ASSERT_EQ(ids(tree), (QStringList{u"color"_s, u"fontStyle"_s, u"layerStyle"_s, u"component"_s}));
    const YLAssetTreeNodePtr color = tree[0];
    // Top-level groups keep reply order whatever their sort says.
    EXPECT_EQ(ids(color->children), (QStringList{u"A"_s, u"Z"_s}));
    // Counts direct children only: A and Z, but not B and C further down.
    EXPECT_EQ(color->childNum, 2);
    EXPECT_EQ(color->items, color->children[0]->items); // shared, not copied
    EXPECT_EQ(color->data.value(u"_id"_s).toString(), u"A"_s);
    const YLAssetTreeNodePtr a = color->children[0];
    ASSERT_EQ(ids(a->children), QStringList{u"B"_s});
    ASSERT_EQ(ids(a->children[0]->children), QStringList{u"C"_s});
    const YLAssetTreeNodePtr c = a->children[0]->children[0];
    EXPECT_TRUE(a->isGroup && !a->isLeaf);
    // B has no items and is still a group, because C hangs under it; having children decides the
    // flag.
    EXPECT_TRUE(a->children[0]->isGroup && !a->children[0]->isLeaf);
    EXPECT_TRUE(!c->isGroup && c->isLeaf);
    // The parent is the last part of the path, so "ROOT,A,B" gives B.
    EXPECT_EQ(c->parentID, u"B"_s);
    // A stands at position 0, so this 1 comes from its sort value.
    EXPECT_EQ(a->index, 1);

    const YLAssetTreeNodePtr empty = tree[1];
    EXPECT_TRUE(empty->children.isEmpty());
    EXPECT_TRUE(empty->items->isEmpty());
    EXPECT_EQ(empty->data.value(u"path"_s).toString(), u"ROOT"_s);
    EXPECT_EQ(empty->data.value(u"name"_s).toString(),
              YLI18n::localizedString(u"asset_view_tree_default_group_name_fontStyle"_s));

    // Children listed before their parents are left out; a later duplicate id takes the place
    // under which later children are filed.
    const QList<YLAssetTreeNodePtr> reversed = YLAssetHelper::buildAssetTreeDataByType(
        QJsonDocument::fromJson(R"([{"_id": "C", "path": "ROOT,A,B"}, {"_id": "B", "path": "ROOT,A"},
                                    {"_id": "A", "path": "ROOT"}])")
            .array(),
        0);
    // C is met before B is known, and B before A is, so both are dropped and no second pass picks
    // them up.
    EXPECT_EQ(ids(reversed), QStringList{u"A"_s});
    EXPECT_TRUE(reversed[0]->children.isEmpty());
    const QList<YLAssetTreeNodePtr> duplicate = YLAssetHelper::buildAssetTreeDataByType(
        QJsonDocument::fromJson(R"([{"_id": "A", "name": "first", "path": "ROOT"},
                                    {"_id": "A", "name": "second", "path": "ROOT"},
                                    {"_id": "K", "path": "ROOT,A"}])")
            .array(),
        0);
    ASSERT_EQ(duplicate.size(), 2);
    // Both nodes stay in the list; only the lookup by id moves on to the second, which is why K
    // lands there.
    EXPECT_TRUE(duplicate[0]->children.isEmpty());
    EXPECT_EQ(ids(duplicate[1]->children), QStringList{u"K"_s});

    // Breadth-first search.
    EXPECT_EQ(YLAssetHelper::findTreeNodeByID(u"component"_s, tree), tree[3]);
    EXPECT_EQ(YLAssetHelper::findTreeNodeByID(u"C"_s, tree), c);
    // A missing id gives null, so callers must test the result before using it.
    EXPECT_EQ(YLAssetHelper::findTreeNodeByID(u"nope"_s, tree), nullptr);

    const YLAssetTreeNodePtr fallback = YLAssetHelper::createDefaultGroup(9);
    // Type 9 has no string, so the id ends at the underscore, yet a usable node comes back instead
    // of null.
    EXPECT_EQ(fallback->_id, u"default_"_s);
    EXPECT_EQ(YLAssetHelper::createDefaultGroup(4)->parentID, u"icon"_s);
}

TEST(YLAssetCacheTest, remembersPerTeam)
{
    YLAssetCache::clear();
    EXPECT_FALSE(YLAssetCache::assetLibraryID(u"team-1"_s));
    YLAssetCache::setAssetLibraryID(u"lib-7"_s, u"team-1"_s);
    YLAssetCache::setAssetLibraryID(u"lib-3"_s, u"team-2"_s);
    EXPECT_EQ(YLAssetCache::assetLibraryID(u"team-1"_s), u"lib-7"_s);
    YLAssetCache::setAssetLibraryID(u"lib-9"_s, u"team-1"_s);
    EXPECT_EQ(YLAssetCache::assetLibraryID(u"team-1"_s), u"lib-9"_s);
    EXPECT_EQ(YLAssetCache::assetLibraryID(u"team-2"_s), u"lib-3"_s);

    // Empty ids change nothing.
    YLAssetCache::setAssetLibraryID(u"lib-1"_s, QString());
    // An empty library id does not erase the team's entry; the old id stays.
    YLAssetCache::setAssetLibraryID(QString(), u"team-2"_s);
    EXPECT_EQ(YLAssetCache::assetLibraryID(u"team-2"_s), u"lib-3"_s);

    const struct
    {
        const char* stored;
        std::optional<QString> read;
    } cases[] = {
        {"lib-plain", u"lib-plain"_s}, // not JSON: the id of every team
        {"[\"team-1\"]", std::nullopt},
        {"42", std::nullopt},
        {"{\"team-1\": 5}", std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.stored);
        // Writes the stored text directly, because setAssetLibraryID would not produce these
        // shapes.
        YLUserDefaults::setValue(CACHE_ASSET_LIB_ID, QString::fromUtf8(entry.stored));
        // The last case is an object that does hold the team, but its value is a number, so it
        // reads as nothing remembered.
        EXPECT_EQ(YLAssetCache::assetLibraryID(u"team-1"_s), entry.read);
        // The next write starts afresh from anything that is not an object.
        YLAssetCache::setAssetLibraryID(u"lib-2"_s, u"team-2"_s);
        EXPECT_EQ(YLAssetCache::assetLibraryID(u"team-2"_s), u"lib-2"_s);
    }
    YLAssetCache::clear();
    EXPECT_FALSE(YLAssetCache::assetLibraryID(u"team-2"_s));
}
