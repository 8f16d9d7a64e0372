/*
 * Runs functions on the application's thread, either waiting for them or queueing them. With no
 * application object there is no loop to queue on, so both ways call the function directly on the
 * current thread.
 */
#include "Application/Common/YLMainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool YLMainQueue::isMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

void YLMainQueue::runSync(const std::function<void()>& function)
{
    // A blocking queued call to one's own thread would deadlock.
    if (isMainThread()) {
        function();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), function, Qt::BlockingQueuedConnection);
}

void YLMainQueue::post(std::function<void()> function)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        function();
        return;
    }
    QMetaObject::invokeMethod(application, std::move(function), Qt::QueuedConnection);
}
