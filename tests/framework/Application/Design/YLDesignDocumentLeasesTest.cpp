/*
 * Checks the lease count that holds back the closing of a document: the tests take leases, ask for
 * the close, drop the leases one by one and watch when the close runs. Closes is the probe, whose
 * callback records the number of runs and the thread. The run after the last release may need a
 * turn of the event loop, so the tests wait for it instead of reading the count at once.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDocumentLeases.h"

#include "support/YLTestWait.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Closes: how many times the close ran, and whether always on the main thread.
struct Closes
{
    int count = 0;
    bool onMainThread = true;
    std::function<void()> close()
    {
        // The callback points at this object, so a Closes has to stay alive until the close has
        // run.
        return [this] {
            ++count;
            onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
};

} // namespace

TEST(YLDesignDocumentLeasesTest, TheCloseWaitsForEveryLeaseAndRunsOnceOnTheMainThread)
{
    struct Row
    {
        const char* name;
        int leases;
        bool releaseOnAWorker;
    };
    const QList<Row> rows{
        {"NoWorkHoldsIt", 0, false},
        {"OneLease", 1, false},
        {"ThreeLeases", 3, false},
        {"TheLastLeaseEndsOnAWorker", 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<YLDesignDocumentLeases> leases = YLDesignDocumentLeases::create();
        QList<YLDesignDocumentLeases::Lease> held;
        for (int i = 0; i < row.leases; ++i)
            held.append(leases->take());
        EXPECT_EQ(leases->held(), row.leases);
        Closes closes;

        leases->closeWhenReleased(closes.close());
        // Asked again (a second ending): still one close.
        leases->closeWhenReleased(closes.close());
        EXPECT_TRUE(leases->isClosing());
        // Work not queued yet never starts.
        EXPECT_EQ(leases->take(), nullptr);
        // With no lease out the close runs inside the call itself; otherwise it is still pending.
        EXPECT_EQ(closes.count, row.leases == 0 ? 1 : 0);

        // Stops with one lease left: of three, two are dropped here and neither may trigger the
        // close.
        while (held.size() > 1) {
            held.removeLast();
            QCoreApplication::processEvents();
            EXPECT_EQ(closes.count, 0);
        }
        if (!held.isEmpty()) {
            if (row.releaseOnAWorker) {
                // The lease moves into the thread's function, so its last reference ends on the
                // worker.
                std::unique_ptr<QThread> worker(QThread::create([last = held.takeFirst()]() mutable { last.reset(); }));
                worker->start();
                worker->wait();
            } else {
                held.clear();
            }
        }
        YL_TRY_VERIFY(closes.count == 1);
        // One more turn gives a wrongly queued second close the chance to show up.
        QCoreApplication::processEvents();
        EXPECT_EQ(closes.count, 1);
        EXPECT_TRUE(closes.onMainThread);
        EXPECT_EQ(leases->held(), 0);
    }
}

TEST(YLDesignDocumentLeasesTest, ALeaseOutlivesTheLeasesItCameFrom)
{
    Closes closes;
    YLDesignDocumentLeases::Lease lease;
    {
        const std::shared_ptr<YLDesignDocumentLeases> leases = YLDesignDocumentLeases::create();
        lease = leases->take();
        leases->closeWhenReleased(closes.close());
    }
    EXPECT_EQ(closes.count, 0);
    lease.reset();
    YL_TRY_VERIFY(closes.count == 1);
}
