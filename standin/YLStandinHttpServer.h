#pragma once

#include "YLStandinHttpLimits.h"

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <set>

// The HTTP server under the stand-in: cpp-httplib's request handling, behind a connection layer of
// our own that reads each request's head within a deadline and a size cap, refuses bodies over their
// cap before reading them, serves connections from a pool that grows, and drops every open connection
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
    bool process_and_close_socket(socket_t socket) override;
    bool enter(socket_t socket);
    void leave(socket_t socket);

    YLStandinHttpLimits m_limits;
    std::mutex m_mutex;
    std::set<socket_t> m_open; // under m_mutex
    bool m_stopping = false;   // under m_mutex
};
