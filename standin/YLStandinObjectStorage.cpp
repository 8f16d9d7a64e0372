/*
 * Plays an object storage service over the buckets held in the state. The bucket comes from the
 * Host header and the key from the path, so isStorageRequest must hold before answer is called.
 * answer then checks signature, date and body digest in that order, and only afterwards looks up
 * the bucket and lists, copies, stores or reads. The signature check recomputes an HMAC-SHA1 over
 * canonicalText with the secret of an issued credential, so that text must equal, byte for byte,
 * what the client signed.
 */
#include "YLStandinObjectStorage.h"

#include "YLStandinServer.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamWriter>

#include <algorithm>

namespace YLStandinObjectStorage {

namespace {

// That is 900 seconds in either direction; a difference of exactly 900 still passes.
constexpr qint64 kAllowedSkewSeconds = 15 * 60;

// Sub-resources that enter the signed resource; the listing's "prefix" and "max-keys" do not.
const QStringList SignedSubresources{QStringLiteral("acl"),       QStringLiteral("uploads"),
                                     QStringLiteral("uploadId"),  QStringLiteral("partNumber"),
                                     QStringLiteral("versionId"), QStringLiteral("x-zrs-security-token")};

// Lower-cases the host and cuts off a port, so "Art.store.test:8080" becomes "art.store.test".
// Bucket names derived from it are therefore lower case.
QString hostName(const YLStandinRequest& request)
{
    QString host = QString::fromUtf8(request.header("Host")).toLower();
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0)
        host.truncate(colon);
    return host;
}

QString bucketOf(const YLStandinRequest& request)
{
    const QString host = hostName(request);
    // The extra 1 is the dot between bucket and endpoint. With the endpoint "store.test",
    // "art.store.test" has 14 characters, and 14 - 10 - 1 leaves the 3 of "art". The arithmetic is
    // meaningful only for a host that isStorageRequest accepts.
    return host.left(host.size() - YLStandinServer::storageEndpoint().size() - 1);
}

QString keyOf(const YLStandinRequest& request)
{
    // Drops the leading slash: "/a/b.png" gives "a/b.png", and "/" gives an empty key, which
    // stands for the bucket itself.
    return request.path.mid(1);
}

QString httpDate(const QDateTime& time)
{
    // The C locale keeps day and month names English whatever the machine's language, and the time
    // must be converted to UTC first because "GMT" is appended as fixed text.
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + QStringLiteral(" GMT");
}

// The callback writes the root element between document start and end. It runs before this
// function returns, so callers can capture their locals by reference.
YLStandinReply xmlReply(int status, const std::function<void(QXmlStreamWriter&)>& write)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    write(xml);
    xml.writeEndDocument();
    return YLStandinReply::raw(status, body, "application/xml");
}

// Several refusals share status 403, so it is the Code element that tells a client which check
// failed.
YLStandinReply error(int status, const QString& code, const QString& message)
{
    return xmlReply(status, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("Error"));
        xml.writeTextElement(QStringLiteral("Code"), code);
        xml.writeTextElement(QStringLiteral("Message"), message);
        xml.writeEndElement();
    });
}

// Returns a finished error reply when the request is refused and nothing when it passes;
// refusedDate and refusedDigest follow the same convention.
std::optional<YLStandinReply> refusedSignature(const YLStandinRequest& request, const QString& bucket,
                                               const YLStandinState& state)
{
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("ZRS "))
        return error(403, QStringLiteral("AccessDenied"), QStringLiteral("no ZRS authorization"));
    const QByteArray credential = authorization.mid(4);
    // Base64 contains no colon, so the last one is the separator even if the key ID has colons of
    // its own. "ZRS id7:abc=" splits into "id7" and "abc="; a missing colon (-1) or an empty ID
    // (0) is refused below.
    const qsizetype colon = credential.lastIndexOf(':');
    if (colon <= 0)
        return error(403, QStringLiteral("AccessDenied"), QStringLiteral("malformed authorization"));
    const QString accessKeyId = QString::fromUtf8(credential.left(colon));
    const auto issued = state.credentials.constFind(accessKeyId);
    if (issued == state.credentials.constEnd())
        return error(403, QStringLiteral("InvalidAccessKeyId"), QStringLiteral("unknown access key"));
    // The token is compared with the one issued alongside this key, so a valid key cannot be
    // combined with another credential's token.
    if (QString::fromUtf8(request.header("x-zrs-security-token")) != issued->securityToken)
        return error(403, QStringLiteral("InvalidSecurityToken"), QStringLiteral("wrong security token"));
    const QByteArray expected =
        QMessageAuthenticationCode::hash(canonicalText(request, bucket), issued->accessKeySecret.toUtf8(),
                                         QCryptographicHash::Sha1)
            .toBase64();
    if (credential.mid(colon + 1) != expected)
        return error(403, QStringLiteral("SignatureDoesNotMatch"), QStringLiteral("the signature does not match"));
    return std::nullopt;
}

// The request's time: "x-zrs-date" when given (it is signed as a header of its own), else "Date".
std::optional<YLStandinReply> refusedDate(const YLStandinRequest& request)
{
    QByteArray text = request.header("x-zrs-date").trimmed();
    if (text.isEmpty())
        text = request.header("Date").trimmed();
    if (text.isEmpty())
        return error(403, QStringLiteral("AccessDenied"), QStringLiteral("the request has no date"));
    // Starts out invalid and stays so when the text lacks the " GMT" ending, which lets one check
    // below refuse both an unexpected zone and an unreadable date.
    QDateTime time;
    if (text.endsWith(" GMT"))
        time =
            QLocale::c().toDateTime(QString::fromLatin1(text.chopped(4)), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    if (!time.isValid())
        return error(403, QStringLiteral("AccessDenied"), QStringLiteral("the request's date cannot be read"));
    // The text was parsed without its zone, so the value counts as local time. Setting the zone
    // keeps the clock reading, 12:00 staying 12:00, and declares it UTC; otherwise the machine's
    // offset would distort the comparison below.
    time.setTimeZone(QTimeZone::utc());
    // A signed request can be replayed only within this window.
    if (qAbs(time.secsTo(QDateTime::currentDateTimeUtc())) > kAllowedSkewSeconds)
        return error(403, QStringLiteral("RequestTimeTooSkewed"),
                     QStringLiteral("the difference between the request time and the current time is too large"));
    return std::nullopt;
}

// A body whose "Content-MD5" does not match was changed on its way (the signature covers the digest,
// not the body).
std::optional<YLStandinReply> refusedDigest(const YLStandinRequest& request)
{
    // The digest is optional: a request without the header passes unchecked.
    if (!request.hasHeader("Content-MD5"))
        return std::nullopt;
    const QByteArray claimed = QByteArray::fromBase64(request.header("Content-MD5").trimmed());
    // An MD5 digest is 16 raw bytes. A digest sent as 32 hex characters would decode from Base64
    // to 24 bytes and is reported as invalid here, rather than as a mismatch.
    if (claimed.size() != 16)
        return error(400, QStringLiteral("InvalidDigest"), QStringLiteral("the Content-MD5 is not a valid digest"));
    if (claimed != QCryptographicHash::hash(request.body, QCryptographicHash::Md5))
        return error(400, QStringLiteral("BadDigest"),
                     QStringLiteral("the Content-MD5 does not match the body received"));
    return std::nullopt;
}

YLStandinReply list(const YLStandinRequest& request, const QString& bucket,
                    const QMap<QString, YLStandinStoredObject>& objects)
{
    const QString prefix = request.queryValue(QStringLiteral("prefix"));
    bool maxKeysValid = false;
    int maxKeys = request.queryValue(QStringLiteral("max-keys")).toInt(&maxKeysValid);
    // A missing, unreadable or negative "max-keys" becomes 1000. Zero is accepted and returns no
    // keys, marked as truncated if something matches.
    if (!maxKeysValid || maxKeys < 0)
        maxKeys = 1000;
    QStringList keys;
    bool truncated = false;
    // The map is sorted, so keys sharing a prefix lie side by side: for "a/" among "a/1", "a/2"
    // and "b", the loop starts at "a/1" and ends at "b" without visiting the rest.
    for (auto it = objects.lowerBound(prefix); it != objects.constEnd() && it.key().startsWith(prefix); ++it) {
        // Tested before appending, so the flag is set only when a further match exists. With a
        // limit of 2, three matches give two keys and true, while exactly two give false.
        if (keys.size() == maxKeys) {
            truncated = true;
            break;
        }
        keys.append(it.key());
    }
    return xmlReply(200, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("ListBucketResult"));
        xml.writeTextElement(QStringLiteral("Name"), bucket);
        xml.writeTextElement(QStringLiteral("Prefix"), prefix);
        xml.writeTextElement(QStringLiteral("MaxKeys"), QString::number(maxKeys));
        xml.writeTextElement(QStringLiteral("IsTruncated"),
                             truncated ? QStringLiteral("true") : QStringLiteral("false"));
        for (const QString& key : keys) {
            const YLStandinStoredObject& object = objects[key];
            xml.writeStartElement(QStringLiteral("Contents"));
            xml.writeTextElement(QStringLiteral("Key"), key);
            xml.writeTextElement(QStringLiteral("LastModified"),
                                 object.lastModified.toUTC().toString(Qt::ISODateWithMs));
            xml.writeTextElement(QStringLiteral("ETag"), QString::fromLatin1(object.etag()));
            xml.writeTextElement(QStringLiteral("Size"), QString::number(object.data.size()));
            xml.writeTextElement(QStringLiteral("StorageClass"), QStringLiteral("Standard"));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

} // namespace

bool isStorageRequest(const YLStandinRequest& request)
{
    const QString host = hostName(request);
    const QString suffix = QLatin1Char('.') + YLStandinServer::storageEndpoint();
    // Requires at least one character before the dot, so the bare endpoint is not a storage
    // request.
    return host.endsWith(suffix) && host.size() > suffix.size();
}

// Builds the text to sign: method, Content-MD5, Content-Type and Date on a line each, then one
// "name:value" line per "x-zrs-" header, then the resource. An absent header still contributes its
// newline, so the later lines keep their position. For "a.png" in bucket "art" the resource is
// "/art/a.png"; without a bucket it is just "/".
QByteArray canonicalText(const YLStandinRequest& request, const QString& bucket)
{
    QList<QPair<QByteArray, QByteArray>> zrsHeaders;
    for (const auto& [name, value] : request.headers) {
        const QByteArray lower = name.toLower();
        if (lower.startsWith("x-zrs-"))
            zrsHeaders.append({lower, value.trimmed()});
    }
    // Headers are ordered by lower-cased name so that the order of arrival does not matter; the
    // stable sort keeps repeated names in the order they came.
    std::stable_sort(zrsHeaders.begin(), zrsHeaders.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    QByteArray text = request.method.toUtf8() + '\n' + request.header("Content-MD5").trimmed() + '\n' +
                      request.header("Content-Type").trimmed() + '\n' + request.header("Date").trimmed() + '\n';
    for (const auto& [name, value] : zrsHeaders)
        text += name + ':' + value + '\n';
    text += '/';
    if (!bucket.isEmpty())
        text += bucket.toUtf8() + '/' + keyOf(request).toUtf8();
    QList<QPair<QString, QString>> subresources;
    for (const auto& item : request.query) {
        if (SignedSubresources.contains(item.first))
            subresources.append(item);
    }
    // Comparing UTF-8 bytes gives an order that does not depend on locale, which both sides can
    // reproduce.
    std::stable_sort(subresources.begin(), subresources.end(),
                     [](const auto& left, const auto& right) { return left.first.toUtf8() < right.first.toUtf8(); });
    for (qsizetype i = 0; i < subresources.size(); ++i) {
        // The first parameter is introduced by "?" and later ones by "&", and an empty value drops
        // the "=". Thus "acl" alone gives "?acl", and uploadId=X with partNumber=2 gives
        // "?partNumber=2&uploadId=X".
        text += (i == 0 ? '?' : '&') + subresources[i].first.toUtf8();
        if (!subresources[i].second.isEmpty())
            text += '=' + subresources[i].second.toUtf8();
    }
    return text;
}

YLStandinReply answer(const YLStandinRequest& request, YLStandinState& state)
{
    const QString bucket = bucketOf(request);
    // These checks run before the bucket lookup, so a caller without a valid signature gets 403
    // and does not learn whether the bucket exists.
    if (const auto refused = refusedSignature(request, bucket, state))
        return *refused;
    if (const auto refused = refusedDate(request))
        return *refused;
    if (const auto refused = refusedDigest(request))
        return *refused;
    auto found = state.buckets.find(bucket);
    if (found == state.buckets.end())
        return error(404, QStringLiteral("NoSuchBucket"), QStringLiteral("no bucket %1").arg(bucket));
    // A reference into the state, so the inserts below change the stored bucket itself.
    QMap<QString, YLStandinStoredObject>& objects = *found;
    const QString key = keyOf(request);

    if (request.method == QLatin1String("GET") && key.isEmpty())
        return list(request, bucket, objects);

    // Must come before the plain PUT, which would otherwise store the copy request's own body
    // under the key.
    if (request.method == QLatin1String("PUT") && request.hasHeader("x-zrs-copy-source")) {
        const QString source = QString::fromUtf8(request.header("x-zrs-copy-source"));
        // The header has the form "/bucket/key", so field 0 is the empty text before the first
        // slash. "/art/icons/a.png" gives the bucket "art" and, from field 2 onwards, the key
        // "icons/a.png" with its inner slash intact.
        const QString sourceBucket = source.section(QLatin1Char('/'), 1, 1);
        const QString sourceKey = source.section(QLatin1Char('/'), 2);
        const auto sourceObjects = state.buckets.constFind(sourceBucket);
        if (sourceObjects == state.buckets.constEnd() || !sourceObjects->contains(sourceKey))
            return error(404, QStringLiteral("NoSuchKey"), QStringLiteral("no object %1").arg(source));
        // A separate value, so inserting it is sound even when source and target are in the same
        // bucket. Data and content type carry over; only the modification time is renewed.
        YLStandinStoredObject copy = sourceObjects->value(sourceKey);
        copy.lastModified = QDateTime::currentDateTimeUtc();
        objects.insert(key, copy);
        return xmlReply(200, [&](QXmlStreamWriter& xml) {
            xml.writeStartElement(QStringLiteral("CopyObjectResult"));
            xml.writeTextElement(QStringLiteral("LastModified"), copy.lastModified.toString(Qt::ISODateWithMs));
            xml.writeTextElement(QStringLiteral("ETag"), QString::fromLatin1(copy.etag()));
            xml.writeEndElement();
        });
    }
    if (request.method == QLatin1String("PUT")) {
        if (key.isEmpty())
            return error(400, QStringLiteral("InvalidObjectName"), QStringLiteral("no object key"));
        YLStandinStoredObject object{request.body, QString::fromUtf8(request.header("Content-Type")),
                                     QDateTime::currentDateTimeUtc()};
        // An existing object under the same key is replaced without notice.
        objects.insert(key, object);
        return YLStandinReply::raw(200, {}, {}).withHeader("ETag", object.etag());
    }
    // HEAD and GET share this branch so that their headers agree. A GET with an empty key was
    // already answered as a listing.
    if (request.method == QLatin1String("HEAD") || request.method == QLatin1String("GET")) {
        const auto object = objects.constFind(key);
        if (object == objects.constEnd())
            return error(404, QStringLiteral("NoSuchKey"), QStringLiteral("no object %1").arg(key));
        YLStandinReply reply = YLStandinReply::raw(200, object->data, object->contentType.toUtf8());
        reply.withHeader("ETag", object->etag()).withHeader("Last-Modified", httpDate(object->lastModified).toUtf8());
        return reply;
    }
    // Methods such as DELETE or POST end here, once the checks have passed and the bucket was
    // found.
    return error(405, QStringLiteral("MethodNotAllowed"), QStringLiteral("%1 is not supported").arg(request.method));
}

} // namespace YLStandinObjectStorage
