#include "Application/Common/YLOSSClient/YLOSSClient.h"

#include "Application/Common/YLOSSClient/YLNVZRSSignature.h"
#include "Application/Common/YLReply.h"

#include "support/YLLogCapture.h"
#include "support/YLStandinSession.h"

#include <QCryptographicHash>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the event loop running while it waits, up to 15 seconds. Replies are delivered through
// that loop, so a plain sleep would hold back the very completion being waited for.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 15000);
}

// Keeps the value a completion delivers and counts the calls, so that a second call does not go
// unnoticed. The callback captures this, so the object must stay in place until the request has
// finished.
template <typename Response> struct Outcome
{
    std::optional<YLResult<Response>> result;
    int calls = 0;
    YLOSSClient::Completion<Response> completion()
    {
        return [this](const YLResult<Response>& value) {
            result = value;
            ++calls;
        };
    }
};

class YLOSSClientTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startStandin());
        m_standin.updateState([](YLStandinState& state) {
            state.credentials.insert(u"AK-test"_s, {u"AK-test"_s, u"secret-test"_s, u"sts-test"_s, u"10001"_s});
            state.buckets.insert(u"second"_s, {});
        });
        m_client = std::make_unique<YLOSSClient>(config(u"secret-test"_s), m_network.get());
    }

    YLOSSClientConfig config(const QString& secret) const
    {
        return {u"AK-test"_s,
                secret,
                u"sts-test"_s,
                YLStandinServer::storageBucket(),
                u"https://"_s + YLStandinServer::storageEndpoint(),
                YLStandinServer::cdn()};
    }

    // An empty bucket leaves the choice to the client's configuration, and a null client means the
    // one built by the fixture. The call returns after the completion has run or the wait has
    // timed out.
    YLResult<YLOSSPutObjectResponse> put(const QString& key, const QByteArray& data, const QString& format = u"png"_s,
                                         const QString& bucket = QString(), YLOSSClient* client = nullptr)
    {
        YLOSSPutObjectRequest request;
        request.bucketName = bucket;
        request.objectKey = key;
        request.format = format;
        request.data = data;
        request.progress = [](qint64, qint64) {};
        Outcome<YLOSSPutObjectResponse> outcome;
        (client ? client : m_client.get())->putObject(request, &m_context, outcome.completion());
        EXPECT_TRUE(waitFor([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.calls, 1);
        // After a timeout there is no result to unwrap, so the caller receives a recognizable
        // error value in its place.
        return outcome.result.value_or(YLError{-12345, u"no completion"_s});
    }

    YLResult<YLOSSListObjectsResponse> list(const QString& prefix, qint64 maxKeys)
    {
        YLOSSListObjectsRequest request;
        request.prefix = prefix;
        request.maxKeys = maxKeys;
        Outcome<YLOSSListObjectsResponse> outcome;
        m_client->listObjects(request, &m_context, outcome.completion());
        EXPECT_TRUE(waitFor([&] { return outcome.calls > 0; }));
        return outcome.result.value_or(YLError{-12345, u"no completion"_s});
    }

    YLResult<YLOSSGetObjectMetaResponse> head(const QString& key)
    {
        YLOSSGetObjectMetaRequest request;
        request.objectKey = key;
        Outcome<YLOSSGetObjectMetaResponse> outcome;
        m_client->getObjectMeta(request, &m_context, outcome.completion());
        EXPECT_TRUE(waitFor([&] { return outcome.calls > 0; }));
        return outcome.result.value_or(YLError{-12345, u"no completion"_s});
    }

    YLStandinStoredObject stored(const QString& key, const QString& bucket = YLStandinServer::storageBucket()) const
    {
        // Both lookups fall back to default values, so a missing object looks the same as an empty
        // one. Tests that have to prove absence use contains() on the bucket.
        return m_standin.state().buckets.value(bucket).value(key);
    }

    // Headers of a PUT signed with the test credentials; "x-zrs-date" is now unless given or left out.
    QList<QPair<QByteArray, QByteArray>> signedHeaders(const QString& key, QMap<QString, QString> headers,
                                                       bool dated = true) const
    {
        headers.insert(u"x-zrs-security-token"_s, u"sts-test"_s);
        headers.insert(u"Content-Type"_s, u"image/png"_s);
        // A date passed by the caller is kept, which lets a test sign an old one. With dated set
        // to false the header is neither signed nor sent.
        if (dated && !headers.contains(u"x-zrs-date"_s))
            headers.insert(u"x-zrs-date"_s, YLOSSClient::getNowDateByGMT());
        const YLResult<QString> authorization = YLNVZRSSignature::generatorAuthorization(
            headers, YLStandinServer::storageBucket(), key, u"AK-test"_s, u"secret-test"_s, u"PUT"_s);
        // Host and Authorization are added after signing and are not part of the signed text. The
        // headers that were signed are appended unchanged, since the storage computes the
        // signature from what it receives.
        QList<QPair<QByteArray, QByteArray>> result{
            {"Host", YLStandinServer::storageBucket().toUtf8() + '.' + YLStandinServer::storageEndpoint().toUtf8()},
            {"Authorization", authorization ? authorization->toUtf8() : QByteArray()}};
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            result.append({it.key().toUtf8(), it.value().toUtf8()});
        return result;
    }

    // Sends a PUT with these headers (but its own length) straight to the stand-in; the status.
    int replay(const QString& path, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body)
    {
        QNetworkAccessManager plain;
        QNetworkRequest request(QUrl(m_standin.origin() + path));
        for (const auto& [name, value] : headers) {
            // The recorded length belongs to the earlier body. Qt sets a fitting one for the body
            // sent here.
            if (name.compare("Content-Length", Qt::CaseInsensitive) != 0)
                request.setRawHeader(name, value);
        }
        QNetworkReply* reply = plain.put(request, body);
        EXPECT_TRUE(waitFor([&] { return reply->isFinished(); }));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_lastReplyBody = reply->readAll();
        // Deleted while the manager still exists; the manager owns its replies and would otherwise
        // delete this one at the end of the function.
        delete reply;
        return status;
    }

    QByteArray m_lastReplyBody;
    std::unique_ptr<YLOSSClient> m_client;
    QObject m_context;
};

TEST_F(YLOSSClientTest, StripsTheSchemeFromTheEndpoint)
{
    struct Row
    {
        const char* endpoint;
        const char* stripped;
    };
    const Row rows[] = {{"https://oss.example", "oss.example"},
                        {"http://oss.example", "oss.example"},
                        {"oss.example", "oss.example"},
                        {"https://a.https://b", "a.b"},
                        {"oss.https://x", "oss.https://x"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.endpoint);
        YLOSSClientConfig config;
        config.bucketName = u"bkt"_s;
        config.endpoint = QString::fromLatin1(row.endpoint);
        const YLOSSClient client(config, m_network.get());
        EXPECT_EQ(client.config().endpoint, QString::fromLatin1(row.stripped));
        EXPECT_EQ(client.defaultBaseURL(), u"https://bkt."_s + QString::fromLatin1(row.stripped));
        EXPECT_EQ(client.timeoutIntervalForRequest(), 600);
    }
}

TEST_F(YLOSSClientTest, DatesRequestsInGmtWithEnglishNames)
{
    EXPECT_EQ(YLOSSClient::getNowDateByGMT(QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC)),
              u"Thu, 05 Mar 2026 14:30:00 GMT"_s);
    // Eight hours ahead of UTC, 09:05:07 is 01:05:07 GMT, so the time has to be converted and not
    // just labelled.
    EXPECT_EQ(YLOSSClient::getNowDateByGMT(QDateTime(QDate(2025, 12, 1), QTime(9, 5, 7), QTimeZone(3600 * 8))),
              u"Mon, 01 Dec 2025 01:05:07 GMT"_s);
}

TEST_F(YLOSSClientTest, PutsAnObjectTheStorageAcceptsAndReadsItsMetadata)
{
    // The length is passed explicitly: one byte for the escape and fifteen for the text after it.
    const QByteArray image("\x89PNG image bytes", 16);
    qint64 lastSent = 0;
    YLOSSPutObjectRequest request;
    request.objectKey = u"qiro/sketch/abc/t1.png"_s;
    request.format = u"png"_s;
    request.data = image;
    // Keeps the highest count reported, which must reach the full 16 bytes by the end of the
    // upload.
    request.progress = [&](qint64 sent, qint64) { lastSent = std::max(lastSent, sent); };
    Outcome<YLOSSPutObjectResponse> outcome;

    m_client->putObject(request, &m_context, outcome.completion());

    ASSERT_TRUE(waitFor([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(*outcome.result) << outcome.result->error().message.toStdString();
    EXPECT_EQ((*outcome.result)->statusCode, u"200"_s);
    EXPECT_EQ(lastSent, image.size());
    EXPECT_EQ(stored(u"qiro/sketch/abc/t1.png"_s).data, image);
    EXPECT_EQ(stored(u"qiro/sketch/abc/t1.png"_s).contentType, u"image/png"_s);
    // The first recorded request is the upload. It is copied here, before the metadata request
    // below adds another.
    const YLStandinRequest received = m_standin.received().value(0);
    EXPECT_EQ(received.header("Host"),
              YLStandinServer::storageBucket().toUtf8() + '.' + YLStandinServer::storageEndpoint().toUtf8());
    EXPECT_TRUE(received.header("Authorization").startsWith("ZRS AK-test:"));
    EXPECT_EQ(received.header("x-zrs-security-token"), "sts-test");
    EXPECT_TRUE(received.header("x-zrs-date").endsWith(" GMT"));

    const YLResult<YLOSSGetObjectMetaResponse> meta = head(u"qiro/sketch/abc/t1.png"_s);
    ASSERT_TRUE(meta) << meta.error().message.toStdString();
    EXPECT_EQ(meta->objectMeta.key, u"qiro/sketch/abc/t1.png"_s);
    EXPECT_EQ(meta->objectMeta.size.toLongLong(), image.size());
    EXPECT_EQ(meta->objectMeta.etag.toUtf8(), stored(u"qiro/sketch/abc/t1.png"_s).etag());
    EXPECT_TRUE(meta->objectMeta.lastModified.toDateTime().isValid());
    // The object has just been stored, so its time must lie within a minute of the clock. This
    // also catches a date read in the wrong time zone.
    EXPECT_LE(qAbs(meta->objectMeta.lastModified.toDateTime().secsTo(QDateTime::currentDateTimeUtc())), 60);
}

TEST_F(YLOSSClientTest, PutsToTheRequestedBucketElseTheCredentialsBucket)
{
    ASSERT_TRUE(put(u"k1.json"_s, "{}", u"json"_s, u"second"_s));
    ASSERT_TRUE(put(u"k2.json"_s, "{}", u"json"_s));
    EXPECT_EQ(stored(u"k1.json"_s, u"second"_s).data, "{}");
    EXPECT_EQ(stored(u"k2.json"_s).data, "{}");
    // The first key must not appear in the default bucket as well, which would mean that the
    // requested name was ignored.
    EXPECT_TRUE(stored(u"k1.json"_s).data.isEmpty());
}

TEST_F(YLOSSClientTest, AFormatItDoesNotKnowStillMakesASignedPut)
{
    // The extension jpg has no known type, so the content type is empty both in the signed text
    // and in the header. The signature still matches because the two agree.
    const YLResult<YLOSSPutObjectResponse> result = put(u"raw.bin"_s, "bytes", u"jpg"_s);
    ASSERT_TRUE(result) << result.error().message.toStdString();
    EXPECT_EQ(stored(u"raw.bin"_s).data, "bytes");
    EXPECT_EQ(m_standin.received().last().header("Content-Type"), QByteArray());
}

TEST_F(YLOSSClientTest, AWrongSecretIsRefusedAndStoresNothing)
{
    YLOSSClient wrong(config(u"not-the-secret"_s), m_network.get());
    const YLResult<YLOSSPutObjectResponse> result = put(u"forged.png"_s, "x", u"png"_s, QString(), &wrong);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, YLNetworkError::BadServerResponse);
    EXPECT_FALSE(m_standin.state().buckets.value(YLStandinServer::storageBucket()).contains(u"forged.png"_s));
    // A refusal is an answer from the server, so the client sends the request once and does not
    // try again.
    EXPECT_EQ(m_standin.received().size(), 1);
}

TEST_F(YLOSSClientTest, AReplayWithAnotherBodyPassesOnlyWhileTheSignatureDoesNotCoverTheBody)
{
    // The client sends no Content-MD5, so its signature covers the key and the headers, not the body:
    // a replay with another body to the same key is accepted, as by a real storage; to another key not.
    ASSERT_TRUE(put(u"qiro/a.png"_s, "first"));
    const YLStandinRequest signedPut = m_standin.received().value(0);
    EXPECT_EQ(replay(u"/qiro/a.png"_s, signedPut.headers, "second"), 200);
    // The path is part of the signed text, so the old signature does not fit another key.
    EXPECT_EQ(replay(u"/qiro/other.png"_s, signedPut.headers, "third"), 403);
    EXPECT_EQ(stored(u"qiro/a.png"_s).data, "second");
    EXPECT_FALSE(m_standin.state().buckets.value(YLStandinServer::storageBucket()).contains(u"qiro/other.png"_s));

    // A signed Content-MD5 covers the body: the same replay with another body is refused.
    const QByteArray md5 = QCryptographicHash::hash("fourth", QCryptographicHash::Md5).toBase64();
    const auto withDigest = signedHeaders(u"qiro/b.png"_s, {{u"Content-MD5"_s, QString::fromLatin1(md5)}});
    EXPECT_EQ(replay(u"/qiro/b.png"_s, withDigest, "fourth"), 200);
    // The signature is still valid, because the headers are the same. What fails is the comparison
    // of the signed digest with the MD5 of the new body, hence 400 and not 403.
    EXPECT_EQ(replay(u"/qiro/b.png"_s, withDigest, "fifth"), 400);
    EXPECT_TRUE(m_lastReplyBody.contains("<Code>BadDigest</Code>")) << m_lastReplyBody.toStdString();
    EXPECT_EQ(stored(u"qiro/b.png"_s).data, "fourth");
}

TEST_F(YLOSSClientTest, TheStorageRefusesRequestsWithoutADateOrWithOneTooFarFromItsClock)
{
    struct Row
    {
        const char* name;
        std::optional<qint64> offsetSeconds; // none: no date at all
        int status;
        const char* code;
    };
    // Fourteen minutes pass and sixteen do not, in the past as in the future, which brackets the
    // tolerance from both sides without depending on the exact second.
    const Row rows[] = {
        {"now", 0, 200, nullptr},
        {"14 minutes ago", -14 * 60, 200, nullptr},
        {"16 minutes ago", -16 * 60, 403, "RequestTimeTooSkewed"},
        {"16 minutes ahead", 16 * 60, 403, "RequestTimeTooSkewed"},
        {"a day old", -86400, 403, "RequestTimeTooSkewed"},
        {"no date", std::nullopt, 403, "AccessDenied"},
    };
    for (const Row& row : rows) {
        // Each row has a key of its own, such as dated/16-minutes-ago.png, so the check for a
        // stored object cannot be met by an earlier row. Blanks become hyphens to keep the path
        // plain.
        const QString key = u"dated/%1.png"_s.arg(QString::fromLatin1(row.name).replace(u' ', u'-'));
        QMap<QString, QString> extra;
        if (row.offsetSeconds)
            extra.insert(u"x-zrs-date"_s,
                         YLOSSClient::getNowDateByGMT(QDateTime::currentDateTimeUtc().addSecs(*row.offsetSeconds)));
        EXPECT_EQ(replay(u"/"_s + key, signedHeaders(key, extra, row.offsetSeconds.has_value()), "x"), row.status)
            << row.name;
        if (row.code)
            EXPECT_TRUE(m_lastReplyBody.contains(QByteArray("<Code>") + row.code + "</Code>"))
                << row.name << ": " << m_lastReplyBody.toStdString();
        EXPECT_EQ(m_standin.state().buckets.value(YLStandinServer::storageBucket()).contains(key), row.status == 200)
            << row.name;
    }
}

TEST_F(YLOSSClientTest, ListsZeroOneOrManyObjects)
{
    EXPECT_TRUE(list(u"qiro/"_s, 10)->contentsList.isEmpty());

    ASSERT_TRUE(put(u"qiro/h1/t1.png"_s, "one"));
    // A single object is a case of its own, because the XML reader returns one Contents element as
    // a map and several as a list. The client has to turn both into a list of entries.
    const YLResult<YLOSSListObjectsResponse> one = list(u"qiro/"_s, 10);
    ASSERT_TRUE(one) << one.error().message.toStdString();
    ASSERT_EQ(one->contentsList.size(), 1);
    EXPECT_EQ(one->contentsList[0].key, u"qiro/h1/t1.png"_s);
    // The size arrives as text from the XML, here 3 for the three bytes of the first object.
    EXPECT_EQ(one->contentsList[0].size.toString(), u"3"_s);
    EXPECT_FALSE(one->contentsList[0].etag.isEmpty());
    EXPECT_FALSE(one->contentsList[0].lastModified.toString().isEmpty());

    ASSERT_TRUE(put(u"qiro/h1/t2.png"_s, "two"));
    ASSERT_TRUE(put(u"qiro/h2/t1.png"_s, "three"));
    ASSERT_TRUE(put(u"other/t1.png"_s, "four"));
    const YLResult<YLOSSListObjectsResponse> many = list(u"qiro/"_s, 10);
    ASSERT_TRUE(many);
    QStringList keys;
    for (const YLOSSObjectMeta& meta : many->contentsList)
        keys.append(meta.key);
    // The object under other/ is left out by the prefix, and the rest come in the order of their
    // keys.
    EXPECT_EQ(keys, (QStringList{u"qiro/h1/t1.png"_s, u"qiro/h1/t2.png"_s, u"qiro/h2/t1.png"_s}));
    // Two objects lie under this prefix, so a result of one shows that the limit took effect.
    EXPECT_EQ(list(u"qiro/h1/"_s, 1)->contentsList.size(), 1);
    // The listing's parameters travel in the query, unsigned.
    const YLStandinRequest received = m_standin.received().last();
    EXPECT_EQ(received.queryValue(u"prefix"_s), u"qiro/h1/"_s);
    EXPECT_EQ(received.queryValue(u"max-keys"_s), u"1"_s);
}

TEST_F(YLOSSClientTest, ABrokenListingIsAFailure)
{
    struct Row
    {
        const char* name;
        QByteArray body;
    };
    // These bodies arrive with status 200, so the failure has to come from reading them. The last
    // one declares an external entity that names a local file; the listing must fail and not
    // resolve it.
    const Row rows[] = {
        {"Malformed", "<ListBucketResult><Contents><Key>a</Key></ListBucketResult>"},
        {"NotXml", "{\"code\":0}"},
        {"Empty", ""},
        {"DocumentType",
         "<!DOCTYPE x [<!ENTITY e SYSTEM "
         "\"file:///etc/passwd\">]><ListBucketResult><Contents><Key>&e;</Key></Contents></ListBucketResult>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_standin.script(u"GET"_s, u"/"_s, YLStandinReply::raw(200, row.body, "application/xml"));
        // A new capture for each row, so a line logged by an earlier row cannot satisfy the check.
        YLLogCapture log;
        const YLResult<YLOSSListObjectsResponse> result = list(u"qiro/"_s, 1);
        EXPECT_FALSE(result);
        EXPECT_TRUE(log.text().contains(u"listObjects(yalvo-standin) failed: "_s)) << log.text().toStdString();
    }
}

TEST_F(YLOSSClientTest, AMissingObjectsMetadataIsAFailureLoggedTwice)
{
    YLLogCapture log;
    const YLResult<YLOSSGetObjectMetaResponse> result = head(u"qiro/none.sketch"_s);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, YLNetworkError::BadServerResponse);
    const QString text = log.text();
    // Two lines are expected for one failure: the first with the code of the network error, the
    // second with its message.
    EXPECT_TRUE(text.contains(u"getObjectMeta(qiro/none.sketch) failed: -1011, network"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"getObjectMeta(qiro/none.sketch) failed: Request failed"_s)) << text.toStdString();
}

TEST_F(YLOSSClientTest, CopiesAnObjectUnderANewKey)
{
    ASSERT_TRUE(put(u"qiro/h1/t1.png"_s, "shared bytes"));
    YLOSSCopyObjectRequest request;
    request.srcObjectKey = u"qiro/h1/t1.png"_s;
    request.dstObjectKey = u"qiro/h1/t2.png"_s;
    Outcome<YLOSSCopyObjectResponse> outcome;

    m_client->copyObject(request, &m_context, outcome.completion());

    ASSERT_TRUE(waitFor([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(*outcome.result) << outcome.result->error().message.toStdString();
    const YLOSSObjectMeta& meta = (*outcome.result)->objectMeta;
    EXPECT_EQ(meta.key, u"qiro/h1/t2.png"_s);
    // The copy reply brings an etag and a time but no size, so the size reads as 0 although the
    // object has twelve bytes.
    EXPECT_EQ(meta.size.toLongLong(), 0);
    EXPECT_EQ(meta.etag.toUtf8(), stored(u"qiro/h1/t1.png"_s).etag());
    EXPECT_FALSE(meta.lastModified.toString().isEmpty());
    EXPECT_EQ(stored(u"qiro/h1/t2.png"_s).data, "shared bytes");
    // The request names no source bucket, so the header is filled with the configured one, in the
    // form /bucket/key.
    EXPECT_EQ(m_standin.received().last().header("x-zrs-copy-source"),
              "/" + YLStandinServer::storageBucket().toUtf8() + "/qiro/h1/t1.png");
}

TEST_F(YLOSSClientTest, ACopyWithoutBothKeysFailsAtOnceAndSendsNothing)
{
    YLOSSCopyObjectRequest request;
    request.dstObjectKey = u"qiro/b.png"_s;
    Outcome<YLOSSCopyObjectResponse> outcome;

    m_client->copyObject(request, &m_context, outcome.completion());

    // Checked without running the event loop: with the source key missing, the completion is
    // called before copyObject returns.
    ASSERT_EQ(outcome.calls, 1);
    ASSERT_FALSE(*outcome.result);
    EXPECT_EQ(outcome.result->error().code, 0);
    EXPECT_EQ(outcome.result->error().message, u"copyObject dstObjectKey or srcObjectKey not null!"_s);
    QTest::qWait(50);
    EXPECT_TRUE(m_standin.received().isEmpty());
}

TEST_F(YLOSSClientTest, APutCutOffIsResentWholeAndSucceeds)
{
    m_standin.script(u"PUT"_s, u"/qiro/cut.png"_s, YLStandinReply::dropped(), 2);

    const YLResult<YLOSSPutObjectResponse> result = put(u"qiro/cut.png"_s, "whole image");

    ASSERT_TRUE(result) << result.error().message.toStdString();
    const QList<YLStandinRequest> attempts = m_standin.received(u"PUT"_s, u"/qiro/cut.png"_s);
    // Two dropped attempts and the one that succeeds. The last body is compared in full, because a
    // resend has to start again from the first byte.
    ASSERT_EQ(attempts.size(), 3);
    EXPECT_EQ(attempts[2].body, "whole image");
    EXPECT_EQ(stored(u"qiro/cut.png"_s).data, "whole image");
}

TEST_F(YLOSSClientTest, APutCutOffEveryTimeFailsAfterThreeResends)
{
    // Four drops cover the first attempt and three resends, after which the client gives up.
    m_standin.script(u"PUT"_s, u"/qiro/cut.png"_s, YLStandinReply::dropped(), 4);
    // A sentinel: a fifth attempt would take it.
    m_standin.script(u"PUT"_s, u"/qiro/cut.png"_s, YLStandinReply::raw(200, {}));
    YLLogCapture log;

    const YLResult<YLOSSPutObjectResponse> result = put(u"qiro/cut.png"_s, "whole image");

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, YLNetworkError::ConnectionLost);
    EXPECT_EQ(m_standin.received(u"PUT"_s, u"/qiro/cut.png"_s).size(), 4);
    // The sentinel is still waiting, which proves that no fifth attempt was made.
    EXPECT_EQ(m_standin.pendingScripts(), 1);
    EXPECT_TRUE(log.text().contains(u"putObject(qiro/cut.png) failed: "_s));
}

TEST_F(YLOSSClientTest, OtherFailuresAreNotResent)
{
    m_standin.script(u"PUT"_s, u"/qiro/busy.png"_s, YLStandinReply::raw(503, "busy"));
    m_standin.script(u"PUT"_s, u"/qiro/busy.png"_s, YLStandinReply::raw(200, {}));

    EXPECT_FALSE(put(u"qiro/busy.png"_s, "x"));
    // A 503 is a complete answer and not a lost connection, so the 200 scripted behind it is never
    // fetched.
    EXPECT_EQ(m_standin.pendingScripts(), 1);
}

TEST(YLOSSClientXmlTest, ReadsRepliesIntoDictionariesByTheirRules)
{
    const YLResult<QVariantMap> result = YLOSSClient::dictionaryByResponseData(
        "<?xml version=\"1.0\"?>\n<Root><!-- note -->\n  <Name>b</Name>\n  <Empty/>\n  <Blank> </Blank>\n"
        "  <Contents><Key>a</Key><Size>1</Size></Contents>\n  <Contents><Key>b</Key></Contents>\n"
        "  <Contents><Key>c</Key></Contents>\n  "
        "<Owner><ID>7</ID><Name>x</Name></Owner><Text><![CDATA[<raw>]]></Text></Root>");
    ASSERT_TRUE(result) << result.error().message.toStdString();
    // The root element gives no entry of its own; its children become the top level. Elements that
    // are empty or hold just blanks are left out, so a reader has to expect missing keys.
    EXPECT_EQ(result->value(u"Name"_s).toString(), u"b"_s);
    EXPECT_FALSE(result->contains(u"Empty"_s));
    EXPECT_FALSE(result->contains(u"Blank"_s));
    EXPECT_FALSE(result->contains(u"Root"_s));
    const QVariantList contents = result->value(u"Contents"_s).toList();
    // Three repeated elements end up in one flat list. The third is the telling one, since it has
    // to be appended to a list that already exists.
    ASSERT_EQ(contents.size(), 3);
    EXPECT_EQ(contents[0].toMap(), (QVariantMap{{u"Key"_s, u"a"_s}, {u"Size"_s, u"1"_s}}));
    EXPECT_EQ(contents[2].toMap().value(u"Key"_s).toString(), u"c"_s);
    EXPECT_EQ(result->value(u"Owner"_s).toMap(), (QVariantMap{{u"ID"_s, u"7"_s}, {u"Name"_s, u"x"_s}}));
    EXPECT_EQ(result->value(u"Text"_s).toString(), u"<raw>"_s);

    const YLResult<QVariantMap> single =
        YLOSSClient::dictionaryByResponseData("<R><Contents><Key>a</Key></Contents></R>");
    ASSERT_TRUE(single);
    // An element that occurs once stays a map and does not become a list of one, so code that
    // reads Contents has to accept both forms.
    EXPECT_EQ(single->value(u"Contents"_s).typeId(), QMetaType::QVariantMap);

    // A hundred opened elements that are never closed must end in an error and not in a partly
    // filled map.
    QByteArray deep;
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    EXPECT_FALSE(YLOSSClient::dictionaryByResponseData(deep));
}

TEST(YLOSSClientFormatTest, KnowsFiveContentTypes)
{
    EXPECT_EQ(YLOSSClient::formatFileMIMEType(u"json"_s), u"application/json"_s);
    EXPECT_EQ(YLOSSClient::formatFileMIMEType(u"png"_s), u"image/png"_s);
    EXPECT_EQ(YLOSSClient::formatFileMIMEType(u"sketch"_s), u"application/octet-stream"_s);
    EXPECT_EQ(YLOSSClient::formatFileMIMEType(u"svg"_s), u"image/svg+xml"_s);
    EXPECT_EQ(YLOSSClient::formatFileMIMEType(u"text"_s), u"text/plain"_s);
    // An unknown extension gives an empty string and no general fallback type, and the upload then
    // goes out with an empty content type.
    EXPECT_EQ(YLOSSClient::formatFileMIMEType(u"jpg"_s), QString());
}

} // namespace
