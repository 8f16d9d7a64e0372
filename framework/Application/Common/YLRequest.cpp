/*
 * Carries the plug-in's HTTP traffic: JSON calls, form uploads and downloads to a file.
 * updateConfig() must run first, as it builds the session (root address, token and app header)
 * without which these calls are dropped. The verb methods funnel into sendApi() and uploads into
 * sendMultipart(); both move to the object's own thread, start the transfer and bind it to a
 * context object. toReply() then sorts the result into a YLReply, and handleSuccess() decodes the
 * body and runs the caller's callback. Settings are guarded by a mutex because other threads may
 * call in.
 */
#include "Application/Common/YLRequest.h"

#include "Application/Common/YLLog.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>
#include <QUrlQuery>

#include <exception>

using namespace Qt::Literals::StringLiterals;

// A ready-made snapshot of what each call needs from the settings. updateConfig() builds a new one
// instead of changing the old, so a call that holds the pointer sees a root, token and app header
// that belong together.
struct YLRequest::Session
{
    QUrl apiRoot; // ends with "/", so relative paths stay under it
    QByteArray authorization;
    QByteArray app;
};

namespace {

// A finished download has no JSON body of its own, so this one goes through handleSuccess() and
// the caller's success callback gets the same shape as from an API call.
const QByteArray DownloadEnvelope = R"({"code":0,"message":"ok","payload":{}})"_ba;

// Maps Qt's error to the numbers callers test for. It is meant for exchanges without a usable HTTP
// reply; plain error statuses such as 404 are handled by the callers of this function.
YLError transportError(const QNetworkReply& reply)
{
    int code = YLNetworkError::Unknown;
    switch (reply.error()) {
    case QNetworkReply::RemoteHostClosedError:
        code = YLNetworkError::ConnectionLost;
        break;
    case QNetworkReply::TimeoutError:
        code = YLNetworkError::TimedOut;
        break;
    case QNetworkReply::OperationCanceledError:
        code = YLNetworkError::Cancelled;
        break;
    case QNetworkReply::ConnectionRefusedError:
        code = YLNetworkError::CannotConnectToHost;
        break;
    case QNetworkReply::HostNotFoundError:
        code = YLNetworkError::CannotFindHost;
        break;
    case QNetworkReply::TooManyRedirectsError:
        code = YLNetworkError::TooManyRedirects;
        break;
    case QNetworkReply::InsecureRedirectError:
        code = YLNetworkError::BadServerResponse;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        code = YLNetworkError::SecureConnectionFailed;
        break;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        code = YLNetworkError::UnsupportedURL;
        break;
    default:
        code = YLNetworkError::Unknown;
        break;
    }
    return YLError{code, reply.errorString()};
}

// Qt reports an HTTP error status as one of its content or server errors.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// Qt may end a reply whose connection closed mid-body as complete; a body shorter than the length the
// service announced was cut off. A decoded body is not measured by that length, and HEAD, 204 and 304 carry none.
bool cutShort(const QNetworkReply& reply, qint64 received)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.operation() == QNetworkAccessManager::HeadOperation || status == 204 || status == 304 ||
        reply.hasRawHeader("Content-Encoding"))
        return false;
    // A missing or unreadable length leaves `announced` false and nothing is judged; 600 bytes
    // received against an announced 1000 count as cut short.
    bool announced = false;
    const qint64 length = reply.rawHeader("Content-Length").trimmed().toLongLong(&announced);
    return announced && received < length;
}

YLError cutShortError()
{
    return YLError{YLNetworkError::ConnectionLost, u"The connection closed before the whole reply arrived."_s};
}

// Set on a reply that was stopped because its body is over its cap.
constexpr char OverCapProperty[] = "yl.overCap";

QString sizeText(qint64 bytes)
{
    return bytes >= (qint64(1) << 20) ? u"%1 MiB"_s.arg(bytes >> 20) : u"%1 bytes"_s.arg(bytes);
}

YLError overCapError(qint64 cap)
{
    return YLError{YLNetworkError::DataLengthExceedsMaximum,
                   u"The service's reply is larger than %1 and was not read."_s.arg(sizeText(cap))};
}

// Stops a transfer once its body is announced or arrives larger than `cap`.
void capReply(QNetworkReply* reply, QObject* context, qint64 cap)
{
    const auto stop = [reply, cap](qint64 size) {
        // The property is set before abort(), because abort() ends the reply and toReply() must
        // already find the mark to report the cap instead of a cancellation. Testing it also keeps
        // a second signal from aborting again.
        if (size > cap && !reply->property(OverCapProperty).isValid()) {
            reply->setProperty(OverCapProperty, cap);
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, context,
                     [reply, stop] { stop(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()); });
    // The body stays in the reply until it ends: what it holds is what arrived, inflated if it came compressed.
    QObject::connect(reply, &QNetworkReply::readyRead, context, [reply, stop] { stop(reply->bytesAvailable()); });
}

// Turns a finished reply into a value, checking in turn for the cap, a transport failure, a cut
// body and a refused status. A 404 with a full body passes the first three and ends as
// BadServerResponse, its body still filled in; a connection lost after a 200 status is caught as a
// transport failure.
YLReply toReply(QNetworkReply& reply)
{
    YLReply result;
    result.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.headers = reply.rawHeaderPairs();
    if (const QVariant cap = reply.property(OverCapProperty); cap.isValid()) {
        result.error = overCapError(cap.toLongLong());
        return result;
    }
    result.body = reply.readAll();
    const bool statusAccepted = result.status >= 200 && result.status <= 299;
    if (reply.error() != QNetworkReply::NoError &&
        !(isStatusError(reply.error()) && !statusAccepted && result.status)) {
        // No complete reply: refused, lost mid-way, timed out, cancelled or redirected elsewhere.
        result.error = transportError(reply);
    } else if (cutShort(reply, result.body.size())) {
        result.error = cutShortError();
    } else if (!statusAccepted) {
        const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        result.error = YLError{
            YLNetworkError::BadServerResponse,
            u"Request failed: %1 (%2)"_s.arg(reason.isEmpty() ? u"unacceptable status"_s : reason).arg(result.status)};
    }
    return result;
}

// Binds a transfer to its caller: the context owns the reply, so a context deleted first aborts
// the transfer and no handler runs.
void bindReply(QNetworkReply* reply, QObject* context, YLRequest::ReplyHandler handler,
               YLRequest::Progress uploadProgress, qint64 replyCap = 0)
{
    // The context must exist and live on the reply's thread, since Qt refuses a parent from
    // another thread and connections to a null object.
    reply->setParent(context);
    if (replyCap > 0)
        capReply(reply, context, replyCap);
    if (uploadProgress) {
        QObject::connect(reply, &QNetworkReply::uploadProgress, context,
                         [uploadProgress](qint64 sent, qint64 total) { uploadProgress(sent, total); });
    }
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, handler = std::move(handler)] {
        // deleteLater() only schedules the deletion, so toReply() can still read the reply on the
        // next line, and the reply is freed even if the handler throws.
        reply->deleteLater();
        handler(toReply(*reply));
    });
}

// Picks the Qt call for a verb. GET and HEAD ignore any body. DELETE with a body needs the custom
// form, as deleteResource() carries none, and so do verbs without a Qt method of their own, such
// as PATCH. A device is only borrowed and has to stay alive until the transfer ends.
QNetworkReply* startTransfer(QNetworkAccessManager& network, const QNetworkRequest& request, const QByteArray& verb,
                             const QByteArray& body, QIODevice* device)
{
    if (verb == "GET")
        return network.get(request);
    if (verb == "HEAD")
        return network.head(request);
    if (verb == "DELETE" && !device && body.isEmpty())
        return network.deleteResource(request);
    if (device) {
        if (verb == "POST")
            return network.post(request, device);
        if (verb == "PUT")
            return network.put(request, device);
        return network.sendCustomRequest(request, verb, device);
    }
    if (verb == "POST")
        return network.post(request, body);
    if (verb == "PUT")
        return network.put(request, body);
    return network.sendCustomRequest(request, verb, body);
}

// An address without a port gets its scheme's usual one, so https with no port and https with port
// 443 compare as the same origin.
int defaultPort(const QUrl& url)
{
    return url.port(url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool sameOrigin(const QUrl& left, const QUrl& right)
{
    return left.scheme().compare(right.scheme(), Qt::CaseInsensitive) == 0 &&
           left.host().compare(right.host(), Qt::CaseInsensitive) == 0 && defaultPort(left) == defaultPort(right);
}

QString loggedPath(const QString& path)
{
    return YLLog::redactedUrl(path);
}

// Encodes everything but unreserved characters, so an "&" or "+" in a value becomes "%26" or "%2B"
// and cannot split the query or read as a blank.
QString encodedQueryPart(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QByteArray fieldBytes(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? "true" : "false";
    return value.toString().toUtf8();
}

// Form-data names and file names go inside a quoted header parameter.
QByteArray quotedParameter(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // A quote would end the parameter early and a line break would end the header, so a"b is sent
    // as "a%22b".
    bytes.replace('"', "%22").replace('\r', ' ').replace('\n', ' ');
    return '"' + bytes + '"';
}

// Callbacks run from Qt's event handling, which must not be left by an exception, so whatever the
// caller's code throws is logged and stops here. An empty callback is allowed.
void callFailure(const YLRequest::Failure& failure, const YLError& error, const QString& path)
{
    if (!failure)
        return;
    try {
        failure(error);
    } catch (const std::exception& exception) {
        YL_LOG(
            u"request callback run error: %1, url is %2"_s.arg(QString::fromUtf8(exception.what()), loggedPath(path)));
    } catch (...) {
        YL_LOG(u"request callback run error: %1, url is %2"_s.arg(u"unknown exception"_s, loggedPath(path)));
    }
}

// What an API call does with its reply: a failure is logged and handed on, a body is decoded.
YLRequest::ReplyHandler apiReplyHandler(const QString& path, YLRequest::Success success, YLRequest::Failure failure,
                                        const QString& logFormat)
{
    // The callbacks are moved into the handler, so they live as long as the connection on the
    // reply. `logFormat` needs two places, the path and then the message; both are filled by one
    // arg() call, so a percent sequence in the path is not taken for a place marker.
    return [path, success = std::move(success), failure = std::move(failure), logFormat](const YLReply& reply) {
        if (reply.error) {
            YL_LOG(logFormat.arg(loggedPath(path), reply.error->message));
            callFailure(failure, *reply.error, path);
            return;
        }
        YLRequest::handleSuccess(reply.body, success, failure, path, logFormat);
    };
}

} // namespace

bool YLRequestTask::isRunning() const
{
    auto* reply = qobject_cast<QNetworkReply*>(m_reply.data());
    return reply && reply->isRunning();
}

// A running transfer still reports back: abort() finishes the reply, and its handler gets the
// Cancelled error.
void YLRequestTask::cancel()
{
    if (auto* reply = qobject_cast<QNetworkReply*>(m_reply.data()))
        reply->abort();
}

YLRequest::YLRequest(QNetworkAccessManager* network, QObject* parent) : QObject(parent), m_network(network) {}

YLRequest::~YLRequest() = default;

YLRequest& YLRequest::instance()
{
    // Lives for the whole process, like the host it runs in; never destroyed.
    static YLRequest* shared = [] {
        // The thread that calls instance() first becomes the owner: both objects are created
        // there, and later calls from other threads are queued to it, so it has to run an event
        // loop.
        auto* request = new YLRequest(nullptr);
        request->m_network = new QNetworkAccessManager(request);
        return request;
    }();
    return *shared;
}

// Merges the given settings into the stored ones, then builds a fresh session from the result. An
// empty `config` changes nothing, so hasSession() stays as it was.
void YLRequest::updateConfig(const std::optional<YLRequestConfig>& config, bool isOnline, bool isDebug)
{
    if (!config)
        return;
    QMutexLocker locker(&m_mutex);
    // Compared before the merge overwrites the old token. Going from T1 to T2 counts as a change;
    // a first token, the same token again or settings without a token do not.
    const bool tokenChanged = m_config.token && config->token && *config->token != *m_config.token;
    for (auto field : {&YLRequestConfig::version, &YLRequestConfig::platform, &YLRequestConfig::domain,
                       &YLRequestConfig::baseUrl, &YLRequestConfig::token}) {
        if ((*config).*field)
            m_config.*field = (*config).*field;
    }
    // Debug wins over online. With domain D the base becomes D/api/v1 for debug, D/v1 online and
    // D/apiforapp/v1 otherwise. It replaces a baseUrl merged just above, so the domain and the two
    // flags alone decide the root.
    const QString suffix = isDebug ? u"/api/v1"_s : isOnline ? u"/v1"_s : u"/apiforapp/v1"_s;
    m_config.baseUrl = m_config.domain.value_or(QString()) + suffix;

    auto session = std::make_shared<Session>();
    session->apiRoot = QUrl(*m_config.baseUrl + u'/');
    // Before any sign-in the header carries the text an absent token formats as.
    session->authorization = "Bearer " + m_config.token.value_or(u"(null)"_s).toUtf8();
    session->app = "qv-for-sketch-pro|" + m_config.version.value_or(u"(null)"_s).toUtf8() + '|' +
                   m_config.platform.value_or(u"(null)"_s).toUtf8();
    m_session = std::move(session);
    // Unlocked before the signal, so that its slots can call config() or start requests, which
    // take the same mutex.
    locker.unlock();
    // Runs that hold the old token stop; a first token replaces none.
    if (tokenChanged)
        announceSessionEnd(false);
}

void YLRequest::endSession()
{
    announceSessionEnd(true);
}

void YLRequest::announceSessionEnd(bool signedOut)
{
    // Posts itself again when called elsewhere, so sessionEnded is emitted on the owner thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, signedOut] { announceSessionEnd(signedOut); }, Qt::QueuedConnection);
        return;
    }
    YL_LOG(signedOut ? u"signed out, the session's runs stop"_s : u"the token changed, the old session's runs stop"_s);
    emit sessionEnded(signedOut);
}

void YLRequest::setJsonReplySizeCap(qint64 bytes)
{
    // A value of zero or less is ignored, since bindReply() would take it as no cap at all.
    if (bytes > 0)
        m_jsonReplySizeCap = bytes;
}

YLRequestConfig YLRequest::config() const
{
    QMutexLocker locker(&m_mutex);
    return m_config;
}

bool YLRequest::hasSession() const
{
    return session() != nullptr;
}

std::shared_ptr<const YLRequest::Session> YLRequest::session() const
{
    // The shared pointer is copied under the lock; the session behind it stays alive for its
    // holder even if updateConfig() replaces it meanwhile.
    QMutexLocker locker(&m_mutex);
    return m_session;
}

// Returns true when the caller may go on directly. Otherwise the work is queued to the owner
// thread and false tells the caller to return at once. The caller's lambda calls the same method
// again, which then finds itself on the right thread.
bool YLRequest::runOnOwnerThread(QObject* context, std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        return true;
    // Guards against a context deleted while the work waits in the queue: the request is then
    // never sent.
    QPointer<QObject> guard(context ? context : this);
    QMetaObject::invokeMethod(
        this,
        [guard, work = std::move(work)] {
            if (guard)
                work();
        },
        Qt::QueuedConnection);
    return false;
}

void YLRequest::get(const QString& path, const Params& params, const Headers& headers, QObject* context,
                    Success success, Failure failure)
{
    sendApi("GET", path, params, headers, context, std::move(success), std::move(failure),
            u"get request error: %1, %2"_s);
}

void YLRequest::get(const QString& path, const Params& params, const Headers& headers, QObject* context,
                    Success success, Failure failure, int transferTimeoutMs)
{
    sendApi("GET", path, params, headers, context, std::move(success), std::move(failure),
            u"get request error: %1, %2"_s, transferTimeoutMs);
}

void YLRequest::post(const QString& path, const Params& params, const Headers& headers, QObject* context,
                     Success success, Failure failure)
{
    sendApi("POST", path, params, headers, context, std::move(success), std::move(failure),
            u"post request error: %1, %2"_s);
}

void YLRequest::put(const QString& path, const Params& params, const Headers& headers, QObject* context,
                    Success success, Failure failure)
{
    sendApi("PUT", path, params, headers, context, std::move(success), std::move(failure),
            u"put request error: %1, %2"_s);
}

void YLRequest::patch(const QString& path, const Params& params, const Headers& headers, QObject* context,
                      Success success, Failure failure)
{
    sendApi("PATCH", path, params, headers, context, std::move(success), std::move(failure),
            u"patch request error: %1, %2"_s);
}

void YLRequest::del(const QString& path, const Params& params, const Headers& headers, QObject* context,
                    Success success, Failure failure)
{
    sendApi("DELETE", path, params, headers, context, std::move(success), std::move(failure),
            u"delete request error: %1, %2"_s);
}

void YLRequest::postImageWithBase64(const QString& path, const Params& params, const Headers& headers, QObject* context,
                                    Success success, Failure failure)
{
    // Sends a PUT with the params as JSON, like put(); only the log text differs.
    sendApi("PUT", path, params, headers, context, std::move(success), std::move(failure),
            u"post image with base64 request error: %1, %2"_s);
}

void YLRequest::sendApi(const QByteArray& verb, const QString& path, const Params& params, const Headers& headers,
                        QObject* context, Success success, Failure failure, const QString& logFormat,
                        int transferTimeoutMs)
{
    // The queued copy captures by value, because the caller's references may be gone by the time
    // it runs; the original callbacks are moved only after this check.
    if (!runOnOwnerThread(context, [=, this] {
            sendApi(verb, path, params, headers, context, success, failure, logFormat, transferTimeoutMs);
        }))
        return;
    const auto current = session();
    // Dropped for good: neither callback runs, so callers must not wait for one before
    // updateConfig() has been called.
    if (!current) {
        YL_LOG(u"request layer has no settings yet, request dropped: %1"_s.arg(loggedPath(path)));
        return;
    }
    // A relative path lands below the root ("users" gives D/v1/users), while a full address
    // replaces it, which is why the origin is checked before the token is added.
    QUrl url = current->apiRoot.resolved(QUrl(path));
    const bool paramsInQuery = verb == "GET" || verb == "DELETE";
    if (paramsInQuery && !params.isEmpty()) {
        QUrlQuery query(url);
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            // A list is sent as one item per entry with "[]" after the key: ids with 1 and 2
            // becomes ids[]=1 and ids[]=2, percent-encoded. An empty list adds nothing.
            if (it->typeId() == QMetaType::QVariantList || it->typeId() == QMetaType::QStringList) {
                for (const QVariant& item : it->toList())
                    query.addQueryItem(encodedQueryPart(it.key() + u"[]"_s),
                                       encodedQueryPart(QString::fromUtf8(fieldBytes(item))));
            } else {
                query.addQueryItem(encodedQueryPart(it.key()), encodedQueryPart(QString::fromUtf8(fieldBytes(*it))));
            }
        }
        url.setQuery(query);
    }
    QNetworkRequest request(url);
    // This bounds the time without any progress, not the whole call, and 0 switches it off.
    request.setTransferTimeout(transferTimeoutMs);
    // A redirect to another origin is refused, which keeps the token and the app header from
    // following it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("mdn", "zrs");
    request.setRawHeader("X-YALVO-APP", current->app);
    // The token goes only to the service's own origin.
    if (sameOrigin(url, current->apiRoot))
        request.setRawHeader("Authorization", current->authorization);
    QByteArray body;
    if (!paramsInQuery) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
        body = QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact);
    }
    // Set last, so a caller's header replaces a built-in one of the same name.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    bindReply(startTransfer(*m_network, request, verb, body, nullptr), context ? context : this,
              apiReplyHandler(path, std::move(success), std::move(failure), logFormat), {}, m_jsonReplySizeCap);
}

void YLRequest::postImageWithFormdata(const QString& path, const Params& params, const Headers& headers,
                                      QObject* context, Progress progress, Success success, Failure failure)
{
    // The bytes and the name are taken out so they are not repeated as form fields, while "ext"
    // stays one. Name "cover" with ext "png" gives the file "cover.png" of type image/png.
    Params fields = params;
    const QByteArray imageData = fields.take(u"imageData"_s).toByteArray();
    const QString imageName = fields.take(u"imageName"_s).toString();
    const QString ext = fields.value(u"ext"_s).toString();
    sendMultipart(path, fields, u"image"_s, u"%1.%2"_s.arg(imageName, ext), u"image/%1"_s.arg(ext), imageData, headers,
                  context, std::move(progress), std::move(success), std::move(failure),
                  u"post image with form data request error: %1, %2"_s);
}

void YLRequest::postFileWithFormdata(const QString& path, const Params& params, const Headers& headers,
                                     QObject* context, Progress progress, Success success, Failure failure)
{
    Params fields = params;
    const QByteArray file = fields.take(u"file"_s).toByteArray();
    const QString fileName = fields.take(u"fileName"_s).toString();
    sendMultipart(path, fields, u"file"_s, fileName, u"application/octet-stream"_s, file, headers, context,
                  std::move(progress), std::move(success), std::move(failure),
                  u"post file with form data request error: %1, %2"_s);
}

void YLRequest::sendMultipart(const QString& path, const Params& fields, const QString& partName,
                              const QString& fileName, const QString& contentType, const QByteArray& content,
                              const Headers& headers, QObject* context, Progress progress, Success success,
                              Failure failure, const QString& logFormat)
{
    if (!runOnOwnerThread(context, [=, this] {
            sendMultipart(path, fields, partName, fileName, contentType, content, headers, context, progress, success,
                          failure, logFormat);
        }))
        return;
    const auto current = session();
    if (!current) {
        YL_LOG(u"request layer has no settings yet, request dropped: %1"_s.arg(loggedPath(path)));
        return;
    }
    const QUrl url = current->apiRoot.resolved(QUrl(path));
    QNetworkRequest request(url);
    request.setTransferTimeout(ApiTimeoutSeconds * 1000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("mdn", "zrs");
    request.setRawHeader("X-YALVO-APP", current->app);
    if (sameOrigin(url, current->apiRoot))
        request.setRawHeader("Authorization", current->authorization);
    // The form sets its own Content-Type with the boundary.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(u"Content-Type"_s, Qt::CaseInsensitive) != 0)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, this);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        QHttpPart field;
        field.setRawHeader("Content-Disposition", "form-data; name=" + quotedParameter(it.key()));
        field.setBody(fieldBytes(*it));
        multipart->append(field);
    }
    QHttpPart file;
    file.setRawHeader("Content-Disposition",
                      "form-data; name=" + quotedParameter(partName) + "; filename=" + quotedParameter(fileName));
    file.setRawHeader("Content-Type", contentType.toUtf8());
    file.setBody(content);
    multipart->append(file);

    QObject* owner = context ? context : this;
    QNetworkReply* reply = m_network->post(request, multipart);
    // Qt reads the form while sending, so it must outlive the transfer; as a child of the reply it
    // is freed together with it.
    multipart->setParent(reply);
    bindReply(reply, owner, apiReplyHandler(path, std::move(success), std::move(failure), logFormat),
              std::move(progress), m_jsonReplySizeCap);
}

YLRequestTask YLRequest::downLoadFileWithUrl(const QString& url, const QString& path, QObject* context,
                                             Progress progress, Success success, Failure failure)
{
    if (url.isEmpty())
        return {};
    if (QThread::currentThread() != thread()) {
        // Callers on a worker wait for the task; the main thread never waits for them.
        YLRequestTask task;
        // Capturing by reference works only because this call blocks until the lambda is done. The
        // owner thread must therefore not be waiting for this worker, or both would stand still.
        QMetaObject::invokeMethod(
            this, [&] { task = downLoadFileWithUrl(url, path, context, progress, success, failure); },
            Qt::BlockingQueuedConnection);
        return task;
    }
    if (!session()) {
        YL_LOG(u"request layer has no settings yet, download dropped: %1"_s.arg(loggedPath(url)));
        return {};
    }
    // Anything not starting with "http" is taken as a path on the domain and joined without adding
    // a slash.
    const QString address = isValidURL(url) ? url : config().domain.value_or(QString()) + url;
    return fetchToFile(address, path, {}, DownloadSizeCap, context, std::move(progress),
                       [url, success = std::move(success), failure = std::move(failure)](const YLReply& reply) {
                           if (reply.error) {
                               YL_LOG(u"download error: %1, %2"_s.arg(loggedPath(url), reply.error->message));
                               callFailure(failure, *reply.error, url);
                               return;
                           }
                           handleSuccess(DownloadEnvelope, success, failure, url, u"download error: %1, %2"_s);
                       });
}

// Streams an address into a file and hands the outcome to the handler. It has to be called on the
// network manager's thread, as it does no thread hop itself.
YLRequestTask YLRequest::fetchToFile(const QString& address, const QString& path, const Headers& headers,
                                     qint64 sizeCap, QObject* context, Progress progress, ReplyHandler handler)
{
    QObject* owner = context ? context : this;
    const QUrl target(address);
    YLRequestTask task;
    task.m_valid = true;
    // Only web addresses are fetched.
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
        const YLReply refused{
            0, {}, {}, YLError{YLNetworkError::UnsupportedURL, u"unsupported URL: %1"_s.arg(loggedPath(address))}};
        // Queued so that the handler runs after the caller has received the task; it is skipped if
        // the owner is deleted first.
        QMetaObject::invokeMethod(
            owner, [handler, refused] { handler(refused); }, Qt::QueuedConnection);
        return task;
    }
    QNetworkRequest request(target);
    request.setTransferTimeout(DownloadTimeoutSeconds * 1000);
    // Redirects to other hosts are followed, unlike in API calls, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    QNetworkReply* reply = m_network->get(request);
    reply->setParent(owner);
    // The body goes to the file as it arrives; the network layer waits while the buffer is full.
    reply->setReadBufferSize(DownloadBufferSize);
    // The file is replaced only once the whole body arrived.
    auto* file = new QSaveFile(path, reply);
    // Shared by the handlers below, which outlive this call. It holds the cause of an abort
    // started here; the first cause stays, and the finished handler prefers it to Qt's
    // cancellation error.
    auto writeError = std::make_shared<std::optional<YLError>>();
    if (!file->open(QIODevice::WriteOnly)) {
        *writeError =
            YLError{YLNetworkError::CannotWriteToFile, u"cannot write %1: %2"_s.arg(path, file->errorString())};
        reply->abort();
    }
    const auto tooLarge = [sizeCap] {
        return YLError{YLNetworkError::DataLengthExceedsMaximum,
                       u"download larger than allowed (%1)"_s.arg(sizeText(sizeCap))};
    };
    // A body announced larger than the cap is refused before it is transferred.
    connect(reply, &QNetworkReply::metaDataChanged, owner, [reply, writeError, sizeCap, tooLarge] {
        // An absent length reads as 0 and passes here; drain() then enforces the cap on what
        // arrives.
        if (!*writeError && reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > sizeCap) {
            *writeError = tooLarge();
            reply->abort();
        }
    });
    // Moves what has arrived into the file. The position equals the bytes written so far, so with
    // a cap of 100 and 90 written, 10 more are accepted and 11 stop the transfer before they are
    // written.
    const auto drain = [reply, file, writeError, sizeCap, tooLarge] {
        if (*writeError)
            return;
        const QByteArray chunk = reply->readAll();
        if (file->pos() + chunk.size() > sizeCap) {
            *writeError = tooLarge();
            reply->abort();
            return;
        }
        if (file->write(chunk) != chunk.size()) {
            *writeError = YLError{YLNetworkError::CannotWriteToFile, file->errorString()};
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::readyRead, owner, drain);
    if (progress) {
        connect(reply, &QNetworkReply::downloadProgress, owner,
                [progress](qint64 received, qint64 total) { progress(received, total); });
    }
    connect(reply, &QNetworkReply::finished, owner, [reply, file, writeError, drain, handler = std::move(handler)] {
        reply->deleteLater();
        // Bytes may still be buffered when the reply finishes; they must reach the file before its
        // length is checked and it is committed.
        drain();
        YLReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.headers = reply->rawHeaderPairs();
        std::optional<YLError> error = *writeError;
        // Error statuses are left to the status check below, which names the status; this one
        // covers broken connections and cancellations.
        if (!error && reply->error() != QNetworkReply::NoError && !isStatusError(reply->error()))
            error = transportError(*reply);
        if (!error && cutShort(*reply, file->pos()))
            error = cutShortError();
        // Stricter than toReply(): only 200 means a complete file, so 204 or 206 is refused.
        if (!error && result.status != 200)
            error = YLError{YLNetworkError::BadServerResponse, u"Request failed: status %1"_s.arg(result.status)};
        // commit() is reached only without an error. Otherwise the save file is destroyed with the
        // reply, its temporary data is dropped and the previous file stays.
        if (!error && !file->commit())
            error = YLError{YLNetworkError::CannotWriteToFile, file->errorString()};
        result.error = error;
        handler(result);
    });
    task.m_reply = reply;
    return task;
}

void YLRequest::setNetworkAccessManager(QNetworkAccessManager* network)
{
    if (network)
        m_network = network;
}

QNetworkAccessManager* YLRequest::networkAccessManager() const
{
    return m_network;
}

QString YLRequest::completionURL(const QString& text) const
{
    // "/a.png" with domain D becomes D/a.png; no slash is added, and an empty text gives the
    // domain alone.
    if (!text.startsWith(u'/') && text.startsWith(u"http"_s))
        return text;
    return config().domain.value_or(QString()) + text;
}

bool YLRequest::isValidURL(const QString& text)
{
    return text.startsWith(u"http"_s, Qt::CaseInsensitive);
}

std::optional<QJsonValue> YLRequest::decodeJson(const QByteArray& body)
{
    // An empty body, as with status 204, is a valid outcome and reads as Undefined; the empty
    // optional is kept for bodies that are not usable JSON.
    if (body.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    // Checked in slices, so that no text copy of a large body is held; a sequence cut at the end is
    // left in the decoder and then fails the parse.
    QStringDecoder decoder(QStringDecoder::Utf8);
    constexpr qsizetype Slice = 64 << 10;
    for (qsizetype at = 0; at < body.size(); at += Slice) {
        decoder.decode(QByteArrayView(body.constData() + at, qMin(Slice, body.size() - at)));
        if (decoder.hasError())
            return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // A bare value such as 42 is not accepted; only arrays and objects are replies.
    if (document.isArray())
        return document.array();
    if (document.isObject())
        return document.object();
    return std::nullopt;
}

void YLRequest::handleSuccess(const QByteArray& body, const Success& success, const Failure& failure,
                              const QString& path, const QString& logFormat)
{
    // Decoded even when no success callback was given, so that an unreadable body still reaches
    // failure.
    const std::optional<QJsonValue> value = decodeJson(body);
    if (!value) {
        // The body itself may hold anything, a secret included: only its size is logged.
        YL_LOG(logFormat.arg(loggedPath(path), u"the reply is not JSON (%1 bytes)"_s.arg(body.size())));
        callFailure(failure, YLError{YLNetworkError::CannotParseResponse, u"The service's reply could not be read."_s},
                    path);
        return;
    }
    if (!success)
        return;
    // An exception in the success callback is only logged; failure is not called after it, so a
    // caller does not get both.
    try {
        success(*value);
    } catch (const std::exception& exception) {
        YL_LOG(
            u"request callback run error: %1, url is %2"_s.arg(QString::fromUtf8(exception.what()), loggedPath(path)));
    } catch (...) {
        YL_LOG(u"request callback run error: %1, url is %2"_s.arg(u"unknown exception"_s, loggedPath(path)));
    }
}

void YLRequest::send(QNetworkAccessManager& network, const QNetworkRequest& request, const QByteArray& verb,
                     const QByteArray& body, QObject* context, ReplyHandler handler, Progress uploadProgress)
{
    bindReply(startTransfer(network, request, verb, body, nullptr), context, std::move(handler),
              std::move(uploadProgress));
}

void YLRequest::send(QNetworkAccessManager& network, const QNetworkRequest& request, const QByteArray& verb,
                     std::unique_ptr<QIODevice> device, QObject* context, ReplyHandler handler, Progress uploadProgress)
{
    // The device must be open and not null. The transfer borrows it, then the reply becomes its
    // parent, so it is freed with the reply, whichever verb was used.
    QNetworkReply* reply = startTransfer(network, request, verb, {}, device.get());
    device.release()->setParent(reply);
    bindReply(reply, context, std::move(handler), std::move(uploadProgress));
}
