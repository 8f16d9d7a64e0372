/*
 * Answers requests for a storage client from cached credentials or from one fetch that several
 * callers share. getOSSClient first moves to the owner's thread, then queues the caller behind a
 * running fetch, answers from the cache, or sets the waiting flag and calls startFetch. A usable
 * reply replaces the cache, answers the caller who started the fetch and then releases the queue
 * through changeWaits; a failure takes the same path with an error. m_mutex guards the cache and
 * m_waitsMutex the queue and flag; where both are held, m_mutex is taken first.
 */
#include "Application/Common/YLOSSCredentials.h"

#include "Application/Common/YLOSSClient/YLOSSClient.h"
#include "Application/Common/YLReplyEnvelope.h"

#include <QDateTime>
#include <QPointer>
#include <QThread>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Calls `callback` only while `context` lives.
template <typename... Args>
std::function<void(Args...)> guarded(QObject* context, std::function<void(Args...)> callback)
{
    // The pointer turns null when the context is destroyed, and it is tested at the time of the
    // call. An empty callback is accepted and skipped.
    QPointer<QObject> guard(context);
    return [guard, callback = std::move(callback)](Args... args) {
        if (guard && callback)
            callback(args...);
    };
}

// The values a reply must have. startFetch also reads each by name, so a new one has to be added
// in both places.
const QStringList CredentialKeys{u"accessKeyId"_s, u"accessKeySecret"_s, u"stsToken"_s,
                                 u"bucket"_s,      u"endpoint"_s,        u"cdn"_s};

} // namespace

YLOSSCredentials::YLOSSCredentials(YLRequest& request, qint64 lifetimeSeconds, QObject* parent)
    : QObject(parent), m_request(request), m_lifetimeSeconds(lifetimeSeconds),
      m_now([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; })
{
}

YLOSSCredentials::~YLOSSCredentials() = default;

double YLOSSCredentials::now() const
{
    return m_now();
}

void YLOSSCredentials::setClockForTesting(std::function<double()> now)
{
    m_now = std::move(now);
}

QJsonObject YLOSSCredentials::lastOSSToken() const
{
    QMutexLocker locker(&m_mutex);
    return m_lastOSSToken;
}

qint64 YLOSSCredentials::lastOSSTokenTime() const
{
    QMutexLocker locker(&m_mutex);
    return m_lastOSSTokenTime;
}

// The caller shares ownership, so its client stays valid when a later fetch replaces the cached
// one.
std::shared_ptr<YLOSSClient> YLOSSCredentials::ossClient() const
{
    QMutexLocker locker(&m_mutex);
    return m_ossClient;
}

bool YLOSSCredentials::isWaiting() const
{
    QMutexLocker locker(&m_waitsMutex);
    return m_isWaiting;
}

void YLOSSCredentials::getOSSClient(QObject* context, ClientSuccess success, Failure failure)
{
    if (QThread::currentThread() != thread()) {
        // The request layer lives on the owner's thread: ask again there.
        QPointer<QObject> guard(context ? context : this);
        QMetaObject::invokeMethod(
            this,
            [this, guard, context, success = std::move(success), failure = std::move(failure)] {
                // The raw context is used only behind this test. When it is null, the guard
                // watches this object instead and the null is passed on.
                if (guard)
                    getOSSClient(context, success, failure);
            },
            Qt::QueuedConnection);
        return;
    }
    QObject* owner = context ? context : this;
    const YLOSSClientWait wait{guarded(owner, std::move(success)), guarded(owner, std::move(failure))};

    QMutexLocker locker(&m_mutex);
    // Asked before the cache is looked at, so a caller who arrives during a fetch waits for its
    // result.
    if (changeWaits(wait, std::nullopt))
        return;
    // The limit itself is already too old: with a lifetime of 900 and a fetch at 1000, the client
    // is reused at 1899.9 and fetched anew at 1900.
    if (m_lastOSSTokenTime != 0 && !m_lastOSSToken.isEmpty() && m_ossClient &&
        now() - double(m_lastOSSTokenTime) < double(m_lifetimeSeconds)) {
        const std::shared_ptr<YLOSSClient> client = m_ossClient;
        // Decided under the lock, answered after it: the answer may ask again from any thread.
        locker.unlock();
        wait.success(client);
        return;
    }
    // Before its first settings the request layer drops requests without an answer, so nobody waits.
    if (!m_request.hasSession()) {
        locker.unlock();
        wait.failure(YLError{InvalidReplyCode, u"the request layer has no settings yet"_s});
        return;
    }
    {
        QMutexLocker waitsLocker(&m_waitsMutex);
        // Set before the request goes out, so that callers from now on queue up and the outcome
        // finds the flag to clear.
        m_isWaiting = true;
    }
    startFetch(wait);
}

// The starter is not in the queue; it is carried in the reply handlers and answered ahead of the
// waiters.
void YLOSSCredentials::startFetch(YLOSSClientWait starter)
{
    m_request.get(
        u"user/zrsToken"_s, {}, {}, this,
        [this, starter](const QJsonValue& reply) {
            // Only a reply with code 0 and all six values makes usable credentials.
            const YLReplyEnvelope envelope(reply);
            const QJsonObject payload = envelope.payloadObject();
            std::optional<YLError> invalid;
            if (!envelope.code()) {
                invalid = YLError{InvalidReplyCode, u"the storage credentials reply is not usable"_s};
            } else if (!envelope.isSuccess()) {
                invalid = YLError{*envelope.code(), envelope.message()};
            } else {
                for (const QString& key : CredentialKeys) {
                    // toString gives an empty text for anything that is not a string, so a number
                    // or null counts as missing too.
                    if (payload.value(key).toString().isEmpty()) {
                        invalid = YLError{InvalidReplyCode, u"the storage credentials lack \"%1\""_s.arg(key)};
                        break;
                    }
                }
            }
            if (invalid) {
                // The flag is still set during this callback: a starter who asks again from it is
                // queued and gets the same error from the next line.
                starter.failure(*invalid);
                changeWaits(std::nullopt, invalid);
                return;
            }
            YLOSSClientConfig config;
            config.accessKeyId = payload.value(u"accessKeyId"_s).toString();
            config.accessKeySecret = payload.value(u"accessKeySecret"_s).toString();
            config.securityToken = payload.value(u"stsToken"_s).toString();
            config.bucketName = payload.value(u"bucket"_s).toString();
            config.endpoint = payload.value(u"endpoint"_s).toString();
            config.cdn = payload.value(u"cdn"_s).toString();
            auto client = std::make_shared<YLOSSClient>(config, m_request.networkAccessManager());
            {
                // Token, time and client change together under the lock, which is released before
                // any callback runs.
                QMutexLocker locker(&m_mutex);
                m_lastOSSToken = payload;
                // Rounding down can only shorten the lifetime: a fetch at 1000.7 counts from 1000.
                m_lastOSSTokenTime = qint64(std::floor(now()));
                m_ossClient = client;
            }
            starter.success(client);
            changeWaits(std::nullopt, std::nullopt);
        },
        [this, starter](const YLError& error) {
            // The cache is left alone, so ossClient still returns the previous client, if there
            // was one.
            starter.failure(error);
            changeWaits(std::nullopt, error);
        });
}

bool YLOSSCredentials::changeWaits(const std::optional<YLOSSClientWait>& wait, const std::optional<YLError>& error)
{
    if (wait) {
        QMutexLocker locker(&m_waitsMutex);
        if (!m_isWaiting)
            return false;
        m_ossWaits.append(*wait);
        return true;
    }
    QList<YLOSSClientWait> taken;
    {
        QMutexLocker locker(&m_waitsMutex);
        m_isWaiting = false;
        // The queue is emptied before any callback runs. A waiter who asks again is handled as a
        // new caller and cannot disturb the list being walked.
        taken.swap(m_ossWaits);
    }
    const std::shared_ptr<YLOSSClient> client = ossClient();
    for (const YLOSSClientWait& waiter : taken) {
        if (error)
            waiter.failure(*error);
        else
            waiter.success(client);
    }
    return true;
}
