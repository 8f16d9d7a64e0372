#include "YLStandinServer.h"
#include "YLBuildPaths.h"

#include "YLStandinAssetRoutes.h"
#include "YLStandinHttpServer.h"
#include "YLStandinObjectStorage.h"
#include "YLStandinDesignRoutes.h"
#include "YLStandinLibraryRoutes.h"
#include "YLStandinDesignWindowRoutes.h"
#include "YLStandinLintRoutes.h"
#include "YLStandinRoutes.h"
#include "YLStandinUploadRoutes.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// What the stand-in keeps of the requests it received: bodies up to this size as they came, larger
// ones as their size and digest; and no more than this many kept bodies in all (the oldest go first).
constexpr qsizetype kKeptBodyBytes = 1 << 20;
constexpr qint64 kKeptBodiesTotal = qint64(64) << 20;
constexpr qsizetype kKeptRequests = 100000;

// Replaces the content by its length and SHA-256 hex. Both are taken before the content is
// dropped, so a second call on the same content would overwrite them with the values of an empty
// one.
void keepDigestOnly(QByteArray& content, qint64& size, QByteArray& sha256)
{
    size = content.size();
    sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    content = QByteArray();
}

// Counts the bytes of body and parts that are still held; digests, headers and paths do not count
// towards the cap.
qint64 keptBytesOf(const YLStandinRequest& request)
{
    qint64 bytes = request.body.size();
    for (const YLStandinRequest::Part& part : request.parts)
        bytes += part.content.size();
    return bytes;
}

// The record of a request: large bodies and parts give way to their digest.
YLStandinRequest recordOf(const YLStandinRequest& request)
{
    // The copy shares its bytes with the request until it is changed, so dropping content here
    // leaves the request whole for the handlers.
    YLStandinRequest record = request;
    record.bodySize = request.body.size();
    // The limit itself is still kept: a body of 1,048,576 bytes stays, one of 1,048,577 becomes a
    // digest.
    if (record.body.size() > kKeptBodyBytes)
        keepDigestOnly(record.body, record.bodySize, record.bodySha256);
    for (YLStandinRequest::Part& part : record.parts) {
        part.size = part.content.size();
        if (part.content.size() > kKeptBodyBytes)
            keepDigestOnly(part.content, part.size, part.sha256);
    }
    return record;
}

// One registered endpoint. With underApiRoots the segments leave out the root, so one entry serves
// all the roots.
struct Route
{
    QString method;
    QStringList segments; // ":name" segments match any one segment
    bool underApiRoots = false;
    YLStandinServer::Handler handler;
};

// A reply that takes the place of the regular answer for a number of requests. The paths are
// alternatives that share one count.
struct Script
{
    QString method;
    QStringList paths;
    YLStandinReply reply;
    // Uses left; a negative number never runs out. Zero is never stored, because answer() would
    // treat it as unlimited too.
    int remaining = 1;
};

// Empty parts are dropped, so "/v1//team/" and "v1/team" both give "v1", "team", and a leading
// slash in a route's path makes no difference.
QStringList splitPath(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The pattern "team", ":teamID" against "team", "42" gives teamID = 42; a third segment fails on
// the count. The params are written only on a full match, so a failed try leaves the earlier ones
// alone.
bool matchSegments(const QStringList& pattern, const QStringList& segments, QMap<QString, QString>& params)
{
    if (pattern.size() != segments.size())
        return false;
    QMap<QString, QString> found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i].startsWith(QLatin1Char(':')))
            found.insert(pattern[i].mid(1), segments[i]);
        else if (pattern[i] != segments[i])
            return false;
    }
    params = found;
    return true;
}

// The root must be followed by a slash: "/v1/team" gives "/v1", while "/v1" alone and "/v10/team"
// give an empty string, which stands for a path outside the API.
QString apiRootOf(const QString& path)
{
    for (const QString& root : YLStandinServer::apiRoots()) {
        if (path.startsWith(root + QLatin1Char('/')))
            return root;
    }
    return {};
}

YLStandinRequest toRequest(const httplib::Request& request)
{
    YLStandinRequest result;
    result.method = QString::fromStdString(request.method);
    result.path = QString::fromStdString(request.path);
    result.target = QByteArray::fromStdString(request.target);
    // Read "+" in a query as a space, as web servers do, so an unencoded "+" shows up in tests.
    const qsizetype mark = result.target.indexOf('?');
    if (mark >= 0) {
        // With "a=1+2" the value becomes "1 2", while "a=1%2B2" gives "1+2", since only bare plus
        // signs are replaced before decoding.
        QByteArray query = result.target.mid(mark + 1);
        query.replace('+', "%20");
        for (const auto& [key, value] : QUrlQuery(QString::fromLatin1(query)).queryItems(QUrl::FullyDecoded))
            result.query.append({key, value});
    }
    for (const auto& [name, value] : request.headers)
        result.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
    result.body = QByteArray::fromStdString(request.body);
    // The library keeps the parts in a map ordered by field name, so parts of different names may
    // come in another order than they were sent.
    for (const auto& [name, file] : request.files) {
        YLStandinRequest::Part part;
        part.name = QString::fromStdString(file.name);
        part.fileName = QString::fromStdString(file.filename);
        part.contentType = QString::fromStdString(file.content_type);
        part.content = QByteArray::fromStdString(file.content);
        part.size = part.content.size();
        result.parts.append(part);
    }
    result.apiRoot = apiRootOf(result.path);
    return result;
}

} // namespace

// The server's inner state. Two separate mutexes are used so that a delayed reply can wait, and be
// woken by stop(), without blocking requests that need the state.
struct YLStandinServer::Private
{
    YLStandinHttpLimits limits;
    std::unique_ptr<YLStandinHttpServer> server;
    std::thread thread;
    // Set by the listening thread as it ends, so stop() does not wait for a server that will never
    // be running.
    std::atomic<bool> listenEnded = false;
    quint16 port = 0;
    QString seedError;

    mutable std::mutex mutex; // guards everything below
    YLStandinState state;
    QList<Route> routes;
    QList<Script> scripts;
    QList<YLStandinRequest> received;
    qint64 receivedBodyBytes = 0; // kept bodies of `received`

    // Requests being answered now, and the most at any one time.
    std::atomic<int> inFlight = 0;
    std::atomic<int> maxInFlight = 0;

    std::mutex stopMutex;
    std::condition_variable stopCondition;
    // Guarded by stopMutex; start() clears it, so delays work again after a restart.
    bool stopping = false;

    YLStandinReply answer(YLStandinRequest& request);
    // The routes' answer, scripts aside; called with the mutex held.
    YLStandinReply regularAnswer(YLStandinRequest& request);
    void record(const YLStandinRequest& request);
    void handle(const httplib::Request& request, httplib::Response& response);
    void waitUnlessStopping(int milliseconds);
};

// Appends the request and then brings the records back under both caps; called with the mutex
// held. Bodies of 1 MiB each show the first cap: 64 of them fit exactly, and the 65th turns the
// oldest into a digest. The loop stops short of the newest record, which keeps its content even if
// it exceeds the total alone.
void YLStandinServer::Private::record(const YLStandinRequest& request)
{
    received.append(recordOf(request));
    receivedBodyBytes += keptBytesOf(received.last());
    // The oldest records give up their bodies first, then themselves.
    for (qsizetype i = 0; receivedBodyBytes > kKeptBodiesTotal && i < received.size() - 1; ++i) {
        YLStandinRequest& old = received[i];
        // Subtracted while the content is still there; after the digest step the count would be
        // zero and the total would never fall.
        receivedBodyBytes -= keptBytesOf(old);
        // Content that already gave way is empty, and hashing it again would replace its real size
        // and digest.
        if (!old.body.isEmpty())
            keepDigestOnly(old.body, old.bodySize, old.bodySha256);
        for (YLStandinRequest::Part& part : old.parts) {
            if (!part.content.isEmpty())
                keepDigestOnly(part.content, part.size, part.sha256);
        }
    }
    // A record reduced to digests subtracts nothing here, so the total stays equal to what the
    // remaining records hold.
    while (received.size() > kKeptRequests) {
        receivedBodyBytes -= keptBytesOf(received.first());
        received.removeFirst();
    }
}

// Records the request before choosing an answer, so scripted failures show up in received() too.
// The lock is held to the end, which keeps this request the last one in the list while
// regularAnswer() adds its path parameters.
YLStandinReply YLStandinServer::Private::answer(YLStandinRequest& request)
{
    std::lock_guard lock(mutex);
    record(request);
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        Script& script = scripts[i];
        const auto matches = [&request](const QString& path) {
            return path.startsWith(QLatin1Char('*')) ? request.path.endsWith(QStringView(path).mid(1))
                                                     : path == request.path;
        };
        if (script.method != request.method || std::none_of(script.paths.cbegin(), script.paths.cend(), matches))
            continue;
        // Copied first, because removing a used-up script invalidates the reference to it.
        YLStandinReply reply = script.reply;
        if (script.remaining > 0 && --script.remaining == 0)
            scripts.removeAt(i);
        if (!reply.passOn)
            return reply;
        // A script that passes on only holds the regular answer back.
        YLStandinReply regular = regularAnswer(request);
        // The longer of the two delays wins; they are not added. The script's status, headers and
        // body are not used in this case.
        regular.delayMs = std::max(regular.delayMs, reply.delayMs);
        return regular;
    }
    return regularAnswer(request);
}

// Tries the object storage, then the routes in the order they were added, then the stored files,
// and ends with a 404.
YLStandinReply YLStandinServer::Private::regularAnswer(YLStandinRequest& request)
{
    if (YLStandinObjectStorage::isStorageRequest(request))
        return YLStandinObjectStorage::answer(request, state);
    // Segments are split before decoding, so an encoded "/" stays inside its segment.
    const QByteArray rawPath =
        request.target.left(request.target.indexOf('?') < 0 ? request.target.size() : request.target.indexOf('?'));
    QStringList segments;
    // The target "/v1/files/a%2Fb?x=1" gives the segments "v1", "files" and "a/b"; splitting the
    // decoded path would give four.
    for (const QByteArray& segment : rawPath.split('/')) {
        if (!segment.isEmpty())
            segments.append(QUrl::fromPercentEncoding(segment));
    }
    // Drops as many segments as the root has: one for "/v1", two for "/api/v1". Outside the API
    // the list is empty, and routes under the roots are skipped below.
    const QStringList apiSegments =
        request.apiRoot.isEmpty() ? QStringList() : segments.mid(splitPath(request.apiRoot).size());
    // HEAD is answered like GET without a body.
    const QString method = request.method == QLatin1String("HEAD") ? QStringLiteral("GET") : request.method;
    for (const Route& route : routes) {
        // A HEAD request matches routes registered for GET as well as those registered for HEAD
        // itself.
        if (route.method != method && route.method != request.method)
            continue;
        if (route.underApiRoots && request.apiRoot.isEmpty())
            continue;
        if (matchSegments(route.segments, route.underApiRoots ? apiSegments : segments, request.pathParams)) {
            // The record was made before any route was known, so the parameters are added to it
            // now.
            received.last().pathParams = request.pathParams;
            // The handler runs with the mutex held and may change the state directly. It must not
            // call the server's own methods that lock, such as data() or script(), or it would
            // deadlock.
            YLStandinReply reply = route.handler(request, state);
            // A route that answers only some of its paths leaves the others to later routes.
            if (reply.passOn)
                continue;
            return reply;
        }
    }
    // Files the service stores are served under their keys.
    if (request.apiRoot.isEmpty() && method == QLatin1String("GET")) {
        // The key is the path without its leading slash: "/a/b.png" looks up "a/b.png".
        const auto file = state.files.constFind(request.path.mid(1));
        if (file != state.files.constEnd())
            return YLStandinReply::raw(200, file->data, file->contentType.toUtf8());
    }
    if (!request.apiRoot.isEmpty()) {
        YLStandinReply reply = YLStandinReply::envelope(404, QStringLiteral("no such endpoint"));
        // Sets the HTTP status as well as the code passed to the envelope, so clients that look
        // only at the status also see a failure.
        reply.status = 404;
        return reply;
    }
    return YLStandinReply::raw(404, "not found");
}

// Sleeps for a reply's delay but ends early when the server stops. The condition is tested before
// the first wait, so a request that gets here after stop() began does not sleep at all.
void YLStandinServer::Private::waitUnlessStopping(int milliseconds)
{
    std::unique_lock lock(stopMutex);
    stopCondition.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping; });
}

// Serves one request on a library thread. The answer is made under the lock; the delay and the
// filling of the response come after it, so slow replies overlap and do not hold up other
// requests.
void YLStandinServer::Private::handle(const httplib::Request& request, httplib::Response& response)
{
    const int now = ++inFlight;
    int most = maxInFlight.load();
    // Raises the maximum without a lock. A failed exchange reloads the current maximum, so the
    // loop ends once this thread has stored its count or another has stored one at least as high.
    while (now > most && !maxInFlight.compare_exchange_weak(most, now)) {
    }
    // Counts the request out on each way out of the function, an exception included, and after the
    // delay, so slow replies count as in flight.
    struct Leave
    {
        std::atomic<int>& count;
        ~Leave() { --count; }
    } leave{inFlight};
    YLStandinReply reply;
    {
        // Lives only in this block, so the converted copy of a large body is released before the
        // memory is handed back and before the delay.
        YLStandinRequest received = toRequest(request);
        reply = answer(received);
    }
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // Large bodies are gone once answered; hand their memory back rather than keep it for good
    // (not under the address sanitizer, whose heap is not the C library's).
    if (request.body.size() > size_t(kKeptBodyBytes) || !request.files.empty())
        malloc_trim(0);
#endif
    if (reply.delayMs > 0)
        waitUnlessStopping(reply.delayMs);
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        response.set_header(name.toStdString(), value.toStdString());
    // One byte more than the body is declared, so the length stays above zero for an empty body
    // and the library still calls the provider.
    if (reply.dropConnection) {
        // The provider fails before writing, so the client gets the headers and then a closed connection.
        response.set_content_provider(size_t(reply.body.size() + 1), reply.contentType.toStdString(),
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (reply.chunked) {
        // The library calls the provider after this function has returned, when the local reply is
        // gone, so the lambda shares ownership of the body.
        auto body = std::make_shared<QByteArray>(reply.body);
        response.set_chunked_content_provider(
            reply.contentType.toStdString(), [body, offset = qsizetype(0)](size_t, httplib::DataSink& sink) mutable {
                // Sends at most 64 KiB per call: a body of 150,000 bytes goes out as 65,536,
                // 65,536 and 18,928. An empty body writes nothing and is finished on the first
                // call.
                const qsizetype piece = std::min<qsizetype>(body->size() - offset, 64 << 10);
                if (piece > 0 && !sink.write(body->constData() + offset, piece))
                    return false;
                offset += piece;
                if (offset >= body->size())
                    sink.done();
                return true;
            });
        return;
    }
    if (!reply.body.isEmpty() || !reply.contentType.isEmpty())
        response.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

QStringList YLStandinServer::apiRoots()
{
    return {QStringLiteral("/v1"), QStringLiteral("/api/v1"), QStringLiteral("/apiforapp/v1")};
}

QString YLStandinServer::defaultSeedPath()
{
    return QStringLiteral(YL_STANDIN_SEED);
}

QString YLStandinServer::storageEndpoint()
{
    return QStringLiteral("oss.standin.test");
}

QString YLStandinServer::storageBucket()
{
    return QStringLiteral("yalvo-standin");
}

QString YLStandinServer::cdn()
{
    return QStringLiteral("https://cdn.standin.test");
}

// A seed that cannot be used does not stop construction: the error is kept for seedError(), the
// data stay empty, and the routes are registered all the same.
YLStandinServer::YLStandinServer(const QString& seedPath) : d(std::make_unique<Private>())
{
    QFile file(seedPath);
    if (!file.open(QIODevice::ReadOnly)) {
        d->seedError = QStringLiteral("cannot read the seed %1: %2").arg(seedPath, file.errorString());
    } else {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (!document.isObject())
            d->seedError = QStringLiteral("the seed %1 is not a JSON object: %2").arg(seedPath, error.errorString());
        else
            d->state.data = document.object();
    }
    // From here the order matters: regularAnswer() takes the first matching route that does not
    // pass on, so a general pattern hides later ones for the same path.
    YLStandinRoutes::addAll(*this);
    // The library routes answer every library's detail, the lint's reference libraries included.
    YLStandinLibraryRoutes::addAll(*this);
    YLStandinLintRoutes::addAll(*this);
    YLStandinAssetRoutes::addAll(*this);
    // The window's group creation comes first; it passes the run's groups on to the run's routes.
    YLStandinDesignWindowRoutes::addAll(*this);
    YLStandinDesignRoutes::addAll(*this);
    YLStandinUploadRoutes::addAll(*this);
}

// Stops the server first, since its threads use the private state that is about to be destroyed.
YLStandinServer::~YLStandinServer()
{
    stop();
}

// Returns true without any change when a server already runs, even if another port is asked for.
// It and stop() change the server and its thread without a lock, so callers keep both on one
// thread.
bool YLStandinServer::start(quint16 port)
{
    if (d->server)
        return true;
    {
        std::lock_guard lock(d->stopMutex);
        d->stopping = false;
    }
    // Held locally until the port is bound; a failed bind discards it, leaves isRunning() false
    // and lets the caller try again.
    auto server = std::make_unique<YLStandinHttpServer>(d->limits);
    // One request per connection: no idle keep-alive thread outlives a test.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(2);
    // Only SO_REUSEADDR: two stand-ins must never share a port.
    server->set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        d->handle(request, response);
    };
    // The library matches every path to the one handler, and the real routing happens in
    // regularAnswer(). HEAD requests come through the GET registration.
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Patch(".*", handler);
    server->Delete(".*", handler);
    server->Options(".*", handler);
    server->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("stand-in handler failed", "text/plain");
    });
    int bound = -1;
    if (port == 0)
        bound = server->bind_to_any_port("127.0.0.1");
    else if (server->bind_to_port("127.0.0.1", port))
        bound = port;
    if (bound <= 0)
        return false;
    d->port = quint16(bound);
    d->server = std::move(server);
    d->listenEnded = false;
    // Takes a plain pointer to the server, which stays valid because stop() joins this thread
    // before it destroys the server.
    d->thread = std::thread([this, server = d->server.get()] {
        server->listen_after_bind();
        d->listenEnded = true;
    });
    return true;
}

void YLStandinServer::stop()
{
    if (!d->server)
        return;
    {
        // Changed under the lock so that a waiter cannot miss the wake-up between testing the flag
        // and going to sleep.
        std::lock_guard lock(d->stopMutex);
        d->stopping = true;
    }
    d->stopCondition.notify_all();
    // The server ignores a stop that comes before its accept loop has begun.
    while (!d->server->is_running() && !d->listenEnded)
        std::this_thread::yield();
    d->server->stopNow();
    if (d->thread.joinable())
        d->thread.join();
    // Comes after the join, and makes isRunning() false and a new start() possible.
    d->server.reset();
    d->port = 0;
}

bool YLStandinServer::isRunning() const
{
    return d->server != nullptr;
}

// Zero while no server runs. After start(0) this is the only way to learn which port was picked.
quint16 YLStandinServer::port() const
{
    return d->port;
}

QString YLStandinServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

QString YLStandinServer::seedError() const
{
    return d->seedError;
}

void YLStandinServer::addApiRoute(const QString& method, const QString& path, Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->routes.append({method, splitPath(path), true, std::move(handler)});
}

void YLStandinServer::addRoute(const QString& method, const QString& path, Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->routes.append({method, splitPath(path), false, std::move(handler)});
}

// A count of zero adds nothing; stored as it is, it would count as unlimited.
void YLStandinServer::script(const QString& method, const QString& path, const YLStandinReply& reply, int times)
{
    if (times == 0)
        return;
    std::lock_guard lock(d->mutex);
    d->scripts.append({method, {path}, reply, times});
}

// Adds one script that covers all the roots with a shared count: with times = 2, one request under
// "/v1" and one under "/api/v1" use it up.
void YLStandinServer::scriptApi(const QString& method, const QString& apiPath, const YLStandinReply& reply, int times)
{
    if (times == 0)
        return;
    QStringList paths;
    const QString relative = apiPath.startsWith(QLatin1Char('/')) ? apiPath : QLatin1Char('/') + apiPath;
    for (const QString& root : apiRoots())
        paths.append(root + relative);
    std::lock_guard lock(d->mutex);
    d->scripts.append({method, paths, reply, times});
}

// Sums the uses left, with an unlimited script counting as one: a script with two uses left and an
// unlimited one give 3.
int YLStandinServer::pendingScripts() const
{
    std::lock_guard lock(d->mutex);
    int count = 0;
    for (const Script& script : d->scripts)
        count += script.remaining > 0 ? script.remaining : 1;
    return count;
}

void YLStandinServer::clearScripts()
{
    std::lock_guard lock(d->mutex);
    d->scripts.clear();
}

QList<YLStandinRequest> YLStandinServer::received() const
{
    std::lock_guard lock(d->mutex);
    return d->received;
}

// Compares the method as it was sent, so HEAD requests are not found under GET, and the whole
// path, any API root included.
QList<YLStandinRequest> YLStandinServer::received(const QString& method, const QString& path) const
{
    std::lock_guard lock(d->mutex);
    QList<YLStandinRequest> result;
    for (const YLStandinRequest& request : d->received) {
        if (request.method == method && request.path == path)
            result.append(request);
    }
    return result;
}

QList<YLStandinRequest> YLStandinServer::receivedApi(const QString& method, const QString& apiPath) const
{
    const QString relative = apiPath.startsWith(QLatin1Char('/')) ? apiPath : QLatin1Char('/') + apiPath;
    std::lock_guard lock(d->mutex);
    QList<YLStandinRequest> result;
    for (const YLStandinRequest& request : d->received) {
        // For "/v1/utils/foo" the root "/v1" is cut off and "/utils/foo" is compared.
        if (request.method == method && !request.apiRoot.isEmpty() &&
            request.path.mid(request.apiRoot.size()) == relative)
            result.append(request);
    }
    return result;
}

int YLStandinServer::inFlight() const
{
    return d->inFlight.load();
}

int YLStandinServer::maxInFlight() const
{
    return d->maxInFlight.load();
}

// Restarts from the requests still running rather than from zero, because they overlap with those
// that come next.
void YLStandinServer::resetMaxInFlight()
{
    d->maxInFlight = d->inFlight.load();
}

// The byte total goes back to zero together with the list; otherwise later records would lose
// their bodies too early.
void YLStandinServer::clearReceived()
{
    std::lock_guard lock(d->mutex);
    d->received.clear();
    d->receivedBodyBytes = 0;
}

// Read only when start() creates a server, so a running one keeps the limits it was given.
void YLStandinServer::setLimits(const YLStandinHttpLimits& limits)
{
    d->limits = limits;
}

YLStandinHttpLimits YLStandinServer::limits() const
{
    return d->limits;
}

QJsonObject YLStandinServer::data() const
{
    std::lock_guard lock(d->mutex);
    return d->state.data;
}

// The change runs under the same lock as the handlers, so no request sees it half done. It must
// not call other methods of the server that lock.
void YLStandinServer::updateData(const std::function<void(QJsonObject& data)>& change)
{
    std::lock_guard lock(d->mutex);
    change(d->state.data);
}

YLStandinState YLStandinServer::state() const
{
    std::lock_guard lock(d->mutex);
    return d->state;
}

// As with updateData(), the function runs with the lock held and must not call back into methods
// that take it.
void YLStandinServer::updateState(const std::function<void(YLStandinState& state)>& change)
{
    std::lock_guard lock(d->mutex);
    change(d->state);
}
