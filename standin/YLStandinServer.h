#pragma once

#include "YLStandinHttpLimits.h"
#include "YLStandinReply.h"
#include "YLStandinRequest.h"
#include "YLStandinState.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A stand-in for the cloud service on a loopback port: it answers the service's endpoints under
// its three API roots from a seeded state, keeps every request it receives, and can be scripted
// to fail on purpose. Tests start and stop it in-process; yalvo-standin runs it for the demo.
class YLStandinServer
{
public:
    // A route's answer; it may change the state, which it is given under the server's lock.
    using Handler = std::function<YLStandinReply(const YLStandinRequest& request, YLStandinState& state)>;

    // "/v1" (public service), "/api/v1" (test service), "/apiforapp/v1" (private deployment).
    static QStringList apiRoots();
    // The seed file that ships with the stand-in: users, teams, apps, libraries.
    static QString defaultSeedPath();
    // The object storage's host names are "<bucket>.<storageEndpoint>"; stored objects are published
    // under "<cdn>/<key>".
    static QString storageEndpoint();
    static QString storageBucket();
    static QString cdn();

    // Reads the seed; a missing or broken seed leaves the state empty and says why in seedError().
    explicit YLStandinServer(const QString& seedPath = defaultSeedPath());
    ~YLStandinServer();
    YLStandinServer(const YLStandinServer&) = delete;
    YLStandinServer& operator=(const YLStandinServer&) = delete;

    // Deadlines and caps for each connection; they apply from the next start.
    void setLimits(const YLStandinHttpLimits& limits);
    YLStandinHttpLimits limits() const;

    // Listens on 127.0.0.1 only; port 0 picks a free port. False when the port cannot be bound.
    bool start(quint16 port = 0);
    // Ends slow replies at once and waits for the server's threads.
    void stop();
    bool isRunning() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString origin() const;
    QString seedError() const;

    // Answers `method` on `path` (e.g. "team/:teamID") under each of the three API roots.
    void addApiRoute(const QString& method, const QString& path, Handler handler);
    // Answers `method` on a path outside the API roots (e.g. "/plugin-signin/:code").
    void addRoute(const QString& method, const QString& path, Handler handler);

    // The next `times` requests (all of them when times < 0) of `method` on exactly `path` get
    // `reply` instead of the regular answer. Scripts for one path are used in the order given.
    // A `path` of "*" and a suffix matches every path that ends with the suffix (storage keys that
    // start with a fresh id).
    void script(const QString& method, const QString& path, const YLStandinReply& reply, int times = 1);
    // The same for `apiPath` (e.g. "utils/foo") under any of the three API roots.
    void scriptApi(const QString& method, const QString& apiPath, const YLStandinReply& reply, int times = 1);
    // Scripted replies that no request has used yet.
    int pendingScripts() const;
    void clearScripts();

    // What it received, oldest first: bodies over 1 MiB (and, past 64 MiB of kept bodies, the oldest
    // bodies) are kept as their size and SHA-256 only; at most the last 100,000 requests.
    QList<YLStandinRequest> received() const;
    QList<YLStandinRequest> received(const QString& method, const QString& path) const;
    // Requests of `method` on `apiPath` under any API root.
    QList<YLStandinRequest> receivedApi(const QString& method, const QString& apiPath) const;
    void clearReceived();
    // The most requests answered at one time (slow replies included) since the start or the last reset.
    int maxInFlight() const;
    // Requests being answered now, slow replies included.
    int inFlight() const;
    void resetMaxInFlight();

    // A copy of the current state (the seed plus what requests changed).
    QJsonObject data() const;
    void updateData(const std::function<void(QJsonObject& data)>& change);
    YLStandinState state() const;
    void updateState(const std::function<void(YLStandinState& state)>& change);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
