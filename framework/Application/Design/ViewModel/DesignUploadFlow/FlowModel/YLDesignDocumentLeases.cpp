/*
 * Counts the leases under one mutex; a close waits in m_close until release() brings the count to
 * zero.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDocumentLeases.h"

#include "Application/Common/YLMainQueue.h"

#include <utility>

std::shared_ptr<YLDesignDocumentLeases> YLDesignDocumentLeases::create()
{
    // The constructor is private, so make_shared cannot reach it; take() needs the object to be
    // owned by a shared_ptr.
    return std::shared_ptr<YLDesignDocumentLeases>(new YLDesignDocumentLeases);
}

YLDesignDocumentLeases::~YLDesignDocumentLeases() = default;

YLDesignDocumentLeases::Lease YLDesignDocumentLeases::take()
{
    QMutexLocker locker(&m_lock);
    if (m_closing)
        return nullptr;
    ++m_held;
    // The lease holds the leases, so that its end always finds them.
    return Lease(this, [self = shared_from_this()](void*) { self->release(); });
}

void YLDesignDocumentLeases::release()
{
    std::function<void()> close;
    {
        QMutexLocker locker(&m_lock);
        if (--m_held > 0 || !m_closing)
            return;
        // Moved out under the lock but posted after it, because the last lease may end on any
        // thread.
        close = std::exchange(m_close, {});
    }
    if (close)
        YLMainQueue::post(std::move(close));
}

void YLDesignDocumentLeases::closeWhenReleased(std::function<void()> close)
{
    {
        QMutexLocker locker(&m_lock);
        if (m_closing)
            return;
        // Set under the same lock as the count is read, so no take() can slip in between.
        m_closing = true;
        if (m_held > 0) {
            m_close = std::move(close);
            return;
        }
    }
    // Called with the lock released, so the close may itself call held() or isClosing().
    if (close)
        close();
}

int YLDesignDocumentLeases::held() const
{
    QMutexLocker locker(&m_lock);
    return m_held;
}

bool YLDesignDocumentLeases::isClosing() const
{
    QMutexLocker locker(&m_lock);
    return m_closing;
}
