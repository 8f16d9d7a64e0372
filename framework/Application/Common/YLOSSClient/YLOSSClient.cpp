/*
 * Uploads, copies, lists and inspects objects in a storage bucket over signed HTTPS requests. Each
 * public call describes its request as an Operation and passes it to Private::perform, which moves
 * to the network manager's thread, signs, sends and, after certain failures, resends with growing
 * delays. The final reply comes back to a handler that logs a failure or converts headers or XML
 * into the response type. The configuration is shared with pending requests, and an answer is
 * given only while the caller's context object exists.
 */
#include "Application/Common/YLOSSClient/YLOSSClient.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLOSSClient/YLNVZRSSignature.h"
#include "Application/Common/YLRequest.h"

#include <QBuffer>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

// One storage request as it is signed and sent; resent whole with a fresh date and signature.
struct Operation
{
    QByteArray verb;
    QString bucket;
    QString key;                          // empty for a listing
    QList<QPair<QString, QString>> query; // not signed
    QMap<QString, QString> signedHeaders; // besides the date and the token
    QByteArray body;
    bool streamBody = false;
    std::function<void(qint64, qint64)> progress;
    std::function<bool()> stillWanted;
};

using FinalHandler = std::function<void(const YLReply&)>;
using FailureObserver = std::function<void(const YLError&)>;

// Only failures that may pass by themselves qualify; other errors go straight to the final
// handler.
bool isResent(const YLError& error)
{
    // Transport failures carry negative codes; 28 and 12 can only be the system's own.
    return error.code == YLNetworkError::ConnectionLost || error.code == 28 || error.code == 12;
}

QString domainOf(const YLError& error)
{
    return error.code < 0 ? u"network"_s : u"system"_s;
}

// Bounds the parser's stack and with it the recursion of xmlToDictionary, which follows the same
// nesting.
constexpr int MaxXmlDepth = 64;

// An element under construction or complete; the parser fills text and children before it attaches
// the node to its parent.
struct XmlNode
{
    QString name;
    QString text;
    QList<XmlNode> children;
};

// Collects repeated names: the first value is stored alone, the second turns the entry into a list
// of two, later ones are appended. A reader of the dictionary must therefore accept both a single
// value and a list.
void setDictionaryValue(QVariantMap& dictionary, const QString& key, const QVariant& value)
{
    auto existing = dictionary.find(key);
    if (existing == dictionary.end()) {
        dictionary.insert(key, value);
    } else if (existing->typeId() == QMetaType::QVariantList) {
        QVariantList list = existing->toList();
        list.append(value);
        *existing = list;
    } else {
        *existing = QVariantList{*existing, value};
    }
}

// An element with children becomes a nested map and any text of its own is dropped. An element
// with neither text nor children gets no entry, so it looks the same as an absent one.
QVariantMap xmlToDictionary(const QList<XmlNode>& nodes)
{
    QVariantMap dictionary;
    for (const XmlNode& node : nodes) {
        if (!node.children.isEmpty())
            setDictionaryValue(dictionary, node.name, xmlToDictionary(node.children));
        else if (!node.text.isEmpty())
            setDictionaryValue(dictionary, node.name, node.text);
    }
    return dictionary;
}

// The values stay as the text found in the XML, so size is a string here, whereas getObjectMeta
// stores a number.
YLOSSObjectMeta metaFromListing(const QVariantMap& contents)
{
    YLOSSObjectMeta meta;
    meta.key = contents.value(u"Key"_s).toString();
    meta.size = contents.value(u"Size"_s).toString();
    meta.etag = contents.value(u"ETag"_s).toString();
    meta.lastModified = contents.value(u"LastModified"_s).toString();
    return meta;
}

} // namespace

// Held by shared pointer and captured by every pending step, so a request under way survives the
// destruction of its client. The network manager is not owned, only watched.
struct YLOSSClient::Private
{
    YLOSSClientConfig config;
    QPointer<QNetworkAccessManager> network;

    static void perform(const std::shared_ptr<Private>& self, const Operation& operation, QPointer<QObject> context,
                        FinalHandler final, FailureObserver observeFailure, int attempt);
};

// Sends one attempt, counted from 0, and schedules the next one itself. observeFailure, if given,
// hears every failed attempt; final hears just the last reply.
void YLOSSClient::Private::perform(const std::shared_ptr<Private>& self, const Operation& operation,
                                   QPointer<QObject> context, FinalHandler final, FailureObserver observeFailure,
                                   int attempt)
{
    // With the context or the network manager gone, the operation ends silently and no completion
    // runs.
    if (!context || !self->network)
        return;
    // A QNetworkAccessManager may be used only on its own thread. Resends pass through here too,
    // because their timer fires on the context's thread.
    if (QThread::currentThread() != self->network->thread()) {
        QMetaObject::invokeMethod(
            self->network.data(),
            [self, operation, context, final, observeFailure, attempt] {
                perform(self, operation, context, final, observeFailure, attempt);
            },
            Qt::QueuedConnection);
        return;
    }

    // Date and token are added on each attempt, since the date is part of what is signed and a
    // resend needs a current one.
    const QString date = getNowDateByGMT();
    QMap<QString, QString> signing = operation.signedHeaders;
    signing.insert(u"x-zrs-date"_s, date);
    signing.insert(u"x-zrs-security-token"_s, self->config.securityToken);
    const YLResult<QString> authorization =
        YLNVZRSSignature::generatorAuthorization(signing, operation.bucket, operation.key, self->config.accessKeyId,
                                                 self->config.accessKeySecret, QString::fromLatin1(operation.verb));
    // A signing failure does not stop the request; it goes out without a usable Authorization
    // value, and the reply decides what the caller hears.
    if (!authorization)
        YL_LOG(u"generator signature failed!"_s);

    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(operation.bucket + u'.' + self->config.endpoint);
    // DecodedMode takes the key literally, so a "%" in an object's name is itself encoded: "a%20b"
    // travels as "a%2520b". The signature uses the unencoded key.
    url.setPath(u'/' + operation.key, QUrl::DecodedMode);
    if (!operation.query.isEmpty()) {
        QUrlQuery query;
        // Names and values are encoded beforehand so that "&" and "+" stay part of a value: "a+b"
        // goes out as "a%2Bb".
        for (const auto& [name, value] : operation.query)
            query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(name)),
                               QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(query);
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(TimeoutSeconds * 1000);
    // Redirects are not followed, as the signature holds for this bucket and key only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Authorization", authorization ? authorization->toUtf8() : QByteArray());
    for (auto it = signing.cbegin(); it != signing.cend(); ++it) {
        // The same rule as in the signing list: an empty header, such as the token when none is
        // configured, is neither signed nor sent.
        if (!it.value().isEmpty())
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }

    const auto handle = [self, operation, context, final, observeFailure, attempt](const YLReply& reply) {
        if (reply.error) {
            if (observeFailure)
                observeFailure(*reply.error);
            // An operation that is no longer wanted, or has used up its resends, falls through to
            // final with its error. Without a stillWanted function it counts as wanted.
            if (isResent(*reply.error) && attempt < MaxResends && (!operation.stillWanted || operation.stillWanted())) {
                // The wait doubles with each attempt: the base delay after attempt 0, twice that
                // after attempt 1, four times after attempt 2. The context owns the timer's
                // callback, so destroying it cancels the resend.
                QTimer::singleShot(FirstResendDelayMs << attempt, context.data(),
                                   [self, operation, context, final, observeFailure, attempt] {
                                       // Nobody waits for it any more: the resend is not sent, nothing answers.
                                       if (operation.stillWanted && !operation.stillWanted())
                                           return;
                                       perform(self, operation, context, final, observeFailure, attempt + 1);
                                   });
                return;
            }
        }
        final(reply);
    };
    const YLRequest::Progress progress = operation.progress;
    if (operation.streamBody) {
        // Each attempt gets a new buffer, because a resend has to read the body from its start.
        auto body = std::make_unique<QBuffer>();
        body->setData(operation.body);
        body->open(QIODevice::ReadOnly);
        YLRequest::send(*self->network, request, operation.verb, std::move(body), context.data(), handle, progress);
    } else {
        YLRequest::send(*self->network, request, operation.verb, operation.body, context.data(), handle, progress);
    }
}

YLOSSClient::YLOSSClient(const YLOSSClientConfig& config, QNetworkAccessManager* network)
    : d(std::make_shared<Private>())
{
    d->config = config;
    if (d->config.endpoint.startsWith(u"http://"_s))
        d->config.endpoint.remove(u"http://"_s);
    else if (d->config.endpoint.startsWith(u"https://"_s))
        d->config.endpoint.remove(u"https://"_s);
    d->network = network;
}

YLOSSClient::~YLOSSClient() = default;

const YLOSSClientConfig& YLOSSClient::config() const
{
    return d->config;
}

QString YLOSSClient::defaultBaseURL() const
{
    return u"https://%1.%2"_s.arg(d->config.bucketName, d->config.endpoint);
}

QString YLOSSClient::getNowDateByGMT(const QDateTime& now)
{
    // The C locale keeps day and month names English whatever the user's language. A local 10:00
    // at UTC+8 is written as 02:00:00 GMT.
    return QLocale::c().toString(now.toUTC(), u"ddd, dd MMM yyyy HH:mm:ss"_s) + u" GMT"_s;
}

QString YLOSSClient::getBucketName(const QString& bucketName) const
{
    if (!bucketName.isEmpty())
        return bucketName;
    return d->config.bucketName;
}

QString YLOSSClient::formatFileMIMEType(const QString& format)
{
    // The lookup is case-sensitive. An unknown format gives an empty string, with which putObject
    // neither signs nor sets a Content-Type.
    static const QMap<QString, QString> types{{u"json"_s, u"application/json"_s},
                                              {u"png"_s, u"image/png"_s},
                                              {u"sketch"_s, u"application/octet-stream"_s},
                                              {u"svg"_s, u"image/svg+xml"_s},
                                              {u"text"_s, u"text/plain"_s}};
    return types.value(format);
}

// Builds a tree with an explicit stack of open elements, then converts it to nested maps. The root
// element's name is dropped: its children are the top-level keys.
YLResult<QVariantMap> YLOSSClient::dictionaryByResponseData(const QByteArray& data)
{
    QXmlStreamReader xml(data);
    QList<XmlNode> stack;
    QList<XmlNode> roots;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        // Refusing document types also rules out entities declared in the data.
        case QXmlStreamReader::DTD:
            return YLError{0, u"XML with a document type is not accepted"_s};
        case QXmlStreamReader::StartElement:
            // The test precedes the push, so 64 open elements are accepted and the 65th is
            // refused.
            if (stack.size() >= MaxXmlDepth)
                return YLError{0, u"XML nested too deeply"_s};
            stack.append(XmlNode{xml.name().toString(), {}, {}});
            break;
        case QXmlStreamReader::Characters:
            // Text can arrive in several pieces, hence the appending. Whitespace between elements
            // is ignored, so an indented container gains no text.
            if (!stack.isEmpty() && !xml.isWhitespace())
                stack.last().text += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            // The reader reports only matching end tags, so the stack is not empty here. Once the
            // node is taken off, the last entry is its parent, or there is none and the node is
            // the root.
            XmlNode node = stack.takeLast();
            (stack.isEmpty() ? roots : stack.last().children).append(std::move(node));
            break;
        }
        default:
            break;
        }
    }
    // The loop also ends at a syntax error, so this check must come before the roots are used.
    if (xml.hasError())
        return YLError{0, u"malformed XML: %1"_s.arg(xml.errorString())};
    if (roots.isEmpty())
        return YLError{0, u"XML without a root element"_s};
    return xmlToDictionary(roots.first().children);
}

void YLOSSClient::putObject(const YLOSSPutObjectRequest& request, QObject* context,
                            Completion<YLOSSPutObjectResponse> completion)
{
    Operation operation;
    operation.stillWanted = request.stillWanted;
    operation.verb = "PUT";
    operation.bucket = getBucketName(request.bucketName);
    operation.key = request.objectKey;
    operation.signedHeaders.insert(u"Content-Type"_s, formatFileMIMEType(request.format));
    operation.body = request.data;
    // The body is sent from a device instead of a byte array; this is the only operation that does
    // so.
    operation.streamBody = true;
    operation.progress = request.progress;
    const QString key = request.objectKey;
    Private::perform(
        d, operation, context,
        [key, completion](const YLReply& reply) {
            if (reply.error) {
                YL_LOG(u"putObject(%1) failed: %2"_s.arg(key, reply.error->message));
                completion(*reply.error);
                return;
            }
            completion(YLOSSPutObjectResponse{});
        },
        {}, 0);
}

void YLOSSClient::getObjectMeta(const YLOSSGetObjectMetaRequest& request, QObject* context,
                                Completion<YLOSSGetObjectMetaResponse> completion)
{
    Operation operation;
    operation.stillWanted = request.stillWanted;
    operation.verb = "HEAD";
    operation.bucket = getBucketName(request.bucketName);
    operation.key = request.objectKey;
    const QString key = request.objectKey;
    Private::perform(
        d, operation, context,
        [key, completion](const YLReply& reply) {
            if (reply.error) {
                YL_LOG(u"getObjectMeta(%1) failed: %2"_s.arg(key, reply.error->message));
                completion(*reply.error);
                return;
            }
            // A HEAD reply has no body, so everything comes from its headers; the key is the one
            // asked for.
            YLOSSGetObjectMetaResponse response;
            response.objectMeta.key = key;
            response.objectMeta.etag = QString::fromUtf8(reply.header("ETag"));
            response.objectMeta.size = reply.header("Content-Length").toLongLong();
            response.objectMeta.lastModified = QLocale::c().toDateTime(
                QString::fromUtf8(reply.header("Last-Modified")).remove(u" GMT"_s), u"ddd, dd MMM yyyy HH:mm:ss"_s);
            if (response.objectMeta.lastModified.toDateTime().isValid()) {
                // The text was parsed without its " GMT" and so counts as local time. setTimeSpec
                // changes the label and not the clock: 08:00:00 stays 08:00:00, now in UTC.
                // Converting with toUTC() would shift it by the local offset.
                QDateTime utc = response.objectMeta.lastModified.toDateTime();
                utc.setTimeSpec(Qt::UTC);
                response.objectMeta.lastModified = utc;
            }
            completion(response);
        },
        [key](const YLError& error) {
            // Logs every failed attempt, including those that are resent; the handler above logs
            // only the final one.
            YL_LOG(u"getObjectMeta(%1) failed: %2, %3"_s.arg(key).arg(error.code).arg(domainOf(error)));
        },
        0);
}

void YLOSSClient::listObjects(const YLOSSListObjectsRequest& request, QObject* context,
                              Completion<YLOSSListObjectsResponse> completion)
{
    Operation operation;
    operation.stillWanted = request.stillWanted;
    operation.verb = "GET";
    operation.bucket = getBucketName(request.bucketName);
    // A listing has no object key, so it addresses the bucket's root path and is signed with an
    // empty key. One request is made, and the result holds just what its answer contains.
    operation.query = {{u"prefix"_s, request.prefix}, {u"max-keys"_s, QString::number(request.maxKeys)}};
    const QString bucket = operation.bucket;
    Private::perform(
        d, operation, context,
        [bucket, completion](const YLReply& reply) {
            if (reply.error) {
                YL_LOG(u"listObjects(%1) failed: %2"_s.arg(bucket, reply.error->message));
                completion(*reply.error);
                return;
            }
            const YLResult<QVariantMap> dictionary = dictionaryByResponseData(reply.body);
            if (!dictionary) {
                YL_LOG(u"listObjects(%1) failed: %2"_s.arg(bucket, dictionary.error().message));
                completion(dictionary.error());
                return;
            }
            YLOSSListObjectsResponse response;
            const QVariant contents = dictionary->value(u"Contents"_s);
            // One "Contents" element arrives as a map and several as a list. With none the variant
            // is invalid, and the list stays empty without an error.
            if (contents.typeId() == QMetaType::QVariantList) {
                for (const QVariant& item : contents.toList())
                    response.contentsList.append(metaFromListing(item.toMap()));
            } else if (contents.typeId() == QMetaType::QVariantMap) {
                response.contentsList.append(metaFromListing(contents.toMap()));
            }
            completion(response);
        },
        {}, 0);
}

void YLOSSClient::copyObject(const YLOSSCopyObjectRequest& request, QObject* context,
                             Completion<YLOSSCopyObjectResponse> completion)
{
    // This failure is reported before the function returns, on the caller's thread; the other
    // completions follow a reply.
    if (request.srcObjectKey.isEmpty() || request.dstObjectKey.isEmpty()) {
        completion(YLError{0, u"copyObject dstObjectKey or srcObjectKey not null!"_s});
        return;
    }
    Operation operation;
    operation.stillWanted = request.stillWanted;
    operation.verb = "PUT";
    operation.bucket = getBucketName(request.dstBucketName);
    operation.key = request.dstObjectKey;
    // The source travels in a signed header: bucket "b" and key "a/c.png" give "/b/a/c.png". An
    // empty bucket name on either side means the configured one.
    operation.signedHeaders.insert(u"x-zrs-copy-source"_s,
                                   u"/%1/%2"_s.arg(getBucketName(request.srcBucketName), request.srcObjectKey));
    const QString key = request.dstObjectKey;
    Private::perform(
        d, operation, context,
        [key, completion](const YLReply& reply) {
            if (reply.error) {
                YL_LOG(u"copyObject(%1) failed: %2"_s.arg(key, reply.error->message));
                completion(*reply.error);
                return;
            }
            // A reply without a transport error still has to hold readable XML; otherwise the copy
            // is reported as failed.
            const YLResult<QVariantMap> result = dictionaryByResponseData(reply.body);
            if (!result) {
                completion(YLError{0, result.error().message});
                return;
            }
            YLOSSCopyObjectResponse response;
            response.objectMeta.key = key;
            // The size is not read from the copy result, so 0 here does not mean an empty object.
            // The modification time stays as text, unlike in getObjectMeta.
            response.objectMeta.size = qint64(0);
            response.objectMeta.etag = result->value(u"ETag"_s).toString();
            response.objectMeta.lastModified = result->value(u"LastModified"_s).toString();
            completion(response);
        },
        {}, 0);
}
