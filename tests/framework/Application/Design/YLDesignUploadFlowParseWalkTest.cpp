/*
 * Checks the records that the walk over an artboard's layers writes: order and nesting, where the
 * walk stops, bounds, export jobs, and what becomes of symbol instances. The helper walk() points
 * a fixture at one artboard, applies an optional change, runs the parse and returns the root
 * record from the written JSON. The tests search that tree with findRecord or findSource and
 * compare it with the export jobs held in memory. Both searches go depth first and stop at the
 * first match. The parse changes the fixture's copy of the document, so layers and ids needed
 * afterwards are looked up before walk().
 */
#include "YLDesignParseFixture.h"

#include "support/YLTestSupport.h"

#include "model/MSDocumentData.h"
#include "model/MSExportFormat.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolMaster.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString unitsPath()
{
    return YLTestSupport::testDataPath(QStringLiteral("design/design-units-v146.sketch"));
}

// The record of the layer with this name (depth first), or an empty object.
QJsonObject findRecord(const QJsonObject& record, const QString& name)
{
    // Missing keys read as empty objects and empty strings in Qt's JSON classes, so a record
    // without a basic part just doesn't match.
    if (record.value("basic").toObject().value("name").toString() == name)
        return record;
    for (const QJsonValue& child : record.value("children").toArray()) {
        const QJsonObject found = findRecord(child.toObject(), name);
        // An empty object means not found. A match on a non-empty name can't look like that, since
        // it holds at least its basic part.
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// The record made for the host layer with this object id.
QJsonObject findSource(const QJsonObject& record, const QString& objectID)
{
    // sourceID points back to the host layer, while id is the record's own and serves as the stem
    // of its placeholders. Symbol instances have to be found this way, because their records carry
    // the name of the master.
    if (record.value("basic").toObject().value("sourceID").toString() == objectID)
        return record;
    for (const QJsonValue& child : record.value("children").toArray()) {
        const QJsonObject found = findSource(child.toObject(), objectID);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Keeps the stored order, which is what the order tests compare. A record without the children key
// and one with an empty list both give an empty result, so tests that must tell the two apart ask
// contains() instead.
QStringList childNames(const QJsonObject& record)
{
    QStringList names;
    for (const QJsonValue& child : record.value("children").toArray())
        names.append(child.toObject().value("basic").toObject().value("name").toString());
    return names;
}

class YLDesignUploadFlowParseWalkTest : public testing::Test
{
protected:
    void SetUp() override { setTestHostVersion(QStringLiteral("2025.2.1")); }

    // Parses the "Walk" artboard of the units document and returns its root record.
    QJsonObject walk(YLDesignParseFixture& fixture, const std::function<void(YLDesignParseFixture&)>& prepare = {})
    {
        // GoogleTest's ASSERT macros need a function that returns void, so this helper uses EXPECT
        // and may hand back an empty record after a failure.
        EXPECT_TRUE(fixture.isOpen());
        const std::shared_ptr<MSLayer> artboard = fixture.layerNamed(QStringLiteral("Walk"));
        fixture.param->artboards = {artboard->objectID()};
        // Runs after the list is set and before the parse, so it can change settings, data and the
        // list itself.
        if (prepare)
            prepare(fixture);
        EXPECT_EQ(fixture.run(), YLDesignParseFixture::Ending::Done);
        return fixture.jsonOf(artboard->objectID()).value("layers").toObject();
    }

    // Gives the jobs of the first result, which is the one that walk() asked for. With no result
    // it gives an empty list, so a failed parse shows up as a failed check and not as a read past
    // the end.
    QList<YLModelLayerExportPtr> exports(YLDesignParseFixture& fixture) const
    {
        return fixture.data->artboardInfos.isEmpty() ? QList<YLModelLayerExportPtr>()
                                                     : *fixture.data->artboardInfos.first()->exports;
    }
};

// Two rules meet here: the topmost layer comes first, and slices go ahead of all other layers. S2,
// S1, B, A shows both, since each pair keeps its own top-first order after the split.
TEST_F(YLDesignUploadFlowParseWalkTest, ChildrenStandTopFirstWithSlicesInFront)
{
    YLDesignParseFixture fixture(unitsPath());
    const QJsonObject root = walk(fixture);
    EXPECT_EQ(childNames(findRecord(root, "Ordering")), (QStringList{"S2", "S1", "B", "A"}));
    // The artboard's own slice sits in front of every other child as well.
    EXPECT_EQ(childNames(root).first(), QStringLiteral("Top Slice"));
}

TEST_F(YLDesignUploadFlowParseWalkTest, LeafRulesForCrowdsAndIcons)
{
    YLDesignParseFixture fixture(unitsPath());
    const QJsonObject root = walk(fixture);
    struct Row
    {
        const char* name;
        bool descended;
    };
    // The rows stand on both sides of each limit. Crowd 500 is descended into and Crowd 501 is
    // not. Icon 51+1 is a leaf, but with 50 as its first number or 2 as its second it is descended
    // into again.
    for (const Row& row : {Row{"Crowd 500", true}, Row{"Crowd 501", false}, Row{"Icon 51+1", false},
                           Row{"Icon 50+1", true}, Row{"Icon 51+2", true}}) {
        SCOPED_TRACE(row.name);
        const QJsonObject record = findRecord(root, row.name);
        ASSERT_FALSE(record.isEmpty());
        // A leaf has no children key at all, which is how a record says that the walk didn't go
        // inside.
        EXPECT_EQ(record.contains("children"), row.descended);
    }

    // The crowd limit doesn't hold for the chosen artboard itself: its 600 children are above the
    // 501 that make a group a leaf, and all of them are written. It needs its own fixture, as
    // walk() picks another artboard.
    YLDesignParseFixture big(unitsPath());
    const std::shared_ptr<MSLayer> crowd = big.layerNamed(QStringLiteral("Big Crowd"));
    big.param->artboards = {crowd->objectID()};
    ASSERT_EQ(big.run(), YLDesignParseFixture::Ending::Done);
    EXPECT_EQ(big.jsonOf(crowd->objectID()).value("layers").toObject().value("children").toArray().size(), 600);
}

// Pins the difference between an empty list and no list. A group that was entered but whose
// children were all skipped keeps an empty array, while All Hidden and the plain layer A have no
// key.
TEST_F(YLDesignUploadFlowParseWalkTest, SkippedChildrenLeaveAnEmptyListAndLeavesHaveNone)
{
    YLDesignParseFixture fixture(unitsPath());
    const QJsonObject root = walk(fixture);
    const QJsonObject skipped = findRecord(root, "All Skipped");
    ASSERT_TRUE(skipped.contains("children"));
    EXPECT_TRUE(skipped.value("children").toArray().isEmpty());
    EXPECT_FALSE(findRecord(root, "All Hidden").contains("children"));
    EXPECT_FALSE(findRecord(root, "A").contains("children"));
    EXPECT_TRUE(findRecord(root, "_yalvo_fix_").isEmpty());
}

TEST_F(YLDesignUploadFlowParseWalkTest, NestedArtboardsAreDroppedFromTheRecordsAndTheCopy)
{
    YLDesignParseFixture fixture(unitsPath());
    const std::shared_ptr<MSLayer> nested = fixture.layerNamed(QStringLiteral("Nested Board"));
    // Checked before the run, so that the missing layer afterwards proves a removal and not a name
    // that was never there.
    ASSERT_TRUE(nested);
    const QJsonObject root = walk(fixture);
    EXPECT_TRUE(findRecord(root, "Nested Board").isEmpty());
    EXPECT_FALSE(fixture.layerNamed(QStringLiteral("Nested Board")));
}

// The four numbers are the expected bounds relative to the artboard, and mark is the value given
// to isMarkVisibleArea for the run.
struct RoundRow
{
    const char* name;
    bool mark;
    double left, top, width, height;
};

TEST_F(YLDesignUploadFlowParseWalkTest, ExportedBoundsAreRoundedOnlyWithMarkVisibleArea)
{
    // The unmarked row shows the raw bounds of Exported Plain: 10.5 + 99.5 ends at 110 and 20.25 +
    // 30.75 ends at 51. Marked, the edges move outwards to whole numbers, 10 to 110 and 20 to 51,
    // which gives a width of 100 and a height of 31. Rounding the size by itself wouldn't keep the
    // far edges. Exported Fraction keeps its left of 10.4 even when marked.
    for (const RoundRow& row :
         {RoundRow{"Exported Plain", true, 10, 20, 100, 31}, RoundRow{"Exported Fraction", true, 10.4, 20, 100, 30},
          RoundRow{"Exported Plain", false, 10.5, 20.25, 99.5, 30.75}}) {
        SCOPED_TRACE(std::string(row.name) + (row.mark ? " marked" : " unmarked"));
        // Each row needs a fresh document, because the setting has to be in place before the parse
        // and the parse changes the copy.
        YLDesignParseFixture fixture(unitsPath());
        const QJsonObject bounds =
            findRecord(walk(fixture, [&](YLDesignParseFixture& h) { h.param->isMarkVisibleArea = row.mark; }), row.name)
                .value("bounds")
                .toObject();
        // Positions relative to the artboard carry the rounding of the canvas sums.
        EXPECT_NEAR(bounds.value("left").toDouble(), row.left, 1e-9);
        EXPECT_NEAR(bounds.value("top").toDouble(), row.top, 1e-9);
        EXPECT_NEAR(bounds.value("width").toDouble(), row.width, 1e-9);
        EXPECT_NEAR(bounds.value("height").toDouble(), row.height, 1e-9);
    }
}

TEST_F(YLDesignUploadFlowParseWalkTest, ExportJobsStandInWalkOrderWithTheArtboardFirst)
{
    YLDesignParseFixture fixture(unitsPath());
    const QJsonObject root = walk(fixture);
    const QList<YLModelLayerExportPtr> jobs = exports(fixture);
    ASSERT_FALSE(jobs.isEmpty());
    EXPECT_TRUE(jobs.first()->isArtboard);
    EXPECT_EQ(jobs.first()->exportLayer->name(), QStringLiteral("Walk"));
    // The artboard's own image is a job but not a slice, hence one less than the number of jobs.
    EXPECT_EQ(fixture.data->artboardInfos.first()->slicesCount, jobs.size() - 1);
    const QString id = root.value("basic").toObject().value("id").toString();
    // Placeholders are the record's id with a suffix. The artboard has all three, while an
    // ordinary slice further down has the slice one and no URL.
    EXPECT_EQ(root.value("slice").toString(), id + "_slice");
    EXPECT_EQ(root.value("URL").toString(), id + "_URL");
    EXPECT_EQ(root.value("parts").toString(), id + "_parts");
    for (const YLModelLayerExportPtr& job : jobs) {
        EXPECT_EQ(job->artboardID, fixture.layerNamed("Walk") ? fixture.layerNamed("Walk")->objectID() : QString());
        EXPECT_FALSE(job->placeholder.isEmpty());
    }
    // A layer with export formats but no width has no job and no placeholder.
    const QJsonObject zero = findRecord(root, "Zero Width");
    // A missing key also reads as an empty string, so this accepts a record with an empty slice as
    // well as one without the key.
    EXPECT_EQ(zero.value("slice").toString(), QString());
    EXPECT_FALSE(zero.contains("URL"));
    const QJsonObject slice = findRecord(root, "Top Slice");
    EXPECT_EQ(slice.value("slice").toString(), slice.value("basic").toObject().value("id").toString() + "_slice");
    EXPECT_FALSE(slice.contains("URL"));
}

// Covers the three sources of an export decision. An instance with formats of its own gives a job
// that isn't cut, one that relies on its master gives a cut job, and one whose master is listed as
// foreign gives none.
TEST_F(YLDesignUploadFlowParseWalkTest, SymbolInstancesAreDetachedAndExportedByTheirOwnOrTheirMastersFormats)
{
    YLDesignParseFixture fixture(unitsPath());
    const QString libraryMasterID = fixture.layerNamed(QStringLiteral("Library Master"))->objectID();
    // Collected before the walk, because the walk replaces the instances in the copy. The ids live
    // on as sourceID in the records.
    QHash<QString, QString> instanceIDs;
    for (const char* name : {"Own Formats", "Master Formats", "Library Instance"})
        instanceIDs.insert(QString::fromLatin1(name), fixture.layerNamed(QString::fromLatin1(name))->objectID());
    const QJsonObject root =
        walk(fixture, [&](YLDesignParseFixture& h) { h.data->foreignSymbolIDs = {libraryMasterID}; });
    const QList<YLModelLayerExportPtr> jobs = exports(fixture);

    // Goes from the instance's name to its old id, from there to the record with that sourceID,
    // and then to the job whose placeholder equals the record's id. Returns null when the layer
    // has no job.
    auto jobFor = [&](const QString& name) -> YLModelLayerExportPtr {
        const QJsonObject record = findSource(root, instanceIDs.value(name));
        // An instance's record carries its master's name.
        const QHash<QString, QString> masters{
            {"Own Formats", "Plain"}, {"Master Formats", "Exported Master"}, {"Library Instance", "Library Master"}};
        EXPECT_EQ(record.value("basic").toObject().value("name").toString(), masters.value(name));
        const QString id = record.value("basic").toObject().value("id").toString();
        for (const YLModelLayerExportPtr& job : jobs) {
            // A missing record gives an empty id, and the first test keeps that from matching a
            // job by accident.
            if (!id.isEmpty() && job->placeholder == id)
                return job;
        }
        return nullptr;
    };
    const YLModelLayerExportPtr own = jobFor("Own Formats");
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->isCut);
    const QList<MSExportFormat> formats = own->exportLayer->exportOptions().exportFormats();
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats.first().fileFormat(), QStringLiteral("png"));
    EXPECT_EQ(formats.first().scale(), 1.0);
    EXPECT_EQ(formats.first().name(), QStringLiteral("@1x"));

    const YLModelLayerExportPtr byMaster = jobFor("Master Formats");
    ASSERT_TRUE(byMaster);
    EXPECT_TRUE(byMaster->isCut);
    EXPECT_FALSE(jobFor("Library Instance"));
    // In the hidden copy the instances are gone, their groups took their places.
    EXPECT_NE(fixture.layerNamed(QStringLiteral("Own Formats"))->className(), QStringLiteral("MSSymbolInstance"));
}

// Detaching an instance that sits inside its own master would bring up the same instance again
// without end. The walk leaves the inner one out, so only the fill remains.
TEST_F(YLDesignUploadFlowParseWalkTest, AnInstanceInsideItsOwnMasterIsLeftOut)
{
    YLDesignParseFixture fixture(unitsPath());
    const QJsonObject root = walk(fixture);
    const QJsonObject recursive = findRecord(root, "Recursive");
    ASSERT_FALSE(recursive.isEmpty());
    EXPECT_EQ(childNames(recursive), QStringList{"R Fill"});
}

TEST_F(YLDesignUploadFlowParseWalkTest, EveryLayerInsideAnInstanceCarriesTheOutermostMastersName)
{
    YLDesignParseFixture fixture(unitsPath());
    const QJsonObject root = walk(fixture);
    const QJsonObject outer = findRecord(root, "Outer Master");
    ASSERT_FALSE(outer.isEmpty());
    EXPECT_EQ(outer.value("basic").toObject().value("containerSourceName").toString(), QStringLiteral("Outer Master"));
    // Searched below the outer record and not from the root, because the instance Own Formats also
    // yields a record named Plain, which could be found first.
    const QJsonObject inner = findRecord(outer, "Plain");
    ASSERT_FALSE(inner.isEmpty());
    EXPECT_EQ(inner.value("basic").toObject().value("containerSourceName").toString(), QStringLiteral("Outer Master"));
    EXPECT_EQ(findRecord(inner, "Plain Fill").value("basic").toObject().value("containerSourceName").toString(),
              QStringLiteral("Outer Master"));
    // Outside instances there is no container name.
    EXPECT_FALSE(findRecord(root, "A").value("basic").toObject().contains("containerSourceName"));
}

} // namespace
