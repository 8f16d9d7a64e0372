/*
 * Checks that a parallel loop runs each part index once and has finished them all when it returns:
 * with helper threads, without them, when parts start loops of their own and when a part throws.
 * Counters that parts share are atomic, since parts may run on several threads at once.
 */
#include "render/YLHostParallel.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

TEST(YLHostParallelTest, RunsEveryPartOnceAndReturnsWhenAllEnded)
{
    for (const int count : {0, 1, 2, 7, 500}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(size_t(std::max(count, 1)));
        YLHostParallel::forEach(count, [&](int part) { ++runs[size_t(part)]; });
        for (int part = 0; part < count; ++part)
            EXPECT_EQ(runs[size_t(part)].load(), 1) << part;
    }
}

TEST(YLHostParallelTest, WithoutHelpersEveryPartRunsOnTheCaller)
{
    const int helpers = YLHostParallel::helperLimit();
    YLHostParallel::setHelperLimit(0);
    std::set<QThread*> threads;
    // The set has no lock, which is sound only while the parts stay on the calling thread, as a
    // limit of 0 is expected to ensure.
    YLHostParallel::forEach(20, [&](int) { threads.insert(QThread::currentThread()); });
    YLHostParallel::setHelperLimit(helpers);
    EXPECT_EQ(threads, std::set<QThread*>{QThread::currentThread()});
}

// Parts that split again and a part that throws: every part still ends before the call returns, and the
// exception reaches the caller.
TEST(YLHostParallelTest, NestedSplitsEndAndAPartsExceptionReachesTheCaller)
{
    std::atomic<int> inner = 0;
    YLHostParallel::forEach(8, [&](int) { YLHostParallel::forEach(8, [&](int) { ++inner; }); });
    EXPECT_EQ(inner.load(), 64);

    std::atomic<int> ended = 0;
    EXPECT_THROW(YLHostParallel::forEach(40,
                                         [&](int part) {
                                             if (part == 3)
                                                 throw std::runtime_error("part 3");
                                             ++ended;
                                         }),
                 std::runtime_error);
    // All 40 parts but part 3 counted, so those after the throwing one still ran.
    EXPECT_EQ(ended.load(), 39);
}
