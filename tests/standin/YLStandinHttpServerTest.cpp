// The stand-in under abuse: oversized heads and bodies, slow clients, a stop while they hang, and
// what it keeps of large requests.
#include "YLStandinServer.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWaitMs = 15000;

// A client on a raw connection, to send what a well-behaved HTTP client would not.
class RawClient
{
public:
    // `from` is the loopback address the client connects from, to stand for another client.
    explicit RawClient(quint16 port, const QString& from = {})
    {
        if (!from.isEmpty())
            EXPECT_TRUE(m_socket.bind(QHostAddress(from)));
        m_socket.connectToHost(u"127.0.0.1"_s, port);
        EXPECT_TRUE(m_socket.waitForConnected(kWaitMs));
    }

    void send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        while (m_socket.bytesToWrite() > 0 && m_socket.state() == QAbstractSocket::ConnectedState)
            m_socket.waitForBytesWritten(kWaitMs);
    }

    // The status line's code once the answer's first line has arrived, 0 when the connection closed
    // without one.
    int status()
    {
        while (!m_received.contains('\n') && waitForBytes()) {
        }
        const QList<QByteArray> words = m_received.left(m_received.indexOf('\n')).split(' ');
        return words.size() >= 2 && words[0].startsWith("HTTP/") ? words[1].toInt() : 0;
    }

    QByteArray received() const { return m_received; }
    bool answered()
    {
        m_received += m_socket.readAll();
        return !m_received.isEmpty();
    }
    QTcpSocket& socket() { return m_socket; }

private:
    bool waitForBytes()
    {
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(kWaitMs))
            return false;
        m_received += m_socket.readAll();
        return true;
    }

    QTcpSocket m_socket;
    QByteArray m_received;
};

QByteArray head(const QByteArray& extraHeaders = {})
{
    return "POST /v1/utils/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

class YLStandinHttpServerTest : public testing::Test
{
protected:
    void start(const YLStandinHttpLimits& limits = {})
    {
        m_standin.setLimits(limits);
        ASSERT_TRUE(m_standin.start());
    }

    YLStandinServer m_standin;
};

TEST_F(YLStandinHttpServerTest, OversizedRequestsGetTheStatusARealServiceGives)
{
    YLStandinHttpLimits limits;
    limits.maxBodyBytes = 1 << 20;
    start(limits);
    struct Row
    {
        const char* name;
        QByteArray request;
        int status;
    };
    QByteArray chunked = head("Transfer-Encoding: chunked\r\n");
    for (int i = 0; i < 40; ++i)
        chunked += QByteArray::number(0x10000, 16) + "\r\n" + QByteArray(0x10000, 'x') + "\r\n";
    chunked += "0\r\n\r\n";
    const Row rows[] = {
        {"a head over its cap", head("X-Padding: " + QByteArray(70 << 10, 'p') + "\r\n"), 431},
        {"a head that never ends", "GET / HTTP/1.1\r\nX-Padding: " + QByteArray(200 << 10, 'p'), 431},
        {"a declared body over its cap, before it is sent", head("Content-Length: 2097152\r\n"), 413},
        {"a declared body of a terabyte", head("Content-Length: 1099511627776\r\n"), 413},
        {"a chunked body over its cap", chunked, 413},
        {"a compressed body", head("Content-Length: 4\r\nContent-Encoding: gzip\r\n") + "abcd", 415},
        {"a body at its cap", head("Content-Length: 1048576\r\n") + QByteArray(1 << 20, 'b'), 404},
    };
    for (const Row& row : rows) {
        RawClient client(m_standin.port());
        client.send(row.request);
        EXPECT_EQ(client.status(), row.status) << row.name << ": " << client.received().left(200).toStdString();
    }
    // Refused requests reach no route, and the stand-in still answers.
    ASSERT_EQ(m_standin.received().size(), 1);
    EXPECT_EQ(m_standin.received().first().bodySize, 1 << 20);
}

TEST_F(YLStandinHttpServerTest, AHeadThatArrivesTooSlowlyIsAnsweredWithATimeout)
{
    YLStandinHttpLimits limits;
    limits.headDeadlineMs = 300;
    start(limits);
    RawClient client(m_standin.port());
    client.send("GET /v1/utils/foo HTTP/1.1\r\n");
    // One more header line now and then keeps each read short, never the whole head.
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] { client.socket().write("X-Slow: 1\r\n"); });
    trickle.start(50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.answered(); }, kWaitMs));
    EXPECT_EQ(client.status(), 408) << client.received().toStdString();
    EXPECT_TRUE(m_standin.received().isEmpty());
}

// Connections that send one header line now and then, as a slow attacker does.
class SlowClients
{
public:
    SlowClients(quint16 port, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto client = std::make_unique<RawClient>(port);
            client->send("GET /v1/utils/foo HTTP/1.1\r\n");
            m_clients.push_back(std::move(client));
        }
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (auto& client : m_clients)
                client->socket().write("X-Slow: 1\r\n");
        });
        m_timer.start(200);
    }
    bool anyAnswered()
    {
        bool answered = false;
        for (auto& client : m_clients)
            answered = client->answered() || answered;
        return answered;
    }

private:
    std::vector<std::unique_ptr<RawClient>> m_clients;
    QTimer m_timer;
};

TEST_F(YLStandinHttpServerTest, SlowClientsDoNotStarveOthers)
{
    YLStandinHttpLimits limits;
    limits.headDeadlineMs = 120000;
    start(limits);
    // More than the workers of a fixed pool of one per core.
    SlowClients slow(m_standin.port(), std::max(16, 2 * QThread::idealThreadCount()));

    QNetworkAccessManager network;
    for (int i = 0; i < 5; ++i) {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(m_standin.origin() + u"/v1/utils/foo"_s)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        delete reply;
    }
    // The slow ones are still waiting for their heads.
    EXPECT_FALSE(slow.anyAnswered());
}

TEST_F(YLStandinHttpServerTest, StopEndsConnectionsThatHangInTheirBody)
{
    YLStandinHttpLimits limits;
    limits.readTimeoutMs = 120000;
    start(limits);
    std::vector<std::unique_ptr<RawClient>> hanging;
    for (int i = 0; i < 4; ++i) {
        hanging.push_back(std::make_unique<RawClient>(m_standin.port()));
        hanging.back()->send(head("Content-Length: 1000\r\n") + "only part of it");
    }
    QTcpSocket& last = hanging.back()->socket();

    QElapsedTimer timer;
    timer.start();
    m_standin.stop();
    // Well before any of the connections' own timeouts.
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_TRUE(last.state() == QAbstractSocket::UnconnectedState || last.waitForDisconnected(kWaitMs));
}

TEST_F(YLStandinHttpServerTest, LargeBodiesAreKeptAsTheirDigest)
{
    start();
    const QByteArray large(3 << 20, 'L');
    const QByteArray small(1000, 's');
    QNetworkAccessManager network;
    for (const QByteArray& body : {large, small}) {
        QNetworkRequest request(QUrl(m_standin.origin() + u"/v1/utils/echo"_s));
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/octet-stream"_s);
        QNetworkReply* reply = network.post(request, body);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs));
        delete reply;
    }
    const QList<YLStandinRequest> received = m_standin.received();
    ASSERT_EQ(received.size(), 2);
    EXPECT_TRUE(received[0].body.isEmpty());
    EXPECT_EQ(received[0].bodySize, large.size());
    EXPECT_EQ(received[0].bodySha256, QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(received[1].body, small);
    EXPECT_EQ(received[1].bodySize, small.size());
    EXPECT_TRUE(received[1].bodySha256.isEmpty());
}

TEST_F(YLStandinHttpServerTest, KeptBodiesStayWithinTheirTotal)
{
    start();
    // Each body is kept on its own; together they pass the total, so the oldest give way.
    const QByteArray body((1 << 20) - 16, 'k');
    QNetworkAccessManager network;
    for (int i = 0; i < 72; ++i) {
        QNetworkRequest request(QUrl(m_standin.origin() + u"/v1/utils/echo"_s));
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/octet-stream"_s);
        QNetworkReply* reply = network.post(request, body);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs));
        delete reply;
    }
    const QList<YLStandinRequest> received = m_standin.received();
    ASSERT_EQ(received.size(), 72);
    qint64 kept = 0;
    for (const YLStandinRequest& request : received) {
        kept += request.body.size();
        EXPECT_EQ(request.bodySize, body.size());
    }
    EXPECT_LE(kept, qint64(64) << 20);
    EXPECT_EQ(received.last().body, body);
    EXPECT_TRUE(received.first().body.isEmpty());
    EXPECT_FALSE(received.first().bodySha256.isEmpty());
}

TEST_F(YLStandinHttpServerTest, BodiesInFlightShareOneBudget)
{
    YLStandinHttpLimits limits;
    limits.maxBodyBytes = 4 << 20;
    limits.maxBodiesInFlightBytes = 2 << 20;
    limits.readTimeoutMs = 120000;
    start(limits);
    // A body under way holds its share of the budget until its request ends.
    auto holding = std::make_unique<RawClient>(m_standin.port());
    holding->send(head("Content-Length: 1572864\r\n") + "the start of it");
    // Its head is read by a worker of its own; until then another body may still pass.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            RawClient client(m_standin.port());
            client.send(head("Content-Length: 1048576\r\n") + QByteArray(1 << 20, 'b'));
            const int status = client.status();
            if (status == 503)
                EXPECT_TRUE(client.received().contains("\r\nRetry-After: "));
            return status == 503;
        },
        kWaitMs));

    QByteArray chunked = head("Transfer-Encoding: chunked\r\n");
    for (int i = 0; i < 16; ++i)
        chunked += QByteArray::number(0x10000, 16) + "\r\n" + QByteArray(0x10000, 'x') + "\r\n";
    chunked += "0\r\n\r\n";
    const struct
    {
        const char* name;
        QByteArray request;
        int status;
    } rows[] = {
        {"a chunked body over what is left", chunked, 503},
        {"a small body within what is left", head("Content-Length: 1000\r\n") + QByteArray(1000, 's'), 404},
        {"a request without a body", "GET /v1/utils/foo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 200},
    };
    for (const auto& row : rows) {
        RawClient client(m_standin.port());
        client.send(row.request);
        EXPECT_EQ(client.status(), row.status) << row.name << ": " << client.received().left(200).toStdString();
        if (row.status == 503)
            EXPECT_TRUE(client.received().contains("\r\nRetry-After: ")) << row.name;
    }

    // Once the held body's request ends, its share is free again.
    holding.reset();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            RawClient client(m_standin.port());
            client.send(head("Content-Length: 1048576\r\n") + QByteArray(1 << 20, 'b'));
            return client.status() == 404;
        },
        kWaitMs));
}

TEST_F(YLStandinHttpServerTest, OneClientCannotHoldMoreThanItsConnections)
{
    YLStandinHttpLimits limits;
    limits.maxConnectionsPerClient = 4;
    limits.headDeadlineMs = 120000;
    start(limits);
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < limits.maxConnectionsPerClient; ++i) {
        slow.push_back(std::make_unique<RawClient>(m_standin.port(), u"127.0.0.2"_s));
        slow.back()->send("GET /v1/utils/foo HTTP/1.1\r\n");
    }
    const QByteArray normal = "GET /v1/utils/foo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // The server counts a connection once a worker has taken it; until then a fifth may still pass.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            RawClient extra(m_standin.port(), u"127.0.0.2"_s);
            extra.send(normal);
            const int status = extra.status();
            if (status == 429)
                EXPECT_TRUE(extra.received().contains("\r\nRetry-After: "));
            return status == 429;
        },
        kWaitMs));

    // Another client is served meanwhile, and the held ones still wait for their heads.
    RawClient other(m_standin.port(), u"127.0.0.1"_s);
    other.send(normal);
    EXPECT_EQ(other.status(), 200);
    for (auto& client : slow)
        EXPECT_FALSE(client->answered());

    // A connection that ends gives its place back.
    slow.pop_back();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            RawClient again(m_standin.port(), u"127.0.0.2"_s);
            again.send(normal);
            return again.status() == 200;
        },
        kWaitMs));
}

TEST(YLStandinProgramAbuseTest, TerminatingStopsItPromptlyWhileSlowClientsHang)
{
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + u"/yalvo-standin"_s, {u"--port"_s, u"0"_s});
    ASSERT_TRUE(program.waitForStarted(kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.canReadLine(); }, 20000));
    const quint16 port = quint16(QString::fromLatin1(program.readLine()).trimmed().toUInt());
    ASSERT_GT(port, 0);
    SlowClients slow(port, 12);
    RawClient hangingBody(port);
    hangingBody.send(head("Content-Length: 1000\r\n") + "part");

    program.terminate();
    // The slow clients keep sending while it stops: it must not wait for them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
