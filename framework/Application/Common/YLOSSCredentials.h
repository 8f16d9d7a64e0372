#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Common/YLResult.h"

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>

#include <functional>
#include <memory>
#include <optional>

class YLOSSClient;

// One caller waiting for the storage credentials that are being fetched.
struct YLOSSClientWait
{
    std::function<void(const std::shared_ptr<YLOSSClient>& client)> success;
    std::function<void(const YLError& error)> failure;
};

// The object-storage credentials of one owner: fetched from "user/zrsToken" when a caller needs them,
// reused for a given lifetime, with one fetch in flight and a waiting list for callers that arrive
// meanwhile. Only a reply with "code" 0 and all six values counts as credentials. Callers may come from
// any thread; callbacks run on the owner's thread, and only while the caller's context lives.
class YLOSSCredentials final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLOSSCredentials)

public:
    using ClientSuccess = std::function<void(const std::shared_ptr<YLOSSClient>& client)>;
    using Failure = YLRequest::Failure;

    // A reply that cannot be used: not JSON, or lacking what the credentials need.
    static constexpr int InvalidReplyCode = -1;

    YLOSSCredentials(YLRequest& request, qint64 lifetimeSeconds, QObject* parent = nullptr);
    ~YLOSSCredentials() override;

    // A storage client from the cache, else after one fetch that later callers wait for.
    void getOSSClient(QObject* context, ClientSuccess success, Failure failure);
    // With a waiter: queues it while a fetch runs (true) or declines (false). Without: releases
    // every waiter with the client, or with the error when one is given.
    bool changeWaits(const std::optional<YLOSSClientWait>& wait, const std::optional<YLError>& error);
    QJsonObject lastOSSToken() const;
    qint64 lastOSSTokenTime() const;
    std::shared_ptr<YLOSSClient> ossClient() const;
    bool isWaiting() const;
    qint64 lifetimeSeconds() const { return m_lifetimeSeconds; }
    // Seconds since 1970, with fraction.
    void setClockForTesting(std::function<double()> now);

private:
    double now() const;
    void startFetch(YLOSSClientWait starter);

    YLRequest& m_request;
    const qint64 m_lifetimeSeconds;
    std::function<double()> m_now;

    // Guards the cache; a success from the cache may ask again on the same thread.
    mutable QRecursiveMutex m_mutex;
    QJsonObject m_lastOSSToken;
    qint64 m_lastOSSTokenTime = 0;
    std::shared_ptr<YLOSSClient> m_ossClient;

    // Guards only the waiting list and its flag; never held while a callback runs.
    mutable QMutex m_waitsMutex;
    QList<YLOSSClientWait> m_ossWaits;
    bool m_isWaiting = false;
};
