/*
 * Takes an accepted connection through admission, a bounded read of the request's head and checks
 * on what that head announces, then hands it to cpp-httplib for routing and the reply.
 * process_and_close_socket() drives this on a GrowingPool worker. ConnectionStream replays the
 * bytes already read with the head, then reads on from the socket and keeps count. The server's
 * mutex guards the open sockets, the per-client counts and the body budget, so enter() pairs with
 * leave() and reserveBody() with releaseBody(). The library's error handler learns through a
 * thread-local pointer why a read failed.
 */
#include "YLStandinHttpServer.h"

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Chunked bodies carry their framing on top of the data.
constexpr qint64 kFramingAllowance = 1 << 20;

// True means the socket has something to report, which can be a hang-up or an error as well as the
// requested event; the recv or send that follows tells which. A signal restarts the wait with the
// full time.
bool waitFor(socket_t socket, short events, int milliseconds)
{
    pollfd entry{socket, events, 0};
    int result;
    do {
        result = ::poll(&entry, 1, milliseconds);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

// Sends all of the data or returns false, in which case part of it may already have gone out. The
// timeout covers each wait for room, not the whole transfer, so a client that keeps taking bytes
// slowly is not cut off.
bool sendAll(socket_t socket, const char* data, size_t size, int timeoutMs)
{
    while (size > 0) {
        if (!waitFor(socket, POLLOUT, timeoutMs))
            return false;
        // MSG_NOSIGNAL makes a write to a closed connection return an error; otherwise SIGPIPE
        // would by default end the process.
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// Leaves `ip` and `port` as they were when the system cannot name the address. A family other than
// IPv4 or IPv6 gives an empty `ip` and leaves `port` alone.
void addressOf(socket_t socket, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int result = peer ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                            : ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    if (result != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
        port = ntohs(in->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof(text));
        port = ntohs(in6->sin6_port);
    }
    ip = text;
}

// The connection as cpp-httplib reads it: the bytes read with the head first, then the socket, with
// a wait for each read and a cap on the body.
class ConnectionStream final : public httplib::Stream
{
public:
    // `reserve` takes body bytes from the server's budget beyond the `reserved` already taken, as they arrive.
    ConnectionStream(socket_t socket, QByteArray buffered, qint64 headSize, const YLStandinHttpLimits& limits,
                     qint64 reserved, std::function<bool(qint64)> reserve)
        : m_socket(socket), m_buffered(std::move(buffered)), m_headSize(headSize), m_limits(limits),
          m_reserved(reserved), m_reserve(std::move(reserve))
    {
    }

    // The library sees just a failed read; these two flags let the error handler turn it into 413
    // or 503.
    bool overCap() const { return m_overCap; }
    bool overBudget() const { return m_overBudget; }
    // The announced length plus what read() took later. The whole sum goes back through
    // releaseBody() after the request.
    qint64 reserved() const { return m_reserved; }

    bool is_readable() const override
    {
        // Bytes left from reading the head have already left the socket, so poll would not report
        // them.
        return m_offset < m_buffered.size() || waitFor(m_socket, POLLIN, m_limits.readTimeoutMs);
    }
    bool is_writable() const override { return waitFor(m_socket, POLLOUT, m_limits.writeTimeoutMs); }

    ssize_t read(char* target, size_t size) override
    {
        // The library parses the head again from here, so the replay starts at the request line.
        // These bytes count towards m_consumed too, which is why the head's size is added to or
        // subtracted from the limits below.
        if (m_offset < m_buffered.size()) {
            const size_t count = std::min(size, size_t(m_buffered.size() - m_offset));
            std::memcpy(target, m_buffered.constData() + m_offset, count);
            m_offset += qsizetype(count);
            m_consumed += qint64(count);
            // Frees the memory once it is replayed. m_offset keeps its value, which is not below
            // the new size of 0, so later reads go to the socket.
            if (m_offset == m_buffered.size())
                m_buffered = QByteArray();
            return ssize_t(count);
        }
        // What the connection may still deliver. With the default limits and a head of 500 bytes
        // the total is 500 + 268435456 + 1048576; when that is used up, the next read fails and
        // overCap() tells why.
        const qint64 allowed = m_headSize + m_limits.maxBodyBytes + kFramingAllowance - m_consumed;
        if (allowed <= 0) {
            m_overCap = true;
            return -1;
        }
        if (!waitFor(m_socket, POLLIN, m_limits.readTimeoutMs))
            return -1;
        ssize_t got;
        do {
            got = ::recv(m_socket, target, std::min(size, size_t(allowed)), 0);
        } while (got < 0 && errno == EINTR);
        if (got > 0) {
            m_consumed += got;
            // A body of unannounced length takes its budget as it arrives, a megabyte at a time.
            const qint64 body = m_consumed - m_headSize;
            // Bytes within the announced length are already paid for. With nothing announced, a
            // first 16000 bytes of body reserve 1048576, and the budget is asked again when the
            // body passes that mark.
            if (body > m_reserved) {
                const qint64 more = std::max<qint64>(body - m_reserved, 1 << 20);
                if (!m_reserve(more)) {
                    m_overBudget = true;
                    return -1;
                }
                m_reserved += more;
            }
        }
        return got;
    }

    ssize_t write(const char* data, size_t size) override
    {
        return sendAll(m_socket, data, size, m_limits.writeTimeoutMs) ? ssize_t(size) : -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(m_socket, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(m_socket, false, ip, port); }
    socket_t socket() const override { return m_socket; }

private:
    socket_t m_socket;
    QByteArray m_buffered;
    qsizetype m_offset = 0;
    qint64 m_headSize;
    qint64 m_consumed = 0;
    // Refers to the server's own limits, so a stream must not outlive the server.
    const YLStandinHttpLimits& m_limits;
    qint64 m_reserved;
    std::function<bool(qint64)> m_reserve;
    bool m_overCap = false;
    bool m_overBudget = false;
};

// Set while process_request() runs on this thread and null otherwise. The error handler is given
// no stream, so this is how it finds the current connection.
thread_local const ConnectionStream* t_stream = nullptr;

// Connections are served by workers started as they are needed, up to a limit; a slow client holds
// one worker, not the server.
class GrowingPool final : public httplib::TaskQueue
{
public:
    // At least one worker whatever the limit says, or queued jobs would not run at all.
    explicit GrowingPool(int maxWorkers) : m_maxWorkers(std::max(1, maxWorkers)) {}

    void enqueue(std::function<void()> job) override
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // m_idle still counts a worker that was notified but has not woken yet, so it is compared
        // with the queue's length. With one idle worker and two jobs queued in quick succession,
        // the second sees 2 > 1 and starts another worker. At the limit the job waits until a busy
        // worker returns to the queue.
        if (qsizetype(m_jobs.size()) > m_idle && int(m_workers.size()) < m_maxWorkers)
            m_workers.emplace_back([this] { work(); });
        else
            m_wake.notify_one();
    }

    // Joins outside the lock, because the workers need it to finish. Jobs still queued are run
    // first: work() returns only on an empty queue.
    void shutdown() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }

private:
    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
            --m_idle;
            // The wait ends with an empty queue only when the pool is stopping.
            if (m_jobs.empty())
                return;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // A job lasts as long as its connection; keeping the lock would block enqueue() and
            // the other workers for that time.
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const int m_maxWorkers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_workers;
    qsizetype m_idle = 0;
    bool m_stopping = false;
};

// Closed covers a receive error as well as the client hanging up; it is the one failure that gets
// no answer.
enum class HeadResult { Complete, TimedOut, TooLarge, Closed };

// Reads until the blank line that ends the head. `buffer` may hold the start of the body afterwards.
HeadResult readHead(socket_t socket, const YLStandinHttpLimits& limits, QByteArray& buffer, qsizetype& headSize)
{
    // One deadline for the whole head, fixed here, so that sending a byte now and then does not
    // extend it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits.headDeadlineMs);
    char chunk[16384];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return HeadResult::TimedOut;
        if (!waitFor(socket, POLLIN, int(std::min<qint64>(left, 1 << 30))))
            continue;
        ssize_t got;
        do {
            got = ::recv(socket, chunk, sizeof(chunk), 0);
        } while (got < 0 && errno == EINTR);
        if (got <= 0)
            return HeadResult::Closed;
        // The blank line may be split between two reads. Going back three bytes finds a "\r\n\r"
        // from the last read joined to a "\n" from this one, without searching the whole buffer
        // again.
        const qsizetype from = std::max<qsizetype>(0, buffer.size() - 3);
        buffer.append(chunk, qsizetype(got));
        // Lines end in CRLF; a bare LF is read too, as the library reads it.
        const qsizetype crlf = buffer.indexOf("\r\n\r\n", from);
        const qsizetype lf = buffer.indexOf("\n\n", from);
        if (crlf >= 0 || lf >= 0) {
            // The earlier ending counts, since the other may belong to the body. In "GET /
            // HTTP/1.1\r\n\r\n" the CRLF pair is at 14, so headSize is 18.
            headSize = (crlf >= 0 && (lf < 0 || crlf < lf)) ? crlf + 4 : lf + 2;
            // The last chunk can bring the end of the head and still carry it past the cap, so the
            // size is checked here too.
            return headSize > limits.maxHeadBytes ? HeadResult::TooLarge : HeadResult::Complete;
        }
        if (buffer.size() > limits.maxHeadBytes)
            return HeadResult::TooLarge;
    }
}

struct HeadFields
{
    bool hasLength = false;
    quint64 length = 0;
    QByteArray encoding;
};

// Skips the request line at index 0; trimming drops the '\r' that splitting at '\n' leaves. The
// first Content-Length that parses wins, and one that does not parse leaves hasLength false, as if
// no length were announced.
HeadFields fieldsOf(const QByteArray& head)
{
    HeadFields fields;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length" && !fields.hasLength) {
            bool ok = false;
            fields.length = value.toULongLong(&ok);
            fields.hasLength = ok;
        } else if (name == "content-encoding") {
            fields.encoding = value.toLower();
        }
    }
    return fields;
}

// Lets the client read an answer given before its request was read whole: closing with unread bytes
// would reset the connection and lose the answer. Reads on for a short while only.
void lingerBeforeClose(socket_t socket, std::chrono::milliseconds wait = std::chrono::seconds(2), qint64 most = 4 << 20)
{
    ::shutdown(socket, SHUT_WR);
    char sink[16384];
    const Clock::time_point until = Clock::now() + wait;
    // Ends at whichever comes first: the client closing, the time running out, or `most` bytes
    // thrown away.
    for (qint64 drained = 0; drained < most;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || !waitFor(socket, POLLIN, int(left)))
            break;
        const ssize_t got = ::recv(socket, sink, sizeof(sink), 0);
        if (got <= 0)
            break;
        drained += got;
    }
}

// An answer of our own before cpp-httplib sees the request; the connection is closed after it.
// `linger` waits a while for the client to read it; without, it waits only a moment.
void refuse(socket_t socket, const YLStandinHttpLimits& limits, int status, const char* reason, const char* message,
            bool retryLater = false, bool linger = true)
{
    const std::string body = std::string(message) + '\n';
    const std::string retry = retryLater ? "\r\nRetry-After: " + std::to_string(limits.retryAfterSeconds) : "";
    const std::string text =
        "HTTP/1.1 " + std::to_string(status) + ' ' + reason + retry +
        "\r\nConnection: close\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    // Takes what has already arrived, without waiting for more, so that less is left unread at the
    // close.
    if (!linger) {
        char sink[16384];
        while (::recv(socket, sink, sizeof(sink), MSG_DONTWAIT) > 0) {
        }
    }
    if (sendAll(socket, text.data(), text.size(), limits.writeTimeoutMs)) {
        // Closing with the request still unread would reset the connection, and the client could lose
        // the answer; a refusal waits only briefly for it, so that it does not hold a worker.
        if (linger)
            lingerBeforeClose(socket);
        else
            lingerBeforeClose(socket, std::chrono::milliseconds(100), 64 << 10);
    }
}

} // namespace

YLStandinHttpServer::YLStandinHttpServer(const YLStandinHttpLimits& limits) : m_limits(limits)
{
    // The library calls this when it starts to listen, and owns the pool. It reads the server's
    // own copy of the limits, so the caller's need not live on.
    new_task_queue = [this] { return new GrowingPool(m_limits.maxWorkers); };
    set_read_timeout(std::chrono::milliseconds(m_limits.readTimeoutMs));
    set_write_timeout(std::chrono::milliseconds(m_limits.writeTimeoutMs));
    set_payload_max_length(size_t(m_limits.maxBodyBytes));
    // A chunked body over the cap ends in a failed read, which the library answers with 400.
    set_error_handler(HandlerWithResponse([this](const httplib::Request&, httplib::Response& response) {
        // The handler runs inside process_request() on the worker's thread, so t_stream is the
        // connection being answered. The budget check comes second, so its 503 wins if both flags
        // are set.
        if (t_stream && t_stream->overCap())
            response.status = 413;
        if (t_stream && t_stream->overBudget()) {
            response.status = 503;
            response.set_header("Retry-After", std::to_string(m_limits.retryAfterSeconds));
        }
        return HandlerResponse::Unhandled;
    }));
}

YLStandinHttpServer::~YLStandinHttpServer() = default;

// The stop flag and m_open share one lock: a connection is either in the set when stopNow() walks
// it or is turned away here. Only Served counts the connection, and only then must leave() follow.
YLStandinHttpServer::Entry YLStandinHttpServer::enter(socket_t socket, const std::string& client)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return Entry::Stopping;
    int& count = m_perClient[client];
    if (count >= m_limits.maxConnectionsPerClient) {
        // The lookup above made an entry for a new client; with a limit of zero or less it would
        // stay behind empty.
        if (count == 0)
            m_perClient.erase(client);
        return Entry::TooManyFromClient;
    }
    ++count;
    m_open.insert(socket);
    return Entry::Served;
}

void YLStandinHttpServer::leave(socket_t socket, const std::string& client)
{
    std::lock_guard lock(m_mutex);
    m_open.erase(socket);
    if (auto it = m_perClient.find(client); it != m_perClient.end() && --it->second <= 0)
        m_perClient.erase(it);
}

bool YLStandinHttpServer::reserveBody(qint64 bytes)
{
    std::lock_guard lock(m_mutex);
    // Subtracting, not adding, keeps a large `bytes` from overflowing the sum. With 256 MiB of the
    // default 384 in flight, 128 MiB still fits and one byte more does not.
    if (bytes > m_limits.maxBodiesInFlightBytes - m_bodiesInFlight)
        return false;
    m_bodiesInFlight += bytes;
    return true;
}

// `bytes` must be exactly what was reserved, including what the stream took while reading, or the
// budget drifts.
void YLStandinHttpServer::releaseBody(qint64 bytes)
{
    std::lock_guard lock(m_mutex);
    m_bodiesInFlight -= bytes;
}

void YLStandinHttpServer::stopNow()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Every wait on these sockets ends at once; each worker then closes its own.
        for (socket_t socket : m_open)
            ::shutdown(socket, SHUT_RDWR);
    }
    stop();
}

// Serves one request per connection, as process_request() is called once and told to close. The
// socket is closed here on every path; a connection that arrives while stopping is closed without
// an answer.
bool YLStandinHttpServer::process_and_close_socket(socket_t socket)
{
    bool served = false;
    std::string client;
    int port = 0;
    // If the address cannot be read, `client` stays empty and such connections share one count.
    addressOf(socket, true, client, port);
    const Entry entry = enter(socket, client);
    if (entry == Entry::TooManyFromClient) {
        // Answered at once, without waiting on the client: a worker is not held by its refusals.
        refuse(socket, m_limits, 429, "Too Many Requests", "too many connections from this client", true, false);
    } else if (entry == Entry::Served) {
        QByteArray buffer;
        qsizetype headSize = 0;
        switch (readHead(socket, m_limits, buffer, headSize)) {
        case HeadResult::TimedOut:
            refuse(socket, m_limits, 408, "Request Timeout", "the request's head did not arrive in time");
            break;
        case HeadResult::TooLarge:
            refuse(socket, m_limits, 431, "Request Header Fields Too Large", "the request's head is too large");
            break;
        case HeadResult::Closed:
            break;
        case HeadResult::Complete: {
            const HeadFields fields = fieldsOf(buffer.left(headSize));
            // Compared unsigned, before the cast to qint64 below, so that a huge length is refused
            // and does not turn negative.
            if (fields.hasLength && fields.length > quint64(m_limits.maxBodyBytes)) {
                refuse(socket, m_limits, 413, "Payload Too Large", "the request's body is too large");
                break;
            }
            // A compressed body would be inflated without a cap.
            if (!fields.encoding.isEmpty() && fields.encoding != "identity") {
                refuse(socket, m_limits, 415, "Unsupported Media Type", "compressed request bodies are not accepted");
                break;
            }
            const qint64 announced = fields.hasLength ? qint64(fields.length) : 0;
            // A failed reservation takes nothing, so this path has nothing to release.
            if (!reserveBody(announced)) {
                refuse(socket, m_limits, 503, "Service Unavailable", "too many request bodies in flight", true);
                break;
            }
            ConnectionStream stream(socket, std::move(buffer), headSize, m_limits, announced,
                                    [this](qint64 bytes) { return reserveBody(bytes); });
            t_stream = &stream;
            bool closed = false;
            served = process_request(stream, true, closed, nullptr);
            // Cleared before `stream` goes out of scope, so the pointer does not dangle.
            t_stream = nullptr;
            releaseBody(stream.reserved());
            // The body was cut short, so the client may still be sending it.
            if (stream.overCap() || stream.overBudget())
                lingerBeforeClose(socket);
            break;
        }
        }
        // Has to come before the close: the system may then give the same descriptor to a new
        // connection, which stopNow() would shut down or this call would drop from m_open.
        leave(socket, client);
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return served;
}
