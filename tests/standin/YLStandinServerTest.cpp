#include "YLStandinServer.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What came back for one request. When the connection ends before a status line, status is 0,
// because the absent attribute converts to 0, and error tells what happened. The order of the
// fields matters, as fetch() fills them by position.
struct Answer
{
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// A plain client, so these tests do not depend on the framework's request layer.
Answer fetch(const QString& method, const QString& url, const QByteArray& body = {},
             const QList<QPair<QByteArray, QByteArray>>& headers = {})
{
    // A manager for each call means that no open connection carries over from one fetch to the
    // next.
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // head() tells Qt that no body follows the headers, even when they announce a length. The body
    // argument is not used for it.
    QNetworkReply* reply =
        method == u"HEAD"_s ? network.head(request) : network.sendCustomRequest(request, method.toLatin1(), body);
    // EXPECT rather than ASSERT, which needs a function that returns void. After a timeout the
    // answer holds whatever has arrived by then.
    EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), reply->error()};
    delete reply;
    return answer;
}

// A body that is not a JSON object gives an empty one. Its missing code then reads as 0 through
// toInt(), just like success, so the checks that expect 0 ask for toInt(-1) instead.
QJsonObject envelopeOf(const Answer& answer)
{
    return QJsonDocument::fromJson(answer.body).object();
}

class YLStandinServerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_standin.start()); }
    QString url(const QString& path) const { return m_standin.origin() + path; }

    YLStandinServer m_standin;
};

TEST_F(YLStandinServerTest, ListensOnLoopbackAndLoadsItsSeed)
{
    EXPECT_TRUE(m_standin.origin().startsWith(u"http://127.0.0.1:"_s));
    EXPECT_GT(m_standin.port(), 0);
    EXPECT_TRUE(m_standin.seedError().isEmpty());
    const QJsonObject data = m_standin.data();
    for (const char* key : {"users", "teams", "apps", "libraries"})
        EXPECT_FALSE(data.value(QString::fromLatin1(key)).toArray().isEmpty()) << key;
}

TEST_F(YLStandinServerTest, AnswersTheProbeUnderEveryApiRoot)
{
    for (const QString& root : YLStandinServer::apiRoots()) {
        SCOPED_TRACE(root.toStdString());
        const Answer answer = fetch(u"GET"_s, url(root + u"/utils/foo"_s));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(envelopeOf(answer),
                  QJsonObject({{u"code"_s, 0}, {u"message"_s, u"ok"_s}, {u"payload"_s, QJsonObject()}}));
    }
    // One request for each root: receivedApi() matches the path below the root, so /v1/utils/foo
    // and /api/v1/utils/foo count together. The number has to follow the length of apiRoots().
    EXPECT_EQ(m_standin.receivedApi(u"GET"_s, u"utils/foo"_s).size(), 3);
}

TEST_F(YLStandinServerTest, AnswersUnknownPathsWithNotFound)
{
    const Answer underRoot = fetch(u"GET"_s, url(u"/v1/no/such/endpoint"_s));
    // A miss below a known root has 404 both as HTTP status and in the envelope. A missing token
    // differs: there the HTTP status stays 200 and only the envelope's code is 401.
    EXPECT_EQ(underRoot.status, 404);
    EXPECT_EQ(envelopeOf(underRoot).value(u"code"_s).toInt(), 404);
    EXPECT_EQ(fetch(u"GET"_s, url(u"/elsewhere"_s)).status, 404);
    EXPECT_EQ(fetch(u"GET"_s, url(u"/v2/utils/foo"_s)).status, 404);
}

TEST_F(YLStandinServerTest, RecordsWhatItReceived)
{
    // A POST to utils/foo has no route, as a later test shows with a 404 under /v1, yet the
    // request is recorded all the same.
    fetch(u"POST"_s, url(u"/api/v1/utils/foo?x=1&name=a%2Bb%20c&plus=a+b"_s), R"({"k":"v"})",
          {{"Content-Type", "application/json"}, {"X-Probe", "sentinel"}});

    const QList<YLStandinRequest> received = m_standin.received();
    ASSERT_EQ(received.size(), 1);
    const YLStandinRequest& request = received[0];
    EXPECT_EQ(request.method, u"POST"_s);
    EXPECT_EQ(request.path, u"/api/v1/utils/foo"_s);
    EXPECT_EQ(request.apiRoot, u"/api/v1"_s);
    EXPECT_EQ(request.queryValue(u"x"_s), u"1"_s);
    // A bare plus stands for a space, an encoded one for itself. The pluses must become spaces
    // before the percent signs are decoded: the other way round, a%2Bb%20c would end as "a b c"
    // instead of "a+b c".
    EXPECT_EQ(request.queryValue(u"name"_s), u"a+b c"_s);
    EXPECT_EQ(request.queryValue(u"plus"_s), u"a b"_s);
    // Sent as X-Probe and looked up in lower case, since the names of HTTP headers are not
    // case-sensitive.
    EXPECT_EQ(request.header("x-probe"), "sentinel");
    EXPECT_EQ(request.json().toObject().value(u"k"_s).toString(), u"v"_s);
}

TEST_F(YLStandinServerTest, UsesScriptsInOrderThenAnswersAsUsual)
{
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::envelope(902, u"first"_s));
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::raw(500, "second"), 2);
    // This counts the uses that are left, not the scripts: one for the first and two for the
    // second. Two requests bring it down to 1, the third uses that up, and the fourth gets the
    // usual answer.
    EXPECT_EQ(m_standin.pendingScripts(), 3);

    EXPECT_EQ(envelopeOf(fetch(u"GET"_s, url(u"/v1/utils/foo"_s))).value(u"code"_s).toInt(), 902);
    // scriptApi() takes the path below the root, so a request under /apiforapp/v1 draws on the
    // same queue as one under /v1.
    EXPECT_EQ(fetch(u"GET"_s, url(u"/apiforapp/v1/utils/foo"_s)).status, 500);
    EXPECT_EQ(m_standin.pendingScripts(), 1);
    EXPECT_EQ(fetch(u"GET"_s, url(u"/v1/utils/foo"_s)).status, 500);
    EXPECT_EQ(envelopeOf(fetch(u"GET"_s, url(u"/v1/utils/foo"_s))).value(u"code"_s).toInt(-1), 0);
    EXPECT_EQ(m_standin.pendingScripts(), 0);
}

TEST_F(YLStandinServerTest, AScriptForOnePathLeavesOthersAlone)
{
    // script() takes the full path, root included, so the same endpoint under /api/v1 is not
    // affected. With -1 the script is not used up by a request; it is clearScripts() below that
    // removes it.
    m_standin.script(u"GET"_s, u"/v1/utils/foo"_s, YLStandinReply::raw(503, "busy"), -1);

    EXPECT_EQ(fetch(u"GET"_s, url(u"/v1/utils/foo"_s)).status, 503);
    EXPECT_EQ(fetch(u"GET"_s, url(u"/v1/utils/foo"_s)).status, 503);
    EXPECT_EQ(fetch(u"GET"_s, url(u"/api/v1/utils/foo"_s)).status, 200);
    // The method has to match as well: this gets the 404 of an unrouted request, not the scripted
    // 503.
    EXPECT_EQ(fetch(u"POST"_s, url(u"/v1/utils/foo"_s)).status, 404);
    m_standin.clearScripts();
    EXPECT_EQ(fetch(u"GET"_s, url(u"/v1/utils/foo"_s)).status, 200);
}

TEST_F(YLStandinServerTest, ADroppedConnectionReachesTheClientAsAnError)
{
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::dropped());

    const Answer answer = fetch(u"GET"_s, url(u"/v1/utils/foo"_s));

    EXPECT_EQ(answer.error, QNetworkReply::RemoteHostClosedError);
    // The request is recorded although no reply follows. A second attempt by the client would show
    // here as 2.
    EXPECT_EQ(m_standin.received().size(), 1);
}

TEST_F(YLStandinServerTest, StopEndsASlowReplyAtOnce)
{
    m_standin.scriptApi(u"GET"_s, u"utils/foo"_s, YLStandinReply::ok().delayed(60000));
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url(u"/v1/utils/foo"_s))));
    // The server must already have the request and be sitting out the delay; a stop before that
    // would not show that a waiting reply is cut short.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_standin.received().size() == 1; }, 10000));

    m_standin.stop();

    // The reply (sent when the wait ended) or a closed connection arrives well before the minute.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    EXPECT_FALSE(m_standin.isRunning());
    delete reply;
}

TEST_F(YLStandinServerTest, RoutesPassTheirPathParametersAndMayChangeTheState)
{
    // Added to a server that is already running, and without a root; the request below reaches it
    // under /apiforapp/v1.
    m_standin.addApiRoute(
        u"PATCH"_s, u"team/:teamID/name"_s, [](const YLStandinRequest& request, YLStandinState& state) {
            state.data.insert(u"renamed"_s, request.pathParams.value(u"teamID"_s));
            return YLStandinReply::ok(QJsonObject{{u"teamID"_s, request.pathParams.value(u"teamID"_s)}});
        });

    // The path is split at its slashes before the parts are decoded, so t%2F1 stays one segment
    // and arrives as t/1. Decoded first, it would be team/t/1/name, one segment too many for the
    // pattern.
    const Answer answer = fetch(u"PATCH"_s, url(u"/apiforapp/v1/team/t%2F1/name"_s));

    EXPECT_EQ(envelopeOf(answer).value(u"payload"_s).toObject().value(u"teamID"_s).toString(), u"t/1"_s);
    EXPECT_EQ(m_standin.data().value(u"renamed"_s).toString(), u"t/1"_s);
    // The recorded request carries the matched parameters too. value(0) gives a default request
    // when the list is empty, so the check fails without reading past the end.
    EXPECT_EQ(m_standin.received().value(0).pathParams.value(u"teamID"_s), u"t/1"_s);
}

TEST_F(YLStandinServerTest, AnswersServiceCallsOnlyForAKnownToken)
{
    const Answer anonymous = fetch(u"GET"_s, url(u"/v1/team?isNeedGuestTeams=true"_s));
    EXPECT_EQ(anonymous.status, 200);
    EXPECT_EQ(envelopeOf(anonymous).value(u"code"_s).toInt(), 401);
    // A header that is present but holds no known token is treated like a missing one.
    const Answer stranger = fetch(u"GET"_s, url(u"/v1/user/info"_s), {}, {{"Authorization", "Bearer (null)"}});
    EXPECT_EQ(envelopeOf(stranger).value(u"code"_s).toInt(), 401);

    const Answer teams = fetch(u"GET"_s, url(u"/v1/team?isNeedGuestTeams=true"_s), {},
                               {{"Authorization", "Bearer standin-token-jonas"}});
    const QJsonArray list = envelopeOf(teams).value(u"payload"_s).toArray();
    ASSERT_EQ(list.size(), 2);
    // The roles are checked by position, so the order of the teams is part of what is expected
    // here.
    EXPECT_EQ(list[0].toObject().value(u"roleInTeam"_s).toString(), u"member"_s);
    EXPECT_EQ(list[1].toObject().value(u"roleInTeam"_s).toString(), u"owner"_s);
    EXPECT_FALSE(list[0].toObject().contains(u"members"_s));
}

TEST_F(YLStandinServerTest, IssuesFreshStorageCredentialsEachTime)
{
    const QList<QPair<QByteArray, QByteArray>> signedIn{{"Authorization", "Bearer standin-token-mei"}};
    const QJsonObject first =
        envelopeOf(fetch(u"GET"_s, url(u"/v1/user/zrsToken"_s), {}, signedIn)).value(u"payload"_s).toObject();
    const QJsonObject second =
        envelopeOf(fetch(u"GET"_s, url(u"/v1/user/zrsToken"_s), {}, signedIn)).value(u"payload"_s).toObject();

    for (const char* key : {"accessKeyId", "accessKeySecret", "stsToken", "bucket", "endpoint", "cdn"})
        EXPECT_FALSE(first.value(QString::fromLatin1(key)).toString().isEmpty()) << key;
    EXPECT_NE(first.value(u"accessKeyId"_s), second.value(u"accessKeyId"_s));
    EXPECT_NE(first.value(u"accessKeySecret"_s), second.value(u"accessKeySecret"_s));
    // Both sets stay on record: issuing the second does not replace the first.
    EXPECT_EQ(m_standin.state().credentials.size(), 2);
}

TEST_F(YLStandinServerTest, TheObjectStorageRefusesUnsignedRequests)
{
    // The Host header names the bucket and the storage endpoint, while the connection itself goes
    // to the loopback address, so the storage name never has to be resolved.
    const QByteArray host =
        YLStandinServer::storageBucket().toUtf8() + '.' + YLStandinServer::storageEndpoint().toUtf8();
    const Answer unsigned_ = fetch(u"PUT"_s, url(u"/qiro/a.png"_s), "bytes", {{"Host", host}});
    EXPECT_EQ(unsigned_.status, 403);
    EXPECT_TRUE(unsigned_.body.contains("<Code>AccessDenied</Code>"));
    // The answer to a HEAD has no body, so here the status alone can show the refusal.
    const Answer unknownKey =
        fetch(u"HEAD"_s, url(u"/qiro/a.png"_s), {}, {{"Host", host}, {"Authorization", "ZRS nobody:c2ln"}});
    EXPECT_EQ(unknownKey.status, 403);
    // The refused PUT must leave nothing behind. This holds for a bucket that is empty as well as
    // for one that does not exist.
    EXPECT_TRUE(m_standin.state().buckets.value(YLStandinServer::storageBucket()).isEmpty());
}

TEST(YLStandinServerSeedTest, AMissingOrBrokenSeedIsReportedAndServesEmpty)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(u"broken.json"_s);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    // Closing writes out what QFile still buffers; a server that read the file earlier could find
    // it empty.
    file.close();

    for (const QString& seed : {folder.filePath(u"missing.json"_s), broken}) {
        SCOPED_TRACE(seed.toStdString());
        YLStandinServer standin(seed);
        // The seed is read on construction, so its error is known before start(), which succeeds
        // regardless.
        EXPECT_FALSE(standin.seedError().isEmpty());
        EXPECT_TRUE(standin.data().isEmpty());
        ASSERT_TRUE(standin.start());
        EXPECT_EQ(fetch(u"GET"_s, standin.origin() + u"/v1/utils/foo"_s).status, 200);
    }
}

TEST(YLStandinServerPortTest, RefusesAPortThatIsTaken)
{
    YLStandinServer first;
    ASSERT_TRUE(first.start());
    YLStandinServer second;
    // Taking the port from a server that still runs makes sure it is occupied, which a fixed
    // number would not.
    EXPECT_FALSE(second.start(first.port()));
    EXPECT_FALSE(second.isRunning());
}

TEST(YLStandinProgramTest, PrintsItsPortAndServesUntilTerminated)
{
    QProcess program;
    // The program is built next to the test executables.
    program.start(QCoreApplication::applicationDirPath() + u"/yalvo-standin"_s, {u"--port"_s, u"0"_s});
    ASSERT_TRUE(program.waitForStarted(10000));
    // A started process need not be listening yet. Port 0 leaves the choice of port to the system,
    // so the first line of output is the only way to learn it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.canReadLine(); }, 20000));
    bool valid = false;
    const int port = QString::fromLatin1(program.readLine()).trimmed().toInt(&valid);
    ASSERT_TRUE(valid);

    const Answer answer = fetch(u"GET"_s, u"http://127.0.0.1:%1/apiforapp/v1/utils/foo"_s.arg(port));

    EXPECT_EQ(envelopeOf(answer).value(u"code"_s).toInt(-1), 0);
    // A process that the signal itself ended would count as a crash. NormalExit with code 0
    // therefore shows that the program handles the request and finishes on its own.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// With a store, what one run of the program stored is there for the next run, as for a service
// restarted on its disk.
TEST(YLStandinProgramTest, KeepsWhatItStoresInItsStoreAcrossARestart)
{
    QTemporaryDir store;
    // Starts the program on the shared store, hands its port to work and returns once the program
    // has ended. A failed ASSERT leaves just this lambda, not the test; the QProcess destructor
    // then kills a program that still runs.
    const auto run = [&](const std::function<void(int port)>& work) {
        QProcess program;
        program.start(QCoreApplication::applicationDirPath() + u"/yalvo-standin"_s,
                      {u"--port"_s, u"0"_s, u"--store"_s, store.path()});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.canReadLine(); }, 20000));
        work(QString::fromLatin1(program.readLine()).trimmed().toInt());
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    };
    // Called only between runs, when no program is writing to the store. A missing or unreadable
    // file fails the check and counts as an empty list.
    const auto sourceFiles = [&] {
        QFile file(store.filePath(u"published.json"_s));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object().value(u"sourceFiles"_s).toArray();
    };

    run([](int port) {
        const Answer answer =
            fetch(u"PUT"_s, u"http://127.0.0.1:%1/v1/doc/new/app-shop-1/group/g1"_s.arg(port),
                  R"({"fileArr":[{"URL":"/f.sketch","name":"f.sketch","fileType":"sketch"}]})",
                  {{"Authorization", "Bearer standin-token-mei"}, {"Content-Type", "application/json"}});
        EXPECT_EQ(envelopeOf(answer).value(u"code"_s).toInt(-1), 0);
    });
    ASSERT_EQ(sourceFiles().size(), 1);
    EXPECT_TRUE(QFileInfo(store.filePath(u"state.json"_s)).isFile());

    // The next run starts from the stored state, not from the seed alone.
    run([](int) {});
    // Still one after a run without requests: the entry is neither lost nor added again.
    EXPECT_EQ(sourceFiles().size(), 1);
}

} // namespace

TEST_F(YLStandinServerTest, AttachesSourceFilesToAGroupAndToAnAppsTopLevel)
{
    const QList<QPair<QByteArray, QByteArray>> signedIn{{"Authorization", "Bearer standin-token-mei"},
                                                        {"Content-Type", "application/json"}};
    const QByteArray body = R"({"fileArr":[{"URL":"/f.sketch","name":"f.sketch","fileType":"sketch"}]})";
    // The top level has no group id: the address ends in "group/".
    for (const QString& path : {u"/v1/doc/new/app-shop-1/group/g1"_s, u"/v1/doc/new/app-shop-1/group/"_s}) {
        SCOPED_TRACE(path.toStdString());
        const Answer answer = fetch(u"PUT"_s, url(path), body, signedIn);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(envelopeOf(answer).value(u"code"_s).toInt(-1), 0);
    }
    const QJsonArray files = m_standin.data().value(u"designSourceFiles"_s).toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toObject().value(u"groupID"_s).toString(), u"g1"_s);
    // The empty last segment of the second address gives an empty groupID. A missing field would
    // read the same here.
    EXPECT_EQ(files[1].toObject().value(u"groupID"_s).toString(), QString());
}

TEST_F(YLStandinServerTest, AGroupMadeForADocumentPageKeepsThePagesIdSoTheNextUploadFindsIt)
{
    const QList<QPair<QByteArray, QByteArray>> signedIn{{"Authorization", "Bearer standin-token-mei"},
                                                        {"Content-Type", "application/json"}};
    const auto create = [&](const QByteArray& body) {
        const Answer answer = fetch(u"PUT"_s, url(u"/v1/group"_s), body, signedIn);
        // Every row expects success, including the one whose page id is taken: it gets another id,
        // not an error.
        EXPECT_EQ(envelopeOf(answer).value(u"code"_s).toInt(-1), 0);
        return envelopeOf(answer).value(u"payload"_s).toObject().value(u"_id"_s).toString();
    };
    struct Row
    {
        const char* name;
        QByteArray body;
        QString expected; // empty: a fresh id, unlike every other
    };
    // The rows run in this order against one server and build on each other: the second finds
    // PAGE-1 taken by the first, and the last names PAGE-1 as its parent.
    const QList<Row> rows{
        {"ADocumentPage",
         R"({"appID":"app-shop-1","moduleID":"design","name":"Page 1","parentID":"","dirID":"PAGE-1"})", u"PAGE-1"_s},
        // Taken: the group that has it stays the only one.
        {"APageIdAlreadyTaken",
         R"({"appID":"app-shop-1","moduleID":"design","name":"Page 1","parentID":"","dirID":"PAGE-1"})",
         {}},
        {"NoDirId", R"({"appID":"app-shop-1","moduleID":"design","name":"Loose","parentID":""})", {}},
        {"AnEmptyDirId", R"({"appID":"app-shop-1","moduleID":"design","name":"Empty","parentID":"","dirID":""})", {}},
        {"UnderTheFirstGroup",
         R"({"appID":"app-shop-1","moduleID":"design","name":"Inner","parentID":"PAGE-1","dirID":"PAGE-2"})",
         u"PAGE-2"_s},
    };
    QStringList ids;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString id = create(row.body);
        EXPECT_FALSE(id.isEmpty());
        if (!row.expected.isEmpty())
            EXPECT_EQ(id, row.expected);
        // For the second row this is the real check: its id must differ from the PAGE-1 that the
        // first row received.
        EXPECT_FALSE(ids.contains(id));
        ids.append(id);
    }
}
