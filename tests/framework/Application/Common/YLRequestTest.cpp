#include "Application/Common/YLRequest.h"

#include "Application/Common/YLLog.h"

#include "support/YLLogCapture.h"
#include "YLStandinServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// Remembers every request the layer hands to the network, to check what HTTP cannot show.
class RecordingNetworkManager final : public QNetworkAccessManager
{
public:
    QList<QNetworkRequest> requests;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        // Recorded before the transfer starts, then passed on unchanged, so a test still gets a
        // real exchange with the server.
        requests.append(request);
        return QNetworkAccessManager::createRequest(operation, request, data);
    }
};

// Answers every request itself with one fixed reply: the network layer's account of a transfer, whatever
// the timing of a real connection would have made of it.
class CannedNetworkManager final : public QNetworkAccessManager
{
public:
    // Both fields are read while a reply is being constructed, so a test can change them between
    // requests without touching replies already handed out.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice*) override
    {
        // The reply gets no parent here; as with any QNetworkReply, whoever asked for it has to
        // delete it.
        return new Reply(*this, operation, request);
    }

private:
    class Reply final : public QNetworkReply
    {
    public:
        // Sets the request, address, operation, status and headers up front, so they can be read
        // as soon as the first signal arrives.
        Reply(const CannedNetworkManager& canned, Operation operation, const QNetworkRequest& request)
            : m_body(canned.body)
        {
            setRequest(request);
            setUrl(request.url());
            setOperation(operation);
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
            for (const auto& [name, value] : canned.headers)
                setRawHeader(name, value);
            // Reads fail on a device that is not open. Unbuffered keeps QIODevice from holding
            // bytes of its own, so m_read is the true read position.
            open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            // Queued, because the caller can connect to the signals only after createRequest has
            // returned; emitted from the constructor they would reach nobody. With this as the
            // context, the call is dropped if the reply is deleted first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    emit metaDataChanged();
                    emit readyRead();
                    // Set before the signal, so that a slot asking isFinished() gets true. No
                    // error is ever set, which makes even a shortened body look like a completed
                    // transfer.
                    setFinished(true);
                    emit finished();
                },
                Qt::QueuedConnection);
        }
        // QNetworkReply requires an override. There is no transfer to stop, and the queued signals
        // still run after an abort.
        void abort() override {}
        bool isSequential() const override { return true; }
        // The unread rest of the body plus whatever the base class holds. A sequential device has
        // no usable size, so readers depend on this figure: after 10 of 38 bytes it gives 28.
        qint64 bytesAvailable() const override { return m_body.size() - m_read + QNetworkReply::bytesAvailable(); }

    protected:
        // Copies at most maxSize bytes and moves the position on. Once the body is used up it
        // returns 0, which on a sequential device means nothing to read now and not an error.
        qint64 readData(char* data, qint64 maxSize) override
        {
            const qint64 count = std::min<qint64>(maxSize, m_body.size() - m_read);
            std::memcpy(data, m_body.constData() + m_read, size_t(count));
            m_read += count;
            return count;
        }

    private:
        QByteArray m_body;
        qint64 m_read = 0;
    };
};

// What the callbacks of one request reported. The calls are counted rather than flagged, so a
// callback that ran twice fails a check for exactly 1.
struct Outcome
{
    int successCalls = 0;
    int failureCalls = 0;
    // Undefined is also what a successful empty body delivers, so this value means something only
    // after successCalls has been checked.
    QJsonValue reply = QJsonValue(QJsonValue::Undefined);
    YLError error;
    bool done() const { return successCalls + failureCalls > 0; }
};

// Processes events while it waits, which the callbacks need because they arrive through this
// thread's event loop. It gives up after 10 seconds and returns false, so the result has to be
// checked.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

class YLRequestTest : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // listening server.
    void SetUp() override { ASSERT_TRUE(m_standin.start()); }

    // Needs the server to be running, since the domain is its origin. An empty token stands for
    // settings that carry none, not for a token of no characters.
    YLRequestConfig configWithToken(const std::optional<QString>& token) const
    {
        YLRequestConfig config;
        config.version = u"5.0.0"_s;
        config.platform = u"linux"_s;
        config.domain = m_standin.origin();
        config.token = token;
        return config;
    }

    // With the defaults, online and not debug, the API root is /v1; the scripted paths in later
    // tests rely on that.
    void configure(bool isOnline = true, bool isDebug = false)
    {
        m_request.updateConfig(configWithToken(u"token-mei"_s), isOnline, isDebug);
    }

    // The callback keeps a reference, so the outcome must stay alive until the request has ended
    // or its context object is gone.
    YLRequest::Success successInto(Outcome& outcome)
    {
        return [&outcome](const QJsonValue& reply) {
            ++outcome.successCalls;
            outcome.reply = reply;
        };
    }

    YLRequest::Failure failureInto(Outcome& outcome)
    {
        return [&outcome](const YLError& error) {
            ++outcome.failureCalls;
            outcome.error = error;
        };
    }

    // Sends a GET and blocks in the event loop until either callback has run. A timeout is
    // reported as a non-fatal failure, so the calling test goes on with an outcome whose counters
    // are both 0.
    Outcome getAndWait(const QString& path, const YLRequest::Params& params = {},
                       const YLRequest::Headers& headers = {})
    {
        Outcome outcome;
        m_request.get(path, params, headers, &m_context, successInto(outcome), failureInto(outcome));
        EXPECT_TRUE(waitFor([&] { return outcome.done(); }));
        return outcome;
    }

    // Members are destroyed from the bottom up: first the context of the callbacks, then the
    // request layer, then the network manager it points to, and the server last. Keep this order
    // when adding members.
    YLStandinServer m_standin;
    RecordingNetworkManager m_network;
    YLRequest m_request{&m_network};
    QObject m_context;
};

// --- API root and default headers ---------------------------------------------------------------

struct RootRow
{
    const char* name;
    bool isOnline;
    bool isDebug;
    // Empty means the settings carry no token, as before sign-in.
    std::optional<const char*> token;
    // The path expected between the origin and the endpoint, so "/v1" turns utils/foo into
    // /v1/utils/foo.
    const char* root;
    const char* authorization;
    friend void PrintTo(const RootRow& row, std::ostream* os) { *os << row.name; }
};

class YLRequestRootTest : public YLRequestTest, public testing::WithParamInterface<RootRow>
{
};

TEST_P(YLRequestRootTest, SendsToTheRootOfTheModeWithTheDefaultHeaders)
{
    const RootRow& row = GetParam();
    YLRequestConfig config =
        configWithToken(row.token ? std::optional<QString>(QString::fromUtf8(*row.token)) : std::nullopt);
    // A decoy: the address must be worked out from the domain and the two flags, so whatever base
    // address the settings bring has to be overwritten.
    config.baseUrl = u"http://ignored.example/v9"_s;
    m_request.updateConfig(config, row.isOnline, row.isDebug);

    const Outcome outcome = getAndWait(u"utils/foo"_s);

    ASSERT_EQ(outcome.successCalls, 1);
    // The fallback of -1 keeps a reply without a code from passing as code 0.
    EXPECT_EQ(outcome.reply.toObject().value(u"code"_s).toInt(-1), 0);
    EXPECT_EQ(m_request.config().baseUrl, m_standin.origin() + QString::fromUtf8(row.root));
    const QList<YLStandinRequest> received = m_standin.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].path, QString::fromUtf8(row.root) + u"/utils/foo"_s);
    EXPECT_EQ(received[0].header("mdn"), "zrs");
    EXPECT_EQ(received[0].header("X-YALVO-APP"), "qv-for-sketch-pro|5.0.0|linux");
    EXPECT_EQ(received[0].header("Authorization"), QByteArray(row.authorization));
}

// Debug settles the root alone, giving /api/v1 for both login types; without it the online flag
// chooses between /v1 and /apiforapp/v1. Without a token the header is still sent, with the
// literal text "(null)" in place of the token.
INSTANTIATE_TEST_SUITE_P(
    LoginTypesAndBuilds, YLRequestRootTest,
    testing::Values(RootRow{"OnlineRelease", true, false, "token-mei", "/v1", "Bearer token-mei"},
                    RootRow{"PrivateDeploymentRelease", false, false, "token-mei", "/apiforapp/v1", "Bearer token-mei"},
                    RootRow{"OnlineDebug", true, true, "token-mei", "/api/v1", "Bearer token-mei"},
                    RootRow{"PrivateDeploymentDebug", false, true, "token-mei", "/api/v1", "Bearer token-mei"},
                    RootRow{"OnlineBeforeSignIn", true, false, std::nullopt, "/v1", "Bearer (null)"},
                    RootRow{"PrivateDeploymentBeforeSignIn", false, false, std::nullopt, "/apiforapp/v1",
                            "Bearer (null)"}),
    [](const testing::TestParamInfo<RootRow>& row) { return std::string(row.param.name); });

TEST_F(YLRequestTest, KeepsTheEarlierTokenWhenAnUpdateHasNone)
{
    configure();
    // This update also switches to a private deployment, so the checks can tell what is replaced
    // from what is kept: the root moves to /apiforapp/v1 while the earlier token stays.
    m_request.updateConfig(configWithToken(std::nullopt), false, false);

    ASSERT_EQ(getAndWait(u"utils/foo"_s).successCalls, 1);

    const QList<YLStandinRequest> received = m_standin.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].path, u"/apiforapp/v1/utils/foo"_s);
    EXPECT_EQ(received[0].header("Authorization"), "Bearer token-mei");
}

TEST_F(YLRequestTest, AnAbsentRecordChangesNothing)
{
    m_request.updateConfig(std::nullopt, true, false);
    EXPECT_FALSE(m_request.hasSession());

    configure(true, false);
    // The flags that come without a record must be ignored too. Had they been applied to the old
    // record, the root would now be /api/v1.
    m_request.updateConfig(std::nullopt, false, true);

    EXPECT_EQ(m_request.config().baseUrl, m_standin.origin() + u"/v1"_s);
    ASSERT_EQ(getAndWait(u"utils/foo"_s).successCalls, 1);
    EXPECT_EQ(m_standin.received().value(0).path, u"/v1/utils/foo"_s);
}

TEST_F(YLRequestTest, DoesNothingBeforeTheFirstSettings)
{
    Outcome early;
    // Neither callback is called for this request, not even the one for failures, so code that
    // waits for an answer must have given settings first.
    m_request.get(u"utils/foo"_s, {}, {}, &m_context, successInto(early), failureInto(early));
    configure();

    // A request sent after the settings arrive proves the earlier one never went out.
    const Outcome later = getAndWait(u"utils/foo"_s, {{u"after"_s, u"settings"_s}});

    EXPECT_EQ(later.successCalls, 1);
    EXPECT_FALSE(early.done());
    const QList<YLStandinRequest> received = m_standin.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].queryValue(u"after"_s), u"settings"_s);
}

TEST_F(YLRequestTest, SetsTheApiTimeoutAndSameOriginRedirects)
{
    configure();
    ASSERT_EQ(getAndWait(u"utils/foo"_s).successCalls, 1);

    ASSERT_EQ(m_network.requests.size(), 1);
    // The value is in milliseconds: 6000 seconds, or 100 minutes. No test could wait for that, so
    // it is read from the recorded request.
    EXPECT_EQ(m_network.requests[0].transferTimeout(), 6000 * 1000);
    EXPECT_EQ(m_network.requests[0].attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::SameOriginRedirectPolicy));
}

// --- Authorization stays with the service's origin ----------------------------------------------

TEST_F(YLRequestTest, SendsNoAuthorizationToAnotherOrigin)
{
    // A second server running beside the first has an origin of its own, and it records whether
    // the header got there.
    YLStandinServer other;
    ASSERT_TRUE(other.start());
    configure();

    // A full address is requested as it stands and not appended to the API root; the empty list of
    // the first server confirms it.
    const Outcome outcome = getAndWait(other.origin() + u"/apiforapp/v1/utils/foo"_s);

    EXPECT_EQ(outcome.successCalls, 1);
    ASSERT_EQ(other.received().size(), 1);
    EXPECT_FALSE(other.received()[0].hasHeader("Authorization"));
    EXPECT_TRUE(m_standin.received().isEmpty());
}

TEST_F(YLRequestTest, FollowsARedirectWithinTheOriginWithItsHeaders)
{
    configure();
    m_standin.script(u"GET"_s, u"/v1/moved"_s, YLStandinReply::redirect(302, m_standin.origin() + u"/v1/utils/foo"_s));

    const Outcome outcome = getAndWait(u"moved"_s);

    EXPECT_EQ(outcome.successCalls, 1);
    // Filtered by path, because the server has also received the first request, for /v1/moved.
    const QList<YLStandinRequest> followed = m_standin.received(u"GET"_s, u"/v1/utils/foo"_s);
    ASSERT_EQ(followed.size(), 1);
    EXPECT_EQ(followed[0].header("Authorization"), "Bearer token-mei");
}

TEST_F(YLRequestTest, RefusesARedirectToAnotherOrigin)
{
    YLStandinServer other;
    ASSERT_TRUE(other.start());
    configure();
    m_standin.script(u"GET"_s, u"/v1/moved"_s, YLStandinReply::redirect(302, other.origin() + u"/v1/utils/foo"_s));

    const Outcome outcome = getAndWait(u"moved"_s);

    // The refused redirect must end in the failure callback, not in silence, and the other server
    // must not even see a request.
    EXPECT_EQ(outcome.failureCalls, 1);
    EXPECT_EQ(outcome.successCalls, 0);
    EXPECT_TRUE(other.received().isEmpty());
}

// --- Reply decoding -------------------------------------------------------------------------------

enum class Expect { Nothing, EmptyArray, OneText, Envelope, Failure };

// A small cap, so that the rows around it stay quick.
constexpr qint64 TestReplyCap = 256 << 10;

// A JSON list of one text of `size` bytes in all, made of letters that do not compress much, so that
// the transfer carries about as many bytes as the body holds.
QByteArray jsonList(qsizetype size)
{
    // The size counts the two brackets and two quotes, so it must be at least 4. Only lower-case
    // letters go in between, which need no escaping, so the size in bytes is exact.
    QByteArray body(size, 'a');
    body[0] = '[';
    body[1] = '"';
    body[size - 2] = '"';
    body[size - 1] = ']';
    // A fixed seed gives the same body in every run.
    quint32 state = 12345;
    for (qsizetype i = 2; i < size - 2; ++i) {
        // The unsigned product wraps around at 32 bits, as this kind of generator expects. Its low
        // bits repeat after a short cycle, so the letter is taken from the upper half: the first
        // state is 3554416254, whose upper 16 bits are 54236, and 54236 % 26 is 0, giving 'a'.
        state = state * 1103515245u + 12345u;
        body[i] = char('a' + (state >> 16) % 26);
    }
    return body;
}

// A chunked reply announces no length, so the size cap can take effect only by counting the bytes
// as they arrive.
YLStandinReply chunked(const QByteArray& body)
{
    YLStandinReply reply = YLStandinReply::raw(200, body, "application/json");
    reply.chunked = true;
    return reply;
}

struct DecodeRow
{
    const char* name;
    YLStandinReply reply;
    Expect expect;
    // Read for rows that expect a failure only; the others leave it at 0.
    int errorCode = 0;
    friend void PrintTo(const DecodeRow& row, std::ostream* os) { *os << row.name; }
};

class YLRequestDecodeTest : public YLRequestTest, public testing::WithParamInterface<DecodeRow>
{
};

TEST_P(YLRequestDecodeTest, HandsTheBodyOverAsJsonOrNothing)
{
    const DecodeRow& row = GetParam();
    configure();
    // Must come before the request. It replaces the normal cap so that the rows at the limit need
    // only about 256 KiB.
    m_request.setJsonReplySizeCap(TestReplyCap);
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, row.reply);
    // A sentinel: a retry would consume it.
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::ok(QJsonObject{{u"retried"_s, true}}));
    YLLogCapture log;

    const Outcome outcome = getAndWait(u"utils/foo"_s);

    // Two replies were queued for the same endpoint. One left over shows that exactly one request
    // was answered, even after a server error or a dropped connection.
    EXPECT_EQ(m_standin.pendingScripts(), 1);
    switch (row.expect) {
    case Expect::Nothing:
        ASSERT_EQ(outcome.successCalls, 1);
        // An empty body counts as a success without a value, and is told apart from an empty list.
        EXPECT_TRUE(outcome.reply.isUndefined());
        break;
    case Expect::EmptyArray:
        ASSERT_EQ(outcome.successCalls, 1);
        ASSERT_TRUE(outcome.reply.isArray());
        EXPECT_TRUE(outcome.reply.toArray().isEmpty());
        break;
    case Expect::OneText:
        ASSERT_EQ(outcome.successCalls, 1);
        EXPECT_EQ(outcome.reply.toArray().size(), 1);
        break;
    case Expect::Envelope:
        ASSERT_EQ(outcome.successCalls, 1);
        // The code 7 is passed through as it is: this layer hands over any JSON envelope and
        // leaves judging its code to the reader.
        EXPECT_EQ(outcome.reply.toObject().value(u"code"_s).toInt(), 7);
        EXPECT_EQ(outcome.reply.toObject().value(u"payload"_s).toObject().value(u"n"_s).toInt(), 1);
        break;
    case Expect::Failure:
        ASSERT_EQ(outcome.failureCalls, 1);
        EXPECT_EQ(outcome.successCalls, 0);
        EXPECT_EQ(outcome.error.code, row.errorCode) << outcome.error.message.toStdString();
        EXPECT_FALSE(outcome.error.message.isEmpty());
        // The log names the endpoint as the caller wrote it, without the origin and the API root.
        EXPECT_TRUE(log.text().contains(u"get request error: utils/foo, "_s)) << log.text().left(2000).toStdString();
        // Neither the body nor a large part of it goes into the log.
        EXPECT_LT(log.text().size(), 2 * YLLog::MessageCap);
        // This text occurs in the body of the TruncatedList row, the one that would show a piece
        // of the body leaking into the log.
        EXPECT_FALSE(log.text().contains(u"appID"_s));
        break;
    }
}

// The cap is inclusive: 262144 bytes pass and 262145 fail, whether the length is announced or the
// body comes in chunks. A 200 status is not enough for success, since the body must also be valid
// UTF-8 and a JSON object or list; bare JSON text is refused. A body with a status such as 404,
// 500 or 304 is a failure whatever it holds.
INSTANTIATE_TEST_SUITE_P(
    Bodies, YLRequestDecodeTest,
    testing::Values(
        DecodeRow{"EmptyBody", YLStandinReply::raw(200, {}, "application/json"), Expect::Nothing},
        DecodeRow{"HtmlWithStatus200", YLStandinReply::raw(200, "<html><body>gateway</body></html>", "text/html"),
                  Expect::Failure, YLNetworkError::CannotParseResponse},
        DecodeRow{"TruncatedList", YLStandinReply::raw(200, R"({"code":0,"payload":[{"appID":"a1"},{"app)"),
                  Expect::Failure, YLNetworkError::CannotParseResponse},
        DecodeRow{"EmptyArray", YLStandinReply::raw(200, "[]", "application/json"), Expect::EmptyArray},
        DecodeRow{"Envelope", YLStandinReply::envelope(7, u"odd"_s, QJsonObject{{u"n"_s, 1}}), Expect::Envelope},
        DecodeRow{"JsonText", YLStandinReply::raw(200, "\"just text\"", "application/json"), Expect::Failure,
                  YLNetworkError::CannotParseResponse},
        DecodeRow{"NotUtf8", YLStandinReply::raw(200, "{\"a\":\"\xff\xfe\"}", "application/json"), Expect::Failure,
                  YLNetworkError::CannotParseResponse},
        DecodeRow{"OverTheCapAnnounced", YLStandinReply::raw(200, jsonList(TestReplyCap + 1), "application/json"),
                  Expect::Failure, YLNetworkError::DataLengthExceedsMaximum},
        DecodeRow{"OverTheCapChunked", chunked(jsonList(TestReplyCap + 1)), Expect::Failure,
                  YLNetworkError::DataLengthExceedsMaximum},
        DecodeRow{"AtTheCapChunked", chunked(jsonList(TestReplyCap)), Expect::OneText},
        DecodeRow{"NotFound",
                  [] {
                      // This 404 is only the code inside the envelope, and the Envelope row shows
                      // that an odd code alone is still a success. The HTTP status has to be set
                      // separately for the row to fail.
                      auto reply = YLStandinReply::envelope(404, u"gone"_s);
                      reply.status = 404;
                      return reply;
                  }(),
                  Expect::Failure, YLNetworkError::BadServerResponse},
        DecodeRow{"ServerError", YLStandinReply::raw(500, "oops"), Expect::Failure, YLNetworkError::BadServerResponse},
        DecodeRow{"NotModified", YLStandinReply::raw(304, {}), Expect::Failure, YLNetworkError::BadServerResponse},
        DecodeRow{"DroppedConnection", YLStandinReply::dropped(), Expect::Failure, YLNetworkError::ConnectionLost}),
    [](const testing::TestParamInfo<DecodeRow>& row) { return std::string(row.param.name); });

TEST_F(YLRequestTest, AnExceptionInTheSuccessCallbackIsLoggedAndEndsTheRequest)
{
    configure();
    YLLogCapture log;
    bool thrown = false;
    bool failed = false;

    m_request.get(
        u"utils/foo"_s, {}, {}, &m_context,
        [&](const QJsonValue&) {
            thrown = true;
            // The text given here must turn up in the log line checked below.
            throw std::runtime_error("boom");
        },
        [&](const YLError&) { failed = true; });

    ASSERT_TRUE(waitFor([&] { return thrown; }));
    // Leaves time for a failure callback that might follow the exception; checking at once could
    // miss it.
    QTest::qWait(50);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(log.text().contains(u"request callback run error: boom, url is utils/foo"_s))
        << log.text().toStdString();
}

TEST_F(YLRequestTest, ACallerGoneMidTransferGetsNoCallback)
{
    configure();
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::ok().delayed(300));
    // A context of its own on the heap, so that it can be deleted while the fixture and the
    // outcome live on.
    auto* context = new QObject;
    Outcome outcome;
    m_request.get(u"utils/foo"_s, {}, {}, context, successInto(outcome), failureInto(outcome));
    // Waits until the server holds the request, so that the deletion falls inside the 300 ms delay
    // and not before the request was sent.
    ASSERT_TRUE(waitFor([&] { return m_standin.received().size() == 1; }));

    delete context;
    // Long enough for the slow reply to have come back, had the transfer lived.
    QTest::qWait(600);

    EXPECT_FALSE(outcome.done());
}

TEST_F(YLRequestTest, RequestsFromAWorkerThreadCallBackOnTheMainThread)
{
    configure();
    Outcome outcome;
    QThread* callbackThread = nullptr;
    // The function runs and the thread ends, with no event loop in it, so a callback could not be
    // delivered there later.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        m_request.get(
            u"utils/foo"_s, {}, {}, &m_context,
            [&](const QJsonValue& reply) {
                callbackThread = QThread::currentThread();
                ++outcome.successCalls;
            },
            failureInto(outcome));
    }));
    worker->start();
    // The main thread handles no events while it blocks here, so get has to return without waiting
    // for it, or both threads would be stuck. It also keeps the captured locals alive for as long
    // as the worker uses them.
    worker->wait();

    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.successCalls, 1);
    // The test body runs on the main thread, so its own thread is the one to compare with.
    EXPECT_EQ(callbackThread, QThread::currentThread());
}

// --- Verbs, parameters and headers ----------------------------------------------------------------

TEST_F(YLRequestTest, SendsQueryParametersEncodedAndJsonBodiesPerVerb)
{
    configure();
    // Holds the characters that would split or end a query if sent bare, a plus and a space that
    // are easily confused, and a letter outside ASCII.
    const QString awkward = u"a&b=c+d e/中?#"_s;
    // One text and one number, because a query turns the 3 into "3" while a JSON body must keep it
    // a number.
    const YLRequest::Params params{{u"name"_s, awkward}, {u"count"_s, 3}};
    using Call = void (YLRequest::*)(const QString&, const YLRequest::Params&, const YLRequest::Headers&, QObject*,
                                     YLRequest::Success, YLRequest::Failure);
    struct VerbRow
    {
        const char* name;
        // The six methods share one signature, so a pointer to member lets one loop run them all.
        Call call;
        const char* method;
        // True where the parameters travel in the address and the body stays empty; false where
        // they become a JSON body and the query stays empty.
        bool inQuery;
    };
    const VerbRow rows[] = {
        {"get", &YLRequest::get, "GET", true},
        {"del", &YLRequest::del, "DELETE", true},
        {"post", &YLRequest::post, "POST", false},
        {"put", &YLRequest::put, "PUT", false},
        {"patch", &YLRequest::patch, "PATCH", false},
        {"postImageWithBase64", &YLRequest::postImageWithBase64, "PUT", false},
    };
    for (const VerbRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the previous row's request, so the check for exactly one request holds for each
        // row.
        m_standin.clearReceived();
        m_standin.scriptApi(QString::fromLatin1(row.method), u"echo"_s, YLStandinReply::ok());
        Outcome outcome;
        (m_request.*row.call)(u"echo"_s, params, {}, &m_context, successInto(outcome), failureInto(outcome));
        ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
        EXPECT_EQ(outcome.successCalls, 1);

        const QList<YLStandinRequest> received = m_standin.received();
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0].method, QString::fromLatin1(row.method));
        if (row.inQuery) {
            EXPECT_EQ(received[0].queryValue(u"name"_s), awkward);
            EXPECT_EQ(received[0].queryValue(u"count"_s), u"3"_s);
            EXPECT_TRUE(received[0].body.isEmpty());
        } else {
            EXPECT_TRUE(received[0].query.isEmpty());
            EXPECT_EQ(received[0].header("Content-Type"), "application/json");
            // Compared as a parsed object, so the order of keys in the body does not matter.
            EXPECT_EQ(received[0].json().toObject(), QJsonObject({{u"name"_s, awkward}, {u"count"_s, 3}}));
        }
    }
}

TEST_F(YLRequestTest, PerCallHeadersWinOverTheDefaults)
{
    configure();
    m_standin.scriptApi(u"PUT"_s, u"file/base64/t1"_s, YLStandinReply::ok());
    Outcome outcome;

    // One header replaces the content type that goes with a JSON body and one replaces a default
    // of the layer. Authorization is not overridden, so it must still be sent beside them.
    m_request.put(u"file/base64/t1"_s, {{u"data"_s, u"QUJD"_s}},
                  {{u"Content-Type"_s, u"application/json;charset=UTF-8"_s}, {u"mdn"_s, u"other"_s}}, &m_context,
                  successInto(outcome), failureInto(outcome));

    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    const YLStandinRequest received = m_standin.received().value(0);
    EXPECT_EQ(received.header("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(received.header("mdn"), "other");
    EXPECT_EQ(received.header("Authorization"), "Bearer token-mei");
}

TEST_F(YLRequestTest, SendsAnImageFormWithItsFieldsAndOneImagePart)
{
    configure();
    m_standin.scriptApi(u"POST"_s, u"file/image/t1"_s, YLStandinReply::ok(QJsonObject{{u"URL"_s, u"/img/a.png"_s}}));
    // The 19 bytes are the 8-byte PNG signature and 11 bytes of text. The line breaks and the byte
    // above 127 would show if the content were treated as text on the way.
    const QByteArray image("\x89PNG\r\n\x1a\nimage-bytes", 19);
    Outcome outcome;
    qint64 lastSent = -1;
    qint64 lastTotal = -1;

    // Four parameters become three parts: ext and objectKey travel as plain fields, while
    // imageData becomes the content of the part named image. Its file name is built from imageName
    // and ext, "t1" and "png" giving t1.png.
    m_request.postImageWithFormdata(
        u"file/image/t1"_s,
        {{u"imageData"_s, image},
         {u"imageName"_s, u"t1"_s},
         {u"ext"_s, u"png"_s},
         {u"objectKey"_s, u"qiro/sketch/k"_s}},
        {}, &m_context,
        [&](qint64 sent, qint64 total) {
            // Skips progress calls without a known total, so they cannot overwrite the last real
            // figures. If no real figure ever came, both stay at -1 and the check for a positive
            // total fails.
            if (total > 0) {
                lastSent = sent;
                lastTotal = total;
            }
        },
        successInto(outcome), failureInto(outcome));

    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.reply.toObject().value(u"payload"_s).toObject().value(u"URL"_s).toString(), u"/img/a.png"_s);
    EXPECT_GT(lastTotal, 0);
    EXPECT_EQ(lastSent, lastTotal);
    const YLStandinRequest received = m_standin.received().value(0);
    ASSERT_EQ(received.parts.size(), 3);
    // A missing part is reported as a null pointer, so this has to be a fatal check before the
    // pointer is used.
    ASSERT_NE(received.part(u"ext"_s), nullptr);
    EXPECT_EQ(received.part(u"ext"_s)->content, "png");
    EXPECT_TRUE(received.part(u"ext"_s)->fileName.isEmpty());
    ASSERT_NE(received.part(u"objectKey"_s), nullptr);
    EXPECT_EQ(received.part(u"objectKey"_s)->content, "qiro/sketch/k");
    const YLStandinRequest::Part* part = received.part(u"image"_s);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->fileName, u"t1.png"_s);
    EXPECT_EQ(part->contentType, u"image/png"_s);
    EXPECT_EQ(part->content, image);
    // The two parameters that describe the image must not be sent a second time as fields under
    // their own names.
    EXPECT_EQ(received.part(u"imageData"_s), nullptr);
    EXPECT_EQ(received.part(u"imageName"_s), nullptr);
}

TEST_F(YLRequestTest, SendsAFileFormWithOneOctetStreamPart)
{
    configure();
    m_standin.scriptApi(u"POST"_s, u"file/t1"_s, YLStandinReply::ok());
    Outcome outcome;

    // Three parameters become two parts: fileName only names the file part, and saveKey stays a
    // plain field. The empty argument after the context is the progress callback, which may be
    // left out.
    m_request.postFileWithFormdata(
        u"file/t1"_s,
        {{u"file"_s, QByteArray("sketch-bytes")}, {u"fileName"_s, u"t1.sketch"_s}, {u"saveKey"_s, u"preview/k"_s}}, {},
        &m_context, {}, successInto(outcome), failureInto(outcome));

    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    const YLStandinRequest received = m_standin.received().value(0);
    ASSERT_EQ(received.parts.size(), 2);
    EXPECT_EQ(received.part(u"saveKey"_s)->content, "preview/k");
    const YLStandinRequest::Part* part = received.part(u"file"_s);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->fileName, u"t1.sketch"_s);
    EXPECT_EQ(part->contentType, u"application/octet-stream"_s);
    EXPECT_EQ(part->content, "sketch-bytes");
}

// --- Downloads ----------------------------------------------------------------------------------

TEST_F(YLRequestTest, ADownloadWritesTheFileAndAnswersTheOkEnvelope)
{
    configure();
    // The path has no /v1 in front: a download address that starts with a slash is completed with
    // the domain, not with the API root.
    m_standin.script(u"GET"_s, u"/files/lib.sketch"_s,
                     YLStandinReply::raw(200, "library bytes", "application/octet-stream"));
    const QString target = QDir::temp().filePath(u"lib.sketch"_s);
    Outcome outcome;

    const YLRequestTask task = m_request.downLoadFileWithUrl(u"/files/lib.sketch"_s, target, &m_context, {},
                                                             successInto(outcome), failureInto(outcome));

    EXPECT_TRUE(task.isValid());
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    ASSERT_EQ(outcome.successCalls, 1);
    // The success callback does not get the downloaded bytes but an envelope with code 0 and an
    // empty payload, so callers can treat a download like any other call.
    EXPECT_EQ(outcome.reply.toObject(),
              QJsonObject({{u"code"_s, 0}, {u"message"_s, u"ok"_s}, {u"payload"_s, QJsonObject()}}));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "library bytes");
    const YLStandinRequest received = m_standin.received().value(0);
    // Downloads go out without the default headers, even when the address leads to the service
    // itself.
    EXPECT_FALSE(received.hasHeader("Authorization"));
    EXPECT_FALSE(received.hasHeader("mdn"));
    EXPECT_FALSE(received.hasHeader("X-YALVO-APP"));
}

TEST_F(YLRequestTest, ADownloadAnsweredWithAnotherStatusFailsAndLeavesTheFileAlone)
{
    configure();
    m_standin.script(u"GET"_s, u"/files/missing.sketch"_s, YLStandinReply::raw(404, "not here"));
    const QString target = QDir::temp().filePath(u"kept.sketch"_s);
    {
        // The inner scope closes the file, so the earlier content is on disk before the download
        // starts.
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier version");
    }
    YLLogCapture log;
    Outcome outcome;

    m_request.downLoadFileWithUrl(m_standin.origin() + u"/files/missing.sketch"_s, target, &m_context, {},
                                  successInto(outcome), failureInto(outcome));

    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.failureCalls, 1);
    // For a download the log holds the completed address, unlike the short endpoint logged for API
    // calls.
    EXPECT_TRUE(log.text().contains(u"download error: %1/files/missing.sketch, "_s.arg(m_standin.origin())));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old content survives because a failed download does not touch its target, so a caller
    // may aim at a file that is still in use.
    EXPECT_EQ(file.readAll(), "earlier version");
}

TEST_F(YLRequestTest, ADownloadCutOffMidwayFails)
{
    configure();
    YLStandinReply reply = YLStandinReply::raw(200, QByteArray(4096, 'x'), "application/octet-stream");
    // The status is still 200, so the failure can come only from the connection ending early.
    reply.dropConnection = true;
    m_standin.script(u"GET"_s, u"/files/cut.sketch"_s, reply);
    const QString target = QDir::temp().filePath(u"cut.sketch"_s);
    Outcome outcome;

    m_request.downLoadFileWithUrl(u"/files/cut.sketch"_s, target, &m_context, {}, successInto(outcome),
                                  failureInto(outcome));

    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.failureCalls, 1);
    // Neither a partial file nor an empty one may be left under the target name, where it would
    // pass for a complete download.
    EXPECT_FALSE(QFile::exists(target));
}

// A connection closed mid-body can reach the layer as a finished reply without an error; only the length
// the service announced tells it was cut off.
TEST_F(YLRequestTest, AReplyShorterThanItsAnnouncedLengthIsALostConnection)
{
    const QByteArray envelope = R"({"code":0,"message":"ok","payload":{}})";
    const QByteArray length = QByteArray::number(envelope.size());
    // The envelope is 38 bytes long, so "cut off midway" delivers 10 of 38 and the first row 0 of
    // 1; both count as lost. In the last row 38 bytes against 4096 are accepted, because with a
    // Content-Encoding the two figures measure different things.
    const struct
    {
        const char* name;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool lost;
    } rows[] = {
        {"headers then a closed connection", {{"Content-Length", "1"}}, {}, true},
        {"cut off midway", {{"Content-Length", length}}, envelope.left(10), true},
        {"whole", {{"Content-Length", length}}, envelope, false},
        {"no length announced", {}, envelope, false},
        // The announced length counts the encoded bytes, not the decoded body.
        {"decoded", {{"Content-Length", "4096"}, {"Content-Encoding", "br"}}, envelope, false},
    };
    // The fixture's request layer is tied to the recording manager, so this test needs a layer of
    // its own. The manager is declared first and so outlives it.
    CannedNetworkManager network;
    YLRequest request(&network);
    request.updateConfig(configWithToken(u"token-mei"_s), true, false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the two requests below, since a reply takes its headers and body when it is
        // created.
        network.headers = row.headers;
        network.body = row.body;

        Outcome api;
        request.get(u"utils/foo"_s, {}, {}, &m_context, successInto(api), failureInto(api));
        // A new folder for each row, so that the check for an empty folder sees leftovers of this
        // download only, whatever name they have.
        QTemporaryDir folder;
        const QString target = folder.filePath(u"lib.sketch"_s);
        std::optional<YLReply> download;
        // The cap of 1 << 20 is 1048576 bytes, far above the 38 of the body, so a failure here
        // cannot come from the size. The API call and the download run side by side because both
        // paths must notice the missing bytes.
        request.fetchToFile(u"http://files.example/lib.sketch"_s, target, {}, 1 << 20, &m_context, {},
                            [&](const YLReply& result) { download = result; });
        ASSERT_TRUE(waitFor([&] { return api.done() && download.has_value(); }));

        if (row.lost) {
            ASSERT_EQ(api.failureCalls, 1);
            EXPECT_EQ(api.error.code, YLNetworkError::ConnectionLost);
            ASSERT_TRUE(download->error.has_value());
            EXPECT_EQ(download->error->code, YLNetworkError::ConnectionLost);
            EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "no partial file";
        } else {
            ASSERT_EQ(api.successCalls, 1) << api.error.message.toStdString();
            EXPECT_EQ(api.reply.toObject().value(u"message"_s).toString(), u"ok"_s);
            EXPECT_FALSE(download->error.has_value());
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), envelope);
        }
    }
}

TEST_F(YLRequestTest, ADownloadOverItsCapIsRefusedAndLeavesNoFile)
{
    configure();
    const QByteArray body(8192, 'x');
    // The cap is inclusive and counted in bytes: 8192 bytes against a cap of 8191 are refused,
    // against 8192 they pass. Both kinds of transfer are tried, because an announced length can be
    // judged before the body, a chunked one only while it arrives.
    const struct
    {
        const char* name;
        bool chunked;
        qint64 cap;
        bool refused;
    } cases[] = {{"announced, over", false, 8191, true},
                 {"announced, at", false, 8192, false},
                 {"chunked, over", true, 8191, true},
                 {"chunked, at", true, 8192, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Gives each case a path of its own without commas or spaces: "announced, over" becomes
        // /files/capped-announced-over.
        const QString route = u"/files/capped-%1"_s.arg(QString::fromUtf8(row.name).replace(u", "_s, u"-"_s));
        YLStandinReply reply = YLStandinReply::raw(200, body, "application/octet-stream");
        reply.chunked = row.chunked;
        m_standin.script(u"GET"_s, route, reply);
        QTemporaryDir folder;
        const QString target = folder.filePath(u"lib.sketch"_s);
        // Needed beside the error, which stays empty on success and so cannot tell a finished
        // download from one still running.
        bool done = false;
        std::optional<YLError> error;

        m_request.fetchToFile(m_standin.origin() + route, target, {}, row.cap, &m_context, {},
                              [&](const YLReply& result) {
                                  done = true;
                                  error = result.error;
                              });

        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(error.has_value(), row.refused);
        if (row.refused) {
            EXPECT_EQ(error->code, YLNetworkError::DataLengthExceedsMaximum);
            EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "no partial file";
        } else {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), body);
        }
    }
}

TEST_F(YLRequestTest, AnEmptyOrNonWebDownloadAddressFetchesNothing)
{
    configure();
    Outcome empty;
    // An empty address gives an invalid task and calls neither callback, so the caller has to look
    // at the task to learn that nothing was started.
    const YLRequestTask none = m_request.downLoadFileWithUrl(QString(), QDir::temp().filePath(u"x"_s), &m_context, {},
                                                             successInto(empty), failureInto(empty));
    EXPECT_FALSE(none.isValid());

    Outcome local;
    // An address that is not a web address is answered differently: the failure callback runs,
    // with UnsupportedURL.
    m_request.downLoadFileWithUrl(u"file:///etc/passwd"_s, QDir::temp().filePath(u"y"_s), &m_context, {},
                                  successInto(local), failureInto(local));
    ASSERT_TRUE(waitFor([&] { return local.done(); }));
    EXPECT_EQ(local.failureCalls, 1);
    EXPECT_EQ(local.error.code, YLNetworkError::UnsupportedURL);
    // Checked only now, because the wait above has run the event loop and a late callback of the
    // first call would have arrived.
    EXPECT_FALSE(empty.done());
    EXPECT_TRUE(m_standin.received().isEmpty());
}

TEST_F(YLRequestTest, ACancelledDownloadReportsACancellation)
{
    configure();
    // The delay of 5 seconds leaves ample time to cancel while the reply is still outstanding.
    m_standin.script(u"GET"_s, u"/files/slow.sketch"_s, YLStandinReply::raw(200, "late").delayed(5000));
    Outcome outcome;
    YLRequestTask task = m_request.downLoadFileWithUrl(u"/files/slow.sketch"_s, QDir::temp().filePath(u"slow"_s),
                                                       &m_context, {}, successInto(outcome), failureInto(outcome));
    // Waits for the request to reach the server, so that a running transfer is cancelled and not
    // one that has yet to start.
    ASSERT_TRUE(waitFor([&] { return m_standin.received().size() == 1; }));
    EXPECT_TRUE(task.isRunning());

    task.cancel();

    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.failureCalls, 1);
    // Cancelling still calls the failure callback, unlike deleting the context, which silences
    // both. A caller can tell it from a real error by this code.
    EXPECT_EQ(outcome.error.code, YLNetworkError::Cancelled);
}

// --- Addresses ----------------------------------------------------------------------------------

TEST_F(YLRequestTest, CompletesServicePathsWithTheDomain)
{
    // Only the domain is filled in, which is all that completing an address uses; nothing is sent
    // in this test.
    YLRequestConfig config;
    config.domain = u"http://d.example"_s;
    m_request.updateConfig(config, true, false);
    struct Row
    {
        const char* text;
        const char* completed;
    };
    const Row rows[] = {
        {"/img/a.png", "http://d.example/img/a.png"},
        {"img/a.png", "http://d.exampleimg/a.png"},
        {"https://cdn.example/a.png", "https://cdn.example/a.png"},
        {"http://cdn.example/a.png", "http://cdn.example/a.png"},
        {"HTTPS://cdn.example/a.png", "http://d.exampleHTTPS://cdn.example/a.png"},
        {"", "http://d.example"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(m_request.completionURL(QString::fromUtf8(row.text)), QString::fromUtf8(row.completed));
    }
    // Unlike the completion above, this check ignores case. It looks at how the text begins and
    // does not parse an address, so "http" alone passes while "http" further inside a path does
    // not.
    EXPECT_TRUE(YLRequest::isValidURL(u"HTTPS://cdn.example/a.png"_s));
    EXPECT_TRUE(YLRequest::isValidURL(u"http"_s));
    EXPECT_FALSE(YLRequest::isValidURL(u"/http/a.png"_s));
}

} // namespace
