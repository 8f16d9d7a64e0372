// Memory of downloads and API replies that are too large or not what they claim, over loopback: a
// file over the download cap with its length announced and without, a library import of a file that is
// not a document, a huge team list and a truncated app list. Each row gives the outcome and the
// process's peak memory above what it used before the row.
//
//   yalvo-bench-download [--small]
//
// --small serves a tenth of the sizes (a quick look; the caps are then not reached for the largest rows).

#include "Application/Common/YLRequest.h"
#include "Application/Library/Model/YLLibraryHelper.h"
#include "Application/Library/ViewModel/LibraryImportFlow/YLLibraryImportFlow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTextStream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A loopback server that makes its bodies up as it sends them, so that it holds none of them.
//   /file/N          N bytes with Content-Length
//   /chunked/N       N bytes, chunked
//   /teams/N         a JSON team list of about N bytes with Content-Length
//   /apps-truncated  an app list cut off in the middle, with a matching Content-Length
class MadeUpServer
{
public:
    MadeUpServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        // Zeroing the address leaves the port at 0, so bind picks a free one and getsockname below
        // reads back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_listener, 16);
        socklen_t length = sizeof(address);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, once the listener and the port are set, because the new thread uses the
        // listener at once.
        m_thread = std::thread([this] { accept(); });
    }

    // The order matters. Shutting the listener down wakes the thread blocked in accept, and that
    // thread must be joined before the loop over m_workers, since it appends to that vector.
    // Joining the workers then waits for replies still being sent.
    ~MadeUpServer()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    quint16 port() const { return m_port; }

private:
    void accept()
    {
        while (!m_stopping) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            // This is how the loop normally ends: the destructor's shutdown makes the blocked call
            // fail.
            if (client < 0)
                return;
            // The socket is captured by value because each pass has its own. serve is static and
            // closes the socket itself, so workers share no state with the server object.
            m_workers.emplace_back([client] { serve(client); });
        }
    }

    // send may take just part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
    // turns a client that hangs up in mid-body into a false result; otherwise SIGPIPE would end
    // the whole benchmark.
    static bool sendAll(int socket, const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= size_t(sent);
        }
        return true;
    }

    // Answers one request on its own thread, then closes the connection, as the Connection: close
    // header announces. The server lives in the measured process, so whatever is allocated here
    // counts in the row's peak.
    static void serve(int client)
    {
        std::string head;
        char buffer[4096];
        // The request head may arrive in several pieces, so reading goes on until the blank line
        // that ends it. A client that closes earlier gets no reply.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                ::close(client);
                return;
            }
            head.append(buffer, size_t(got));
        }
        // Takes the text between the first two spaces: "GET /file/500 HTTP/1.1" gives start 4 and
        // the path "/file/500".
        const size_t start = head.find(' ') + 1;
        const std::string path = head.substr(start, head.find(' ', start) - start);
        // Reads the number after the last slash, so "/file/500" gives 500. Without digits there it
        // gives 0, and a file reply then has an empty body.
        const auto sizeOf = [&path] { return std::strtoll(path.substr(path.rfind('/') + 1).c_str(), nullptr, 10); };
        const std::string block(1 << 20, 'x');
        if (path.rfind("/file/", 0) == 0 || path.rfind("/chunked/", 0) == 0) {
            const bool chunked = path.rfind("/chunked/", 0) == 0;
            long long left = sizeOf();
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
            reply +=
                chunked ? "Transfer-Encoding: chunked\r\n\r\n" : "Content-Length: " + std::to_string(left) + "\r\n\r\n";
            bool ok = sendAll(client, reply.data(), reply.size());
            while (ok && left > 0) {
                // The last piece may be shorter than the block: 2.5 MiB goes out as 1 MiB, 1 MiB
                // and 512 KiB.
                const size_t piece = size_t(std::min<long long>(left, block.size()));
                if (chunked) {
                    // A chunk is its size in hexadecimal, a line break, the data and another line
                    // break. A full 1 MiB block is announced as "100000".
                    char size[32];
                    const int n = std::snprintf(size, sizeof(size), "%zx\r\n", piece);
                    ok = sendAll(client, size, size_t(n));
                }
                ok = ok && sendAll(client, block.data(), piece) && (!chunked || sendAll(client, "\r\n", 2));
                left -= (long long)piece;
            }
            // The empty chunk marks the end of a chunked body. It is left out after a failed send,
            // when the client is gone.
            if (ok && chunked)
                sendAll(client, "0\r\n\r\n", 5);
        } else if (path.rfind("/teams/", 0) == 0) {
            const long long wanted = sizeOf();
            const std::string open = R"({"code":0,"message":"ok","payload":[)";
            const std::string item = R"({"teamID":"team-000000","name":"A team with a long enough name"},)";
            // At least one item is sent, even when the wanted size is smaller than the opening
            // text. For 125 MiB (131072000 bytes), less 36 for the opening and divided by 65 per
            // item, this gives 2016491 items.
            const long long items = std::max<long long>(1, (wanted - (long long)open.size()) / (long long)item.size());
            // Each repeated item ends in a comma, so this last entry without one keeps the JSON
            // valid. The client thus gets items + 1 teams.
            const std::string close = R"({"teamID":"last","name":"last"}]})";
            // Must match the bytes sent below exactly, or the client would wait for more or cut
            // the list short. In the 125 MiB case it is 131071984, 16 bytes under the size asked
            // for.
            const long long total = (long long)open.size() + items * (long long)item.size() + (long long)close.size();
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                "Content-Length: " +
                                std::to_string(total) + "\r\n\r\n" + open;
            bool ok = sendAll(client, reply.data(), reply.size());
            std::string items1M;
            while (items1M.size() + item.size() <= (1 << 20))
                items1M += item;
            // The block holds whole items, 16131 of them in 1048515 bytes, so a send of fewer
            // items is a prefix that still ends between two items. 2016491 items take 125 full
            // blocks and one of 116.
            const long long perBlock = (long long)(items1M.size() / item.size());
            for (long long sent = 0; ok && sent < items;) {
                const long long count = std::min(perBlock, items - sent);
                ok = sendAll(client, items1M.data(), size_t(count) * item.size());
                sent += count;
            }
            if (ok)
                sendAll(client, close.data(), close.size());
        } else {
            // The text stops inside a key, but Content-Length below counts just these bytes. The
            // transfer is therefore complete as HTTP, and the damage shows up when the JSON is
            // parsed. Paths that match no earlier branch get this reply too.
            const std::string body = R"({"code":0,"message":"ok","payload":[{"appID":"app-1","name":"Shop"},{"appI)";
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                      "Content-Length: " +
                                      std::to_string(body.size()) + "\r\n\r\n" + body;
            sendAll(client, reply.data(), reply.size());
        }
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    // Atomic because the destructor sets it while the accepting thread reads it.
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
    std::vector<std::thread> m_workers;
};

// Resident and peak memory of this process, in MB.
std::pair<double, double> memory()
{
    QFile status(u"/proc/self/status"_s);
    double rss = 0;
    double peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // A line such as "VmRSS:   204800 kB" becomes three words, and 204800 / 1024 gives 200
            // MB. A value that is not found stays 0.
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() >= 2 && words[0] == "VmRSS:")
                rss = words[1].toDouble() / 1024;
            if (words.size() >= 2 && words[0] == "VmHWM:")
                peak = words[1].toDouble() / 1024;
        }
    }
    return {rss, peak};
}

// Starts a new peak from what is resident now.
void resetPeak()
{
    // On Linux, writing 5 here sets VmHWM back to the current resident size. If the file can't be
    // opened, the peak of earlier rows remains.
    QFile refs(u"/proc/self/clear_refs"_s);
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Runs the event loop on the calling thread so that network callbacks can arrive, testing done()
// between passes. It has no time limit of its own.
template <typename Done> void waitFor(const Done& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // These variables must be set before the application object and anything else looks up its
    // folders. Settings, caches and temporary files then land in the temporary folder, which is
    // removed at exit.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + u"/data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + u"/config"_s).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + u"/cache"_s).toUtf8());
    qputenv("TMPDIR", (home.path() + u"/tmp"_s).toUtf8());
    QDir().mkpath(home.path() + u"/tmp"_s);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool small = app.arguments().contains(u"--small"_s);
    const qint64 scale = small ? 10 : 1;

    // Declared before the network objects so that it is destroyed after them: their connections
    // are gone by the time its destructor joins the workers.
    MadeUpServer server;
    const QString origin = u"http://127.0.0.1:%1"_s.arg(server.port());
    QNetworkAccessManager network;
    YLRequest request(&network);
    YLRequestConfig config;
    config.version = u"5.0.0"_s;
    config.platform = u"linux"_s;
    config.domain = origin;
    config.token = u"bench"_s;
    request.updateConfig(config, true, false);

    QTextStream out(stdout);
    out << "| case | outcome | time (s) | peak above the row's start (MB) | files left |\n|---|---|---|---|---|\n";
    const auto row = [&](const QString& name, const std::function<QString()>& run, const QString& folder) {
        QElapsedTimer timer;
        resetPeak();
        // Read after the peak is reset and before the work starts, so the difference printed below
        // belongs to this row. From 80 MB resident to a peak of 95 MB, it prints 15.
        const double before = memory().first;
        timer.start();
        const QString outcome = run();
        const double seconds = timer.elapsed() / 1000.0;
        const double peak = memory().second;
        // Hidden files count too, so a partial file under a dotted name would show. Subfolders are
        // not searched, and a row without a folder prints 0.
        const qsizetype left =
            folder.isEmpty() ? 0 : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size();
        out << "| " << name << " | " << outcome << " | " << QString::number(seconds, 'f', 2) << " | "
            << QString::number(peak - before, 'f', 0) << " | " << left << " |\n";
        out.flush();
    };

    const auto download = [&](const QString& path, const QString& folder) {
        // The path and folder are copied because this function runs after download has returned.
        // The callbacks below refer to its locals, which stay alive because it waits for one of
        // them to run.
        return [&request, origin, path, folder] {
            std::optional<YLError> error;
            bool done = false;
            QObject context;
            request.downLoadFileWithUrl(
                origin + path, QDir(folder).filePath(u"file.sketch"_s), &context, {},
                [&](const QJsonValue&) { done = true; },
                [&](const YLError& failure) {
                    error = failure;
                    done = true;
                });
            waitFor([&] { return done; });
            return error ? u"refused: %1 (%2)"_s.arg(error->message).arg(error->code) : u"downloaded"_s;
        };
    };
    const QString downloads = home.path() + u"/downloads"_s;
    QDir().mkpath(downloads);
    // The shift needs 64 bits: 2100 MiB is 2202009600 bytes, above the largest 32-bit int. With
    // --small it is 210 MiB.
    const qint64 overCap = (qint64(2100) << 20) / scale;
    row(u"download of %1 MB, length announced"_s.arg(overCap >> 20), download(u"/file/%1"_s.arg(overCap), downloads),
        downloads);
    row(u"download of %1 MB, chunked"_s.arg(overCap >> 20), download(u"/chunked/%1"_s.arg(overCap), downloads),
        downloads);

    const qint64 notDocument = (qint64(500) << 20) / scale;
    row(
        u"library import of %1 MB that is not a document"_s.arg(notDocument >> 20),
        [&] {
            // The flow lives until the wait below ends, so it outlasts the import it started. A
            // result without a message means success.
            YLLibraryImportFlow flow(request);
            std::optional<QString> message;
            bool done = false;
            flow.importLibrary({origin + u"/file/%1"_s.arg(notDocument), u"lib-1"_s, u"file-1"_s, u"Kit"_s, u"1"_s}, {},
                               [&](const std::optional<QString>& result) {
                                   message = result;
                                   done = true;
                               });
            waitFor([&] { return done; });
            return message ? u"refused: "_s + *message : u"imported"_s;
        },
        YLLibraryHelper::libraryFolder(u"Kit"_s));

    const auto get = [&](const QString& path) {
        return [&request, path] {
            std::optional<YLError> error;
            qsizetype items = -1;
            bool done = false;
            QObject context;
            request.get(
                path, {}, {}, &context,
                [&](const QJsonValue& reply) {
                    // A payload that is not an array counts as 0 items, while -1 remains if no
                    // reply was read.
                    items = reply[u"payload"_s].toArray().size();
                    done = true;
                },
                [&](const YLError& failure) {
                    error = failure;
                    done = true;
                });
            waitFor([&] { return done; });
            return error ? u"failed: %1 (%2)"_s.arg(error->message).arg(error->code) : u"read, %1 items"_s.arg(items);
        };
    };
    // With --small this is 12.5 MiB, which the row's name shows as 12 because the shift drops the
    // fraction.
    const qint64 teams = (qint64(125) << 20) / scale;
    row(u"team list of %1 MB"_s.arg(teams >> 20), get(u"%1/teams/%2"_s.arg(origin).arg(teams)), {});
    row(u"truncated app list"_s, get(origin + u"/apps-truncated"_s), {});
    return 0;
}
