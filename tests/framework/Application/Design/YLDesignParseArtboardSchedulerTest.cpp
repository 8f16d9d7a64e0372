/*
 * Checks how artboards are shared out among parallel walks: which index is taken next, which walk
 * has to wait for an earlier one, and how the results are put back in order. A small document
 * built in memory provides artboards that are separate, nested or listed twice. Each test hands a
 * list of them to a scheduler, and from then on an artboard is known by its position in that list.
 * The waiting is tested with a real second thread, which has to be released before it can be
 * joined.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseArtboardScheduler.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "support/YLTestSketchDocument.h"
#include "support/YLTestWait.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace Doc = YLTestSketchDocument;

QJsonObject box(const QString& id)
{
    return Doc::rectangle(id, {0, 0, 10, 10}, Doc::style({}));
}

// Artboards A (one layer), B (three layers) and C (two layers, with artboard D inside a group of C).
class YLDesignParseArtboardSchedulerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // D lies inside group G of C, so C and D share layers although they are different
        // artboards. That gives the overlap without listing one twice.
        const QJsonObject inner = Doc::artboard(u"D"_s, {0, 0, 50, 50}, {box(u"d1"_s)});
        m_document = Doc::withLayers({
            Doc::artboard(u"A"_s, {0, 0, 100, 100}, {box(u"a1"_s)}),
            Doc::artboard(u"B"_s, {200, 0, 100, 100}, {box(u"b1"_s), box(u"b2"_s), box(u"b3"_s)}),
            Doc::artboard(u"C"_s, {400, 0, 100, 100}, {Doc::group(u"G"_s, {0, 0, 60, 60}, {inner})}),
        });
        ASSERT_TRUE(m_document);
    }

    // The order of the IDs becomes the order of the indexes that the scheduler works with.
    QList<std::shared_ptr<MSLayer>> artboards(const QStringList& ids) const
    {
        QList<std::shared_ptr<MSLayer>> result;
        for (const QString& id : ids)
            result.append(m_document->documentData()->layerWithID(id));
        return result;
    }

    std::unique_ptr<MSDocument> m_document;
};

TEST_F(YLDesignParseArtboardSchedulerTest, IndependentArtboardsAreTakenLargestFirstEachOnce)
{
    YLDesignParseArtboardScheduler scheduler(artboards({u"A"_s, u"B"_s, u"C"_s}));
    // B has three layers, C a group with an artboard and its layer, A one layer.
    EXPECT_EQ(scheduler.order(), (std::vector<int>{1, 2, 0}));
    // A negative index marks the end, and index 0 is a valid artboard, so the loop has to test for
    // >= 0.
    QList<int> taken;
    for (int index = scheduler.take(); index >= 0; index = scheduler.take())
        taken.append(index);
    EXPECT_EQ(taken, (QList<int>{1, 2, 0}));
    EXPECT_EQ(scheduler.take(), -1);
}

TEST_F(YLDesignParseArtboardSchedulerTest, ArtboardsSharingLayersFollowTheEarlierOnesInTheirListedOrder)
{
    struct Row
    {
        const char* name;
        QStringList ids;
        // For each index, the earlier indexes it has to wait for: in A, B, A the third entry
        // shares its layers with the first, so its list is {0}.
        QList<QList<int>> mustFollow;
    };
    const Row rows[] = {
        {"ListedTwice", {u"A"_s, u"B"_s, u"A"_s}, {{}, {}, {0}}},
        {"InsideAnEarlierOne", {u"C"_s, u"D"_s}, {{}, {0}}},
        {"AroundAnEarlierOne", {u"D"_s, u"C"_s}, {{}, {0}}},
        {"Apart", {u"A"_s, u"D"_s}, {{}, {}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        YLDesignParseArtboardScheduler scheduler(artboards(row.ids));
        for (int index = 0; index < row.mustFollow.size(); ++index)
            EXPECT_EQ(scheduler.mustFollow(index), row.mustFollow[index]) << index;
        const bool independent = std::all_of(row.mustFollow.begin(), row.mustFollow.end(),
                                             [](const QList<int>& follow) { return follow.isEmpty(); });
        // Sorting by size could put a waiting walk before the one it waits for, so a single
        // overlap keeps the listed order 0, 1, 2 for all.
        if (!independent) {
            std::vector<int> listed(size_t(row.ids.size()));
            std::iota(listed.begin(), listed.end(), 0);
            EXPECT_EQ(scheduler.order(), listed) << "a walk that waits keeps the listed order";
        }
    }
}

TEST_F(YLDesignParseArtboardSchedulerTest, AWalkWaitsForTheEarlierWalkOfTheSameLayers)
{
    YLDesignParseArtboardScheduler scheduler(artboards({u"A"_s, u"A"_s}));
    std::atomic<int> waited{-1};
    std::thread later([&] { waited = scheduler.waitForEarlier(1, {}) ? 1 : 0; });
    // Holds whether the thread is already waiting or has not started yet, as index 0 is unfinished
    // in both cases.
    EXPECT_EQ(waited.load(), -1);
    scheduler.finish(0);
    YL_TRY_VERIFY(waited.load() != -1);
    later.join();
    EXPECT_EQ(waited.load(), 1);
}

TEST_F(YLDesignParseArtboardSchedulerTest, AStopOrACancelReleasesTheWaitingWalksAndEndsTheTaking)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "stopped");
        YLDesignParseArtboardScheduler scheduler(artboards({u"A"_s, u"A"_s, u"B"_s}));
        std::atomic<bool> cancelled{false};
        std::atomic<int> waited{-1};
        // Walk 0 is never finished here, so only the stop or the cancel can release this thread.
        // Setting the flag sends the scheduler no signal; the wait has to notice it by asking the
        // function.
        std::thread later([&] { waited = scheduler.waitForEarlier(1, [&] { return cancelled.load(); }) ? 1 : 0; });
        if (cancel)
            cancelled = true;
        else
            scheduler.stop();
        YL_TRY_VERIFY(waited.load() != -1);
        later.join();
        // A released wait returns false, which tells the walk not to go on: the earlier walk is
        // not done.
        EXPECT_EQ(waited.load(), 0);
        // After a stop nothing more is handed out, while after a cancel take still gives an index.
        EXPECT_EQ(scheduler.take() < 0, !cancel) << "cancelling is the run's to check";
    }
}

TEST_F(YLDesignParseArtboardSchedulerTest, ResultsComeOutInTheArtboardsOrderOnceAllAreIn)
{
    YLDesignParseArtboardScheduler scheduler(artboards({u"A"_s, u"B"_s, u"C"_s}));
    QList<YLModelArtboardInfoPtr> infos;
    for (int i = 0; i < 3; ++i) {
        infos.append(std::make_shared<YLModelArtboardInfo>());
        infos.last()->artboardID = QString::number(i);
    }
    // Added as 2, 0, 1: just the call that completes the set returns true, so one caller alone
    // learns that the results are ready.
    EXPECT_FALSE(scheduler.addResult(2, infos[2]));
    EXPECT_FALSE(scheduler.addResult(0, infos[0]));
    EXPECT_EQ(scheduler.done(), 2);
    EXPECT_TRUE(scheduler.addResult(1, infos[1]));
    // Sorted by index and not by arrival, and the very same objects that were added.
    EXPECT_EQ(scheduler.takeResults(), infos);
}

} // namespace
