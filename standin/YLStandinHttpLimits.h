#pragma once

#include <QtGlobal>

// Limits the stand-in holds every connection to, as a real service does, so that slow or oversized
// requests cannot starve or exhaust it.
struct YLStandinHttpLimits
{
    // Time from the connection to the end of the request's head: 408 after it.
    int headDeadlineMs = 10000;
    // Longest wait for the next bytes of a body, and for the client to take the reply.
    int readTimeoutMs = 5000;
    int writeTimeoutMs = 5000;
    // Request line and headers together: 431 over it.
    qint64 maxHeadBytes = 64 << 10;
    // One request's body: 413 over it.
    qint64 maxBodyBytes = qint64(256) << 20;
    // Connections served at once; more wait for a free worker. Workers are started as they are needed.
    int maxWorkers = 256;
    // The bodies of all requests being read or answered at once: 503 over it, so that parallel large
    // bodies cannot exhaust memory.
    qint64 maxBodiesInFlightBytes = qint64(384) << 20;
    // Connections open at once from one client address: 429 over it, so that one client cannot hold
    // every worker.
    int maxConnectionsPerClient = 64;
    // What a refused client is told to wait before it tries again.
    int retryAfterSeconds = 2;
};
