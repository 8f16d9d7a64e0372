/*
 * Checks the tree-editing functions on small trees built by hand, with no service or view model
 * involved. One helper makes a leaf group and the other hangs such leaves under a colour type node
 * that mirrors its first child. Insertion and removal change the parent in place, so those checks
 * read the nodes back, while the naming, selection and record functions are judged by what they
 * return.
 */
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"

#include "Application/Asset/Model/YLAssetHelper.h"

using namespace Qt::StringLiterals;

namespace {

// The node's index and the record's sort start out equal, because edits are expected to keep the
// two in step.
YLAssetTreeNodePtr group(const QString& id, const QString& name, qint32 index = 0)
{
    auto node = std::make_shared<YLAssetTreeNode>();
    node->_id = id;
    node->name = name;
    node->parentID = u"ROOT"_s;
    node->index = index;
    node->data = {{u"_id"_s, id}, {u"name"_s, name}, {u"sort"_s, index}};
    return node;
}

// The parent takes over its first child's items pointer, so both share one list. Later equality
// checks on items therefore compare identity, not content.
YLAssetTreeNodePtr typeNode(const QList<YLAssetTreeNodePtr>& children)
{
    auto node = std::make_shared<YLAssetTreeNode>();
    node->_id = u"color"_s;
    node->type = YLAssetTypeColor;
    node->children = children;
    node->childNum = qint32(children.size());
    // Calling first() on an empty list is not allowed, so a childless type node keeps the items
    // and data it was constructed with.
    if (!children.isEmpty()) {
        node->items = children.first()->items;
        node->data = children.first()->data;
    }
    return node;
}

} // namespace

// The order of the children matters in the last case. "base" passes the first child "base1" but
// clashes with the second, giving "base1". Starting over, that clashes with the first child and
// gives "base2". A single forward pass would stop at the taken name "base1".
TEST(YLAssetTreeEditingTest, proposedGroupNameSkipsTakenOnes)
{
    EXPECT_EQ(YLAssetTreeEditing::defaultGroupName(u"base"_s, typeNode({})), u"base"_s);
    EXPECT_EQ(YLAssetTreeEditing::defaultGroupName(u"base"_s, typeNode({group(u"a"_s, u"base"_s)})), u"base1"_s);
    // The children are compared again from the first after every clash.
    EXPECT_EQ(YLAssetTreeEditing::defaultGroupName(u"base"_s,
                                                   typeNode({group(u"b"_s, u"base1"_s), group(u"a"_s, u"base"_s)})),
              u"base2"_s);
}

TEST(YLAssetTreeEditingTest, nameLimits)
{
    const QString empty = u"empty"_s;
    const QString limit = u"limit"_s;
    const struct
    {
        const char* name;
        QString text;
        // No value means the name is accepted; otherwise it is one of the two messages passed in.
        std::optional<QString> error;
    } rows[] = {
        {"twenty", QString(20, u'x'), std::nullopt},
        {"twenty with spaces around", u"  "_s + QString(20, u'x') + u"\n "_s, std::nullopt},
        {"twenty-one", QString(21, u'x'), limit},
        {"spaces only", u"   "_s, empty},
        {"nothing", QString(), empty},
        // Counted in UTF-16 units: ten characters outside the basic plane are twenty units.
        {"ten astral characters", QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀"), std::nullopt},
        {"eleven astral characters", QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀"), limit},
    };
    // Surrounding whitespace does not count: the second row is 24 units long but 20 after
    // trimming. Eleven astral characters make 22 units and exceed the limit of 20.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLAssetTreeEditing::nameError(row.text, empty, limit), row.error);
    }
}

// The parent still holds the doomed node when asked. The next sibling is chosen, the previous one
// when the last child goes, and the parent itself when no sibling remains.
TEST(YLAssetTreeEditingTest, selectionAfterDelete)
{
    const auto only = group(u"only"_s, u"only"_s);
    const auto onlyParent = typeNode({only});
    EXPECT_EQ(YLAssetTreeEditing::selectionAfterDelete(onlyParent, only), onlyParent);

    const auto first = group(u"1"_s, u"first"_s, 0);
    const auto second = group(u"2"_s, u"second"_s, 1);
    const auto third = group(u"3"_s, u"third"_s, 2);
    const auto parent = typeNode({first, second, third});
    EXPECT_EQ(YLAssetTreeEditing::selectionAfterDelete(parent, third), second);
    EXPECT_EQ(YLAssetTreeEditing::selectionAfterDelete(parent, first), second);
    EXPECT_EQ(YLAssetTreeEditing::selectionAfterDelete(parent, second), third);
}

TEST(YLAssetTreeEditingTest, typeNodeMirrorsItsFirstGroup)
{
    const auto first = group(u"1"_s, u"first"_s, 0);
    const auto second = group(u"2"_s, u"second"_s, 1);
    const auto parent = typeNode({first, second});

    // The record's path becomes the parent id and its entityType string becomes the type value.
    const auto added = YLAssetTreeEditing::makeGroupNode({{u"_id"_s, u"new"_s},
                                                          {u"name"_s, u"new"_s},
                                                          {u"path"_s, u"ROOT"_s},
                                                          {u"sort"_s, 0},
                                                          {u"entityType"_s, u"color"_s}});
    EXPECT_EQ(added->parentID, u"ROOT"_s);
    EXPECT_EQ(added->type, YLAssetTypeColor);
    // Inserting at the front pushes the old groups back, so their sorts go from 0 and 1 to 1 and
    // 2, and the parent must now mirror the new group.
    YLAssetTreeEditing::insertFirstChild(parent, added);
    EXPECT_EQ(parent->children.first(), added);
    EXPECT_EQ(parent->childNum, 3);
    EXPECT_EQ(parent->items, added->items);
    EXPECT_EQ(parent->data.value(u"_id"_s), u"new"_s);
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(first->data.value(u"sort"_s), 1);
    EXPECT_EQ(second->data.value(u"sort"_s), 2);

    // The result is the position the child had, or -1 for an unknown id. Removing the front child
    // also renumbers the rest from 0 and returns the mirror to "first".
    EXPECT_EQ(YLAssetTreeEditing::removeChild(parent, u"new"_s), 0);
    EXPECT_EQ(parent->items, first->items);
    EXPECT_EQ(first->data.value(u"sort"_s), 0);
    EXPECT_EQ(YLAssetTreeEditing::removeChild(parent, u"gone"_s), -1);
    YLAssetTreeEditing::removeChild(parent, u"1"_s);
    YLAssetTreeEditing::removeChild(parent, u"2"_s);
    // No group left: the type shows its empty default group, which has no id.
    EXPECT_TRUE(parent->items->isEmpty());
    EXPECT_FALSE(parent->data.contains(u"_id"_s));
    EXPECT_EQ(parent->childNum, 0);
}

// The record read in replaces content such as name and fileURL, while the old record decides
// state, sort and desc, even though both records carry a desc.
TEST(YLAssetTreeEditingTest, overwriteKeepsTheOldRecordsPlace)
{
    const QVariantMap oldData{{u"_id"_s, u"old"_s},
                              {u"state"_s, 2},
                              {u"sort"_s, 4},
                              {u"desc"_s, u"kept"_s},
                              {u"variableName"_s, u"v"_s},
                              {u"relations"_s, QVariantList{1}},
                              {u"codeList"_s, QVariantList{u"c"_s}}};
    const QVariantMap read{
        {u"name"_s, u"new name"_s}, {u"tags"_s, QVariantList{u"t"_s}}, {u"desc"_s, u"read"_s}, {u"fileURL"_s, u"/f"_s}};
    const QVariantMap component = YLAssetTreeEditing::coverRecord(oldData, read, YLAssetTypeComponent);
    EXPECT_EQ(component.value(u"name"_s), u"new name"_s);
    EXPECT_EQ(component.value(u"fileURL"_s), u"/f"_s);
    EXPECT_EQ(component.value(u"desc"_s), u"kept"_s);
    EXPECT_EQ(component.value(u"state"_s), 2);
    EXPECT_EQ(component.value(u"sort"_s), 4);
    EXPECT_EQ(component.value(u"variableName"_s), u"v"_s);
    EXPECT_EQ(component.value(u"relations"_s), QVariantList{1});
    EXPECT_EQ(component.value(u"codeList"_s), QVariantList{u"c"_s});
    // The old record had no tags: the copy has none either.
    EXPECT_FALSE(component.contains(u"tags"_s));

    // Relations are carried over for a component but not for a font style, although the old record
    // is the same in both calls.
    const QVariantMap style = YLAssetTreeEditing::coverRecord(oldData, read, YLAssetTypeFontStyle);
    EXPECT_FALSE(style.contains(u"relations"_s));
    EXPECT_FALSE(style.contains(u"tags"_s));
}
