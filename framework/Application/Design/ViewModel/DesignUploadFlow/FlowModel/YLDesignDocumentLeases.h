#pragma once

#include <QMutex>

#include <functional>
#include <memory>

// Keeps a document open while work on other threads reads it. Work takes a lease on the main thread when
// it is queued and lets it go when it ends, on any thread. A close asked for meanwhile runs on the main
// thread once the last lease has gone (at once when none is held), so no worker ever reads a document
// that is being taken apart. Once a close was asked for no lease is given: work not yet queued never starts.
//
// Every pool of a step that reads the document takes one lease per queued task.
class YLDesignDocumentLeases final : public std::enable_shared_from_this<YLDesignDocumentLeases>
{
public:
    // Held by the work; dropping the last copy ends the lease.
    using Lease = std::shared_ptr<void>;

    static std::shared_ptr<YLDesignDocumentLeases> create();
    ~YLDesignDocumentLeases();
    YLDesignDocumentLeases(const YLDesignDocumentLeases&) = delete;
    YLDesignDocumentLeases& operator=(const YLDesignDocumentLeases&) = delete;

    // A lease, or nullptr once a close was asked for.
    Lease take();
    // Main thread. Runs `close` on the main thread once no lease is held; only the first call counts.
    void closeWhenReleased(std::function<void()> close);
    int held() const;
    bool isClosing() const;

private:
    YLDesignDocumentLeases() = default;
    void release();

    mutable QMutex m_lock;
    int m_held = 0;
    bool m_closing = false;
    std::function<void()> m_close;
};
