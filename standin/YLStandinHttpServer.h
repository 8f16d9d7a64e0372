#pragma once

#include "YLStandinHttpLimits.h"

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

// The HTTP server under the stand-in: cpp-httplib's request handling, behind a connection layer of
// our own that reads each request's head within a deadline and a size cap, refuses bodies over their
// cap before reading them, holds all bodies in flight to one budget and each client address to a
// number of connections, serves connections from a pool that grows, and drops every open connection
// at once when stopped.
class YLStandinHttpServer : public httplib::Server
{
public:
    explicit YLStandinHttpServer(const YLStandinHttpLimits& limits);
    ~YLStandinHttpServer() override;

    // Stops listening and ends every open connection now (a client in the middle of a request gets a
    // closed connection).
    void stopNow();
    const YLStandinHttpLimits& limits() const { return m_limits; }

private:
    enum class Entry { Served, Stopping, TooManyFromClient };

    // Takes `bytes` from the budget for bodies in flight; false (and nothing taken) when it would go over.
    bool reserveBody(qint64 bytes);
    void releaseBody(qint64 bytes);

    bool process_and_close_socket(socket_t socket) override;
    Entry enter(socket_t socket, const std::string& client);
    void leave(socket_t socket, const std::string& client);

    YLStandinHttpLimits m_limits;
    std::mutex m_mutex;
    std::set<socket_t> m_open;              // under m_mutex
    std::map<std::string, int> m_perClient; // open connections per client address, under m_mutex
    qint64 m_bodiesInFlight = 0;            // under m_mutex
    bool m_stopping = false;                // under m_mutex
};
