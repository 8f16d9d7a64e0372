/*
 * Checks how a symbol instance is turned into an ordinary group: place, frame, ids, overrides,
 * shared styles and resizing. Most tests build a small document from JSON helpers, find the
 * instance by name, detach it and compare the resulting group with the master; others use fixture
 * files with known ids. Detaching can be done in one call, or split into preparing a group on
 * another thread and swapping it in later, and both ways must end in the same document.
 */
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"

#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

QJsonObject frameJson(double x, double y, double width, double height)
{
    return {{u"_class"_s, u"rect"_s}, {u"x"_s, x}, {u"y"_s, y}, {u"width"_s, width}, {u"height"_s, height}};
}

// The id doubles as the name, so layers can be found by name before a detach and still be
// recognised in the group afterwards, where the copies have new ids. The default constraint 63 has
// all six bits set, which pins nothing.
QJsonObject layerJson(const QString& fileClass, const QString& id, QRectF frame, int constraint = 63)
{
    return {{u"_class"_s, fileClass},
            {u"do_objectID"_s, id},
            {u"name"_s, id},
            {u"isVisible"_s, true},
            {u"resizingConstraint"_s, constraint},
            {u"frame"_s, frameJson(frame.x(), frame.y(), frame.width(), frame.height())}};
}

// id names the master as a layer, while symbolID is what instances refer to; the two are kept
// different so that mixing them up would show.
QJsonObject masterJson(const QString& id, const QString& symbolID, QRectF frame, const QJsonArray& layers)
{
    QJsonObject master = layerJson(u"symbolMaster"_s, id, frame);
    master[u"symbolID"] = symbolID;
    master[u"layers"] = layers;
    return master;
}

QJsonObject instanceJson(const QString& id, const QString& symbolID, QRectF frame, const QJsonArray& overrides = {})
{
    QJsonObject instance = layerJson(u"symbolInstance"_s, id, frame);
    instance[u"symbolID"] = symbolID;
    instance[u"overrideValues"] = overrides;
    return instance;
}

// The name is a layer id and a property joined by "_", as in "T_stringValue". For a layer inside a
// nested instance, the ids are joined with "/" first.
QJsonObject overrideJson(const QString& name, const QJsonValue& value)
{
    return {{u"_class"_s, u"overrideValue"_s}, {u"overrideName"_s, name}, {u"value"_s, value}};
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; the caller
// receives null if reading fails.
std::unique_ptr<MSDocument> documentWith(const QJsonArray& layers)
{
    YLHostReadError error;
    auto document = MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(146, layers).build(), &error);
    EXPECT_TRUE(document) << error.message.toStdString();
    return document;
}

// Returns a plain pointer into the document, valid only while something still owns the layer.
// Detaching takes the instance out, so the tests look it up anew.
MSSymbolInstance* instanceNamed(const MSDocument& document, const QString& name)
{
    for (const auto& page : document.pages()) {
        for (const MSLayerPtr& layer : page->allDescendants()) {
            if (auto* instance = dynamic_cast<MSSymbolInstance*>(layer.get()); instance && layer->name() == name)
                return instance;
        }
    }
    return nullptr;
}

QStringList namesOf(const QList<MSLayerPtr>& layers)
{
    QStringList names;
    for (const MSLayerPtr& layer : layers)
        names.append(layer->name());
    return names;
}

TEST(MSSymbolInstanceDetachTest, GroupTakesTheInstancePlaceNameAndFrame)
{
    auto document = documentWith({
        masterJson(u"M"_s, u"S"_s, {0, 0, 100, 100}, {layerJson(u"rectangle"_s, u"R"_s, {10, 10, 80, 80})}),
        layerJson(u"oval"_s, u"Before"_s, {0, 0, 1, 1}),
        instanceJson(u"I"_s, u"S"_s, {300, 40, 100, 100}),
        layerJson(u"oval"_s, u"After"_s, {0, 0, 1, 1}),
    });
    MSSymbolInstance* instance = instanceNamed(*document, u"I"_s);
    ASSERT_TRUE(instance);
    // Fetched before the detach, since the instance no longer has its place in the page
    // afterwards.
    MSLayerGroup* page = instance->parentGroup();

    const auto group = instance->detachStylesAndReplaceWithGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->className(), u"MSLayerGroup"_s);
    EXPECT_EQ(group->fileClass(), u"group"_s);
    // The group stands at index 2, exactly where the instance was, so the stacking order of its
    // neighbours is unchanged.
    EXPECT_EQ(namesOf(page->layers()), (QStringList{u"M"_s, u"Before"_s, u"I"_s, u"After"_s}));
    EXPECT_EQ(page->layerAtIndex(2), group);
    EXPECT_EQ(group->frame().rect(), QRectF(300, 40, 100, 100));
    EXPECT_EQ(namesOf(group->layers()), QStringList{u"R"_s});
    // Master and instance are both 100 x 100, so the child frame is copied without scaling.
    EXPECT_EQ(group->layers().first()->frame().rect(), QRectF(10, 10, 80, 80));
    // The copy is the document's own: new ids, found by the document, the master untouched.
    EXPECT_NE(group->layers().first()->objectID(), u"R"_s);
    EXPECT_EQ(document->documentData()->layerWithID(group->layers().first()->objectID()), group->layers().first());
    // Finding R still inside its master shows that the layer was copied and not moved.
    EXPECT_EQ(document->documentData()->layerWithID(u"R"_s)->parentSymbolMaster()->symbolID(), u"S"_s);
    // The group takes over the name of the instance but not its id.
    EXPECT_FALSE(document->documentData()->layerWithID(u"I"_s));
}

// Covers two reasons for returning null: the symbolID matches no master, and the instance has no
// parent group to put the result in.
TEST(MSSymbolInstanceDetachTest, NothingChangesWithoutMasterOrGroup)
{
    auto document = documentWith({instanceJson(u"Orphan"_s, u"missing"_s, {0, 0, 10, 10})});
    MSSymbolInstance* instance = instanceNamed(*document, u"Orphan"_s);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->detachStylesAndReplaceWithGroupRecursively(), nullptr);
    EXPECT_EQ(namesOf(document->pages().first()->layers()), QStringList{u"Orphan"_s});

    auto withMaster =
        documentWith({masterJson(u"M"_s, u"S"_s, {0, 0, 10, 10}, {}), instanceJson(u"I"_s, u"S"_s, {0, 0, 10, 10})});
    // The shared pointer keeps the instance alive after it leaves its parent; a plain pointer
    // would rely on the page still owning it.
    const MSLayerPtr loose = instanceNamed(*withMaster, u"I"_s)->shared_from_this();
    loose->removeFromParent();
    EXPECT_EQ(std::static_pointer_cast<MSSymbolInstance>(loose)->detachStylesAndReplaceWithGroup(), nullptr);
}

// Five overrides go in: a text, a text one level deeper, a swapped symbol, a hidden instance and
// one for an unknown layer. The last is ignored without making the detach fail.
TEST(MSSymbolInstanceDetachTest, OverridesAreAppliedAndNestedOnesHandedDown)
{
    QJsonObject text = layerJson(u"text"_s, u"T"_s, {0, 0, 50, 20});
    text[u"attributedString"] = QJsonObject{
        {u"_class"_s, u"attributedString"_s}, {u"string"_s, u"master text"_s}, {u"attributes"_s, QJsonArray()}};
    QJsonObject innerText = layerJson(u"text"_s, u"IT"_s, {0, 0, 50, 20});
    innerText[u"attributedString"] = QJsonObject{
        {u"_class"_s, u"attributedString"_s}, {u"string"_s, u"inner text"_s}, {u"attributes"_s, QJsonArray()}};
    auto document = documentWith({
        masterJson(u"Inner"_s, u"S-inner"_s, {0, 0, 50, 20}, {innerText}),
        masterJson(u"Swap"_s, u"S-swap"_s, {0, 0, 50, 20}, {layerJson(u"oval"_s, u"O"_s, {0, 0, 50, 20})}),
        masterJson(u"Outer"_s, u"S-outer"_s, {0, 0, 100, 100},
                   {text, instanceJson(u"N1"_s, u"S-inner"_s, {0, 30, 50, 20}),
                    instanceJson(u"N2"_s, u"S-inner"_s, {0, 60, 50, 20}),
                    instanceJson(u"N3"_s, u"S-inner"_s, {0, 80, 50, 20})}),
        instanceJson(u"I"_s, u"S-outer"_s, {0, 0, 100, 100},
                     {overrideJson(u"T_stringValue"_s, u"overridden"_s),
                      overrideJson(u"N1/IT_stringValue"_s, u"deep"_s), overrideJson(u"N2_symbolID"_s, u"S-swap"_s),
                      overrideJson(u"N3_symbolID"_s, QString()), overrideJson(u"Unknown_stringValue"_s, u"ignored"_s)}),
    });

    MSSymbolInstance* instance = instanceNamed(*document, u"I"_s);
    ASSERT_TRUE(instance);
    const auto group = instance->detachStylesAndReplaceWithGroup();
    ASSERT_TRUE(group);
    // The hidden nested instance is left out.
    ASSERT_EQ(namesOf(group->layers()), (QStringList{u"T"_s, u"N1"_s, u"N2"_s}));
    EXPECT_EQ(std::static_pointer_cast<MSTextLayer>(group->layerAtIndex(0))->stringValue(), u"overridden"_s);
    auto n1 = std::dynamic_pointer_cast<MSSymbolInstance>(group->layerAtIndex(1));
    auto n2 = std::dynamic_pointer_cast<MSSymbolInstance>(group->layerAtIndex(2));
    ASSERT_TRUE(n1 && n2);
    // The first part of the path is used up on the way down: "N1/IT_stringValue" on the outer
    // instance becomes "IT_stringValue" on N1.
    EXPECT_EQ(n1->overrides().value(u"IT_stringValue"_s).toString(), u"deep"_s);
    // The swap is stored in the copied instance as its symbolID, so a later detach resolves the
    // new master without the outer override.
    EXPECT_EQ(n2->symbolID(), u"S-swap"_s);
    // The master keeps its own text.
    EXPECT_EQ(std::static_pointer_cast<MSTextLayer>(document->documentData()->layerWithID(u"T"_s))->stringValue(),
              u"master text"_s);

    // Detaching the nested instances too carries the handed-down override into their copies.
    const auto inner = n1->detachStylesAndReplaceWithGroupRecursively();
    ASSERT_TRUE(inner);
    EXPECT_EQ(std::static_pointer_cast<MSTextLayer>(inner->layerAtIndex(0))->stringValue(), u"deep"_s);
    const auto swapped = n2->detachStylesAndReplaceWithGroupRecursively(true);
    ASSERT_TRUE(swapped);
    // N2 now yields the oval of the swapped master instead of the text of S-inner.
    EXPECT_EQ(namesOf(swapped->layers()), QStringList{u"O"_s});
}

// The parse prepares detached groups on its walkers while the main thread changes other layers, then
// only swaps them in.
TEST(MSSymbolInstanceDetachTest, APreparedGroupChangesNothingUntilItIsSwappedInAndEndsAsADirectDetach)
{
    QJsonObject text = layerJson(u"text"_s, u"T"_s, {0, 0, 50, 20});
    text[u"attributedString"] = QJsonObject{
        {u"_class"_s, u"attributedString"_s}, {u"string"_s, u"master text"_s}, {u"attributes"_s, QJsonArray()}};
    const QJsonArray layers{
        masterJson(u"Swap"_s, u"S-swap"_s, {0, 0, 50, 20}, {layerJson(u"oval"_s, u"O"_s, {0, 0, 50, 20})}),
        masterJson(u"Outer"_s, u"S-outer"_s, {0, 0, 100, 100},
                   {text, instanceJson(u"N1"_s, u"S-swap"_s, {0, 30, 50, 20}),
                    instanceJson(u"N2"_s, u"S-swap"_s, {0, 60, 50, 20})}),
        instanceJson(u"I"_s, u"S-outer"_s, {10, 10, 200, 50},
                     {overrideJson(u"T_stringValue"_s, u"overridden"_s), overrideJson(u"N2_symbolID"_s, QString())}),
        instanceJson(u"J"_s, u"S-outer"_s, {10, 100, 100, 100}),
    };
    // Two documents are read from the same JSON, one detached directly and one by way of a
    // prepared group, so that their dumps can be compared at the end.
    auto direct = documentWith(layers);
    auto prepared = documentWith(layers);
    ASSERT_TRUE(direct && prepared);
    ASSERT_TRUE(direct->documentData()->layerWithID(u"I"_s)->objectID() == u"I"_s);
    // A full dump taken before preparing; comparing it later shows any change to the document,
    // wherever it is.
    const QByteArray before = prepared->documentData()->dumpJSON();

    std::shared_ptr<MSLayerGroup> group;
    // Runs on another thread to match the real use. Joining at once means the group is complete
    // and visible to this thread before it is read.
    std::thread([&] { group = instanceNamed(*prepared, u"I"_s)->detachedGroup(); }).join();
    ASSERT_TRUE(group);
    EXPECT_EQ(prepared->documentData()->dumpJSON(), before);
    EXPECT_FALSE(prepared->hasUnautosavedChanges());
    // N2 is missing because its override hides it, so overrides are already applied while
    // preparing.
    EXPECT_EQ(namesOf(group->layers()), (QStringList{u"T"_s, u"N1"_s}));
    // Until it is swapped in, it reads as if in the instance's place, which no group gives up yet.
    MSSymbolInstance* original = instanceNamed(*prepared, u"I"_s);
    EXPECT_EQ(group->parentGroup(), original->parentGroup());
    EXPECT_EQ(group->absoluteRect(), original->absoluteRect());
    EXPECT_EQ(group->layerAtIndex(0)->absoluteRect().topLeft(), original->absoluteRect().topLeft());
    // It names a parent but is not among that parent's children, so it has no index there.
    EXPECT_EQ(group->indexInParent(), -1);

    // A group made for another instance is not used for this one.
    const auto forJ = instanceNamed(*prepared, u"J"_s)->detachStylesAndReplaceWithGroup(group);
    ASSERT_TRUE(forJ);
    // The prepared group belongs to I, so J receives a newly made one and the prepared group stays
    // available for I.
    EXPECT_NE(forJ, group);
    // The very same object comes back, which shows that the prepared work was used and not
    // repeated.
    EXPECT_EQ(instanceNamed(*prepared, u"I"_s)->detachStylesAndReplaceWithGroup(group), group);
    // J before I, the same order as above. Equal dumps also require equal ids in both documents,
    // so ids may not depend on whether the group was prepared.
    ASSERT_TRUE(instanceNamed(*direct, u"J"_s)->detachStylesAndReplaceWithGroup());
    ASSERT_TRUE(instanceNamed(*direct, u"I"_s)->detachStylesAndReplaceWithGroup());
    EXPECT_TRUE(prepared->hasUnautosavedChanges());
    EXPECT_EQ(prepared->documentData()->dumpJSON(), direct->documentData()->dumpJSON());

    // A group already in place is not swapped in again.
    const auto again = documentWith(layers);
    // This instance is in a third document, while the group already stands in the second; it has
    // to get its own.
    MSSymbolInstance* instance = instanceNamed(*again, u"I"_s);
    EXPECT_NE(instance->detachStylesAndReplaceWithGroup(group), group);
}

TEST(MSSymbolInstanceDetachTest, RecursiveDetachLeavesNoInstanceInside)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"lint-library-symbol-override.sketch"_s));
    ASSERT_TRUE(document);
    // The page's instance swaps its nested instance for a library symbol of three polygons.
    auto* instance = dynamic_cast<MSSymbolInstance*>(
        document->documentData()->layerWithID(u"F87D3F54-989D-4E7C-9827-A7A6C14BF245"_s).get());
    ASSERT_TRUE(instance);
    const auto group = instance->detachStylesAndReplaceWithGroupRecursively();
    ASSERT_TRUE(group);
    QStringList classes;
    for (const MSLayerPtr& layer : group->allDescendants())
        classes.append(layer->className());
    EXPECT_FALSE(classes.contains(u"MSSymbolInstance"_s));
    // The second child is checked as a group below: the nested instance was detached too and now
    // holds the polygons of the library symbol.
    ASSERT_EQ(group->count(), 2);
    auto swapped = std::dynamic_pointer_cast<MSLayerGroup>(group->layerAtIndex(1));
    ASSERT_TRUE(swapped);
    EXPECT_EQ(namesOf(swapped->layers()), (QStringList{u"Polygon"_s, u"Polygon Copy"_s, u"Polygon Copy 2"_s}));
}

// Detaches two instances, one with a shared style override and one without, so a change applied to
// both by mistake would be noticed.
TEST(MSSymbolInstanceDetachTest, SharedStyleOverrideReplacesTheLayerStyle)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s));
    ASSERT_TRUE(document);
    MSDocumentData* data = document->documentData();
    auto* overridden =
        dynamic_cast<MSSymbolInstance*>(data->layerWithID(u"BB5E9A90-45D9-467D-ACCD-D7338CE72D82"_s).get());
    auto* plain = dynamic_cast<MSSymbolInstance*>(data->layerWithID(u"F7C46372-1155-4C92-84E1-909921E59209"_s).get());
    ASSERT_TRUE(overridden && plain);

    const auto blue = data->layerStyleWithID(u"4EDB2F54-299E-4D01-8ED4-EEB83133E904"_s);
    ASSERT_TRUE(blue);
    const auto overriddenGroup = overridden->detachStylesAndReplaceWithGroup();
    const auto plainGroup = plain->detachStylesAndReplaceWithGroup();
    ASSERT_TRUE(overriddenGroup && plainGroup);
    const MSLayerPtr oval = overriddenGroup->layerAtIndex(0);
    // The copy takes the id of the shared style as well as its fills, so it stays linked to that
    // style.
    EXPECT_EQ(oval->sharedStyleID(), blue->objectID());
    ASSERT_EQ(oval->style().fills().size(), blue->value().fills().size());
    EXPECT_DOUBLE_EQ(oval->style().fills().first().color().blue(), blue->value().fills().first().color().blue());
    const MSLayerPtr masterOval = data->layerWithID(u"F80C84F3-601B-4553-B430-0BA6DCF3AFC9"_s);
    // Without an override the copy keeps whatever shared style the master's layer has.
    EXPECT_EQ(plainGroup->layerAtIndex(0)->sharedStyleID(), masterOval->sharedStyleID());
}

// Reads the file afresh for each run and compares all ids of the group, so new ids must be derived
// from the content and not drawn at random.
TEST(MSSymbolInstanceDetachTest, IdsAreTheSameEveryTime)
{
    auto idsAfterDetach = [] {
        auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v173-stack-row-center.sketch"_s));
        auto* instance = dynamic_cast<MSSymbolInstance*>(
            document->documentData()->layerWithID(u"A0169D37-2644-435D-81F9-768C96988109"_s).get());
        QStringList ids;
        // The empty list returned here fails the size check below, so a missing instance cannot
        // pass as two equal results.
        if (!instance)
            return ids;
        const auto group = instance->detachStylesAndReplaceWithGroup();
        ids.append(group->objectID());
        for (const MSLayerPtr& layer : group->allDescendants())
            ids.append(layer->objectID());
        return ids;
    };
    const QStringList first = idsAfterDetach();
    // One id for the group and five for its descendants.
    ASSERT_EQ(first.size(), 6);
    EXPECT_EQ(idsAfterDetach(), first);
    // Stable ids must still differ from each other; a set drops duplicates and would be smaller
    // than the list.
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), first.size());
}

TEST(MSSymbolInstanceDetachTest, TextOverrideAndNarrowerInstanceOfARealDocument)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v173-stack-row-center.sketch"_s));
    ASSERT_TRUE(document);
    auto* instance = dynamic_cast<MSSymbolInstance*>(
        document->documentData()->layerWithID(u"A0169D37-2644-435D-81F9-768C96988109"_s).get());
    ASSERT_TRUE(instance);
    const auto group = instance->detachStylesAndReplaceWithGroup();
    ASSERT_TRUE(group);
    auto text = std::dynamic_pointer_cast<MSTextLayer>(group->layerAtIndex(3));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->stringValue(), u"aa"_s);
    // The master is 412 wide, the instance 268: free layers scale, the text (fixed size) keeps its size.
    const double scale = 268.0 / 412.0;
    // The factor is about 0.65, so x goes from 57 to about 37.1 and the width from 301 to about
    // 195.8.
    EXPECT_NEAR(group->layerAtIndex(0)->frame().x(), 57 * scale, 1e-9);
    EXPECT_NEAR(group->layerAtIndex(0)->frame().width(), 301 * scale, 1e-9);
    EXPECT_DOUBLE_EQ(text->frame().width(), 217);
    // With a fixed width of 217 only the margins can give way. They shrink from 412 - 217 = 195 to
    // 268 - 217 = 51 in total, and the left one keeps its share: 87 * 51 / 195 is about 22.75.
    EXPECT_NEAR(text->frame().x(), 87.0 * (268 - 217) / (412 - 217), 1e-9);
}

struct ConstraintRow
{
    const char* name;
    // A bit that is cleared pins something, so the rows start from 63 and mask bits out; 63 & ~4 &
    // ~32 pins left and top.
    int constraint;
    // The child leaves 10 on its left, 60 on its right, 20 above and 40 below. Pinned parts keep
    // these lengths, and the free parts share what remains in proportion.
    QRectF expected; // in a 200 x 50 instance of a 100 x 100 master, for a child at (10, 20, 30, 40)
    // Lets GoogleTest print the row by its name in messages instead of dumping its bytes.
    friend void PrintTo(const ConstraintRow& row, std::ostream* os) { *os << row.name; }
};

class MSSymbolInstanceResizeTest : public testing::TestWithParam<ConstraintRow>
{
};

// With the left edge pinned, the 90 units to its right grow to 190, so the width becomes 30 * 190
// / 90, about 63.3. With both sides pinned the width is 200 - 10 - 60 = 130, while the height
// would be 50 - 20 - 40 = -10 and is held at 0. With right and width pinned, x is whatever is
// left: 200 - 60 - 30 = 110.
TEST_P(MSSymbolInstanceResizeTest, ChildFollowsItsResizingConstraint)
{
    auto document = documentWith({
        masterJson(u"M"_s, u"S"_s, {0, 0, 100, 100},
                   {layerJson(u"rectangle"_s, u"R"_s, {10, 20, 30, 40}, GetParam().constraint)}),
        instanceJson(u"I"_s, u"S"_s, {0, 0, 200, 50}),
    });
    const auto group = instanceNamed(*document, u"I"_s)->detachStylesAndReplaceWithGroup();
    ASSERT_TRUE(group);
    const QRectF frame = group->layerAtIndex(0)->frame().rect();
    // A tolerance is used because the expected values come from divisions such as 190 / 90 that
    // have no exact binary form.
    EXPECT_NEAR(frame.x(), GetParam().expected.x(), 1e-9);
    EXPECT_NEAR(frame.y(), GetParam().expected.y(), 1e-9);
    EXPECT_NEAR(frame.width(), GetParam().expected.width(), 1e-9);
    EXPECT_NEAR(frame.height(), GetParam().expected.height(), 1e-9);
}

// Horizontally the master grows from 100 to 200, vertically it shrinks from 100 to 50.
// Cleared bits pin: 4 left, 2 width, 1 right, 32 top, 16 height, 8 bottom.
INSTANTIATE_TEST_SUITE_P(
    Constraints, MSSymbolInstanceResizeTest,
    testing::Values(
        ConstraintRow{"NothingPinnedScales", 63, {20, 10, 60, 20}},
        ConstraintRow{"LeftAndTopPinned", 63 & ~4 & ~32, {10, 20, 30.0 * 190 / 90, 40.0 * 30 / 80}},
        ConstraintRow{"AllEdgesPinnedStretchesAndNeverGoesNegative", 63 & ~4 & ~1 & ~32 & ~8, {10, 20, 130, 0}},
        ConstraintRow{"SizePinnedMarginsScale", 63 & ~2 & ~16, {10.0 * 170 / 70, 20.0 * 10 / 60, 30, 40}},
        ConstraintRow{"RightAndBottomPinned", 63 & ~1 & ~8, {35, 50 - 40 - 40.0 * 10 / 60, 105, 40.0 * 10 / 60}},
        ConstraintRow{"RightAndWidthPinned", 63 & ~1 & ~2, {110, 10, 30, 20}}),
    [](const testing::TestParamInfo<ConstraintRow>& row) { return std::string(row.param.name); });

} // namespace
