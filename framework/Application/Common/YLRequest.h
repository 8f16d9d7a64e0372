#pragma once

#include "Application/Common/YLReply.h"
#include "Application/Common/YLRequestConfig.h"
#include "Application/Common/YLResult.h"

#include <QJsonValue>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QHttpMultiPart;
class QIODevice;
class QNetworkAccessManager;
class QNetworkRequest;

// A transfer that a caller may keep to cancel it (downloads).
class YLRequestTask
{
public:
    YLRequestTask() = default;
    // False when no transfer was started (an empty address).
    bool isValid() const { return m_valid; }
    bool isRunning() const;
    // Stops the transfer; its failure callback receives a cancellation.
    void cancel();

private:
    friend class YLRequest;
    QPointer<QObject> m_reply;
    bool m_valid = false;
};

// The request layer through which the plug-in talks to the service's HTTP API. It holds the
// request settings, sends each call with the service's default headers, and hands the decoded
// reply body to the caller, who judges the envelope's "code". Callbacks run on the thread that
// owns the layer (the main thread), and only while the caller's context object lives.
class YLRequest final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLRequest)

public:
    using Params = QVariantMap;
    using Headers = QMap<QString, QString>;
    // The reply body as JSON (object or array); undefined when it was empty. A body that is not a
    // JSON object or array goes to the failure callback instead.
    using Success = std::function<void(const QJsonValue& reply)>;
    using Failure = std::function<void(const YLError& error)>;
    using Progress = std::function<void(qint64 done, qint64 total)>;
    using ReplyHandler = std::function<void(const YLReply& reply)>;

    static constexpr int ApiTimeoutSeconds = 6000;
    static constexpr int DownloadTimeoutSeconds = 600;
    static constexpr qint64 DownloadSizeCap = qint64(2) << 30;
    // An API reply larger than this fails instead of being held and parsed; downloads have their own caps.
    static constexpr qint64 DefaultJsonReplySizeCap = qint64(32) << 20;
    // What a download holds in memory before it is written to its file.
    static constexpr qint64 DownloadBufferSize = qint64(1) << 20;

    explicit YLRequest(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~YLRequest() override;

    // The process-wide request layer, made on first use on the main thread.
    static YLRequest& instance();

    // Applies settings: fields the record holds replace the current ones, the API root is rebuilt
    // from the domain and the mode, and later requests use the new headers. An absent record
    // changes nothing.
    void updateConfig(const std::optional<YLRequestConfig>& config, bool isOnline, bool isDebug);
    YLRequestConfig config() const;
    // The size cap of later API replies (DefaultJsonReplySizeCap unless set).
    void setJsonReplySizeCap(qint64 bytes);
    qint64 jsonReplySizeCap() const { return m_jsonReplySizeCap; }
    // False until the first settings were applied; requests do nothing until then.
    bool hasSession() const;
    // Ends the signed-in session (a sign-out): every run and flow that holds it stops.
    void endSession();

signals:
    // The session ended: the user signed out, or new settings replaced the token (`signedOut` false;
    // emitted once they apply). Emitted on the layer's thread.
    void sessionEnded(bool signedOut);

public:
    // API calls; `path` is relative to the API root. GET and DELETE send `params` in the query,
    // the others as a JSON body. `context` bounds the callbacks' lifetime (nullptr: the layer).
    void get(const QString& path, const Params& params, const Headers& headers, QObject* context, Success success,
             Failure failure);
    // GET with its own transfer timeout, for calls that must not wait as long as the API allows.
    void get(const QString& path, const Params& params, const Headers& headers, QObject* context, Success success,
             Failure failure, int transferTimeoutMs);
    void post(const QString& path, const Params& params, const Headers& headers, QObject* context, Success success,
              Failure failure);
    void put(const QString& path, const Params& params, const Headers& headers, QObject* context, Success success,
             Failure failure);
    void patch(const QString& path, const Params& params, const Headers& headers, QObject* context, Success success,
               Failure failure);
    void del(const QString& path, const Params& params, const Headers& headers, QObject* context, Success success,
             Failure failure);
    // Sends PUT with a JSON body (the service's base64 image endpoint).
    void postImageWithBase64(const QString& path, const Params& params, const Headers& headers, QObject* context,
                             Success success, Failure failure);
    // Multipart form: "imageData", "imageName" and "ext" make the part "image"; the other entries
    // (with "ext") go as plain fields first.
    void postImageWithFormdata(const QString& path, const Params& params, const Headers& headers, QObject* context,
                               Progress progress, Success success, Failure failure);
    // Multipart form: "file" and "fileName" make the part "file"; the other entries go as fields.
    void postFileWithFormdata(const QString& path, const Params& params, const Headers& headers, QObject* context,
                              Progress progress, Success success, Failure failure);

    // Downloads an address (absolute, or a path under the domain) into the file at `path`
    // without the API's headers; success receives {"code":0,"message":"ok","payload":{}}.
    // An empty address starts nothing and returns an invalid task.
    YLRequestTask downLoadFileWithUrl(const QString& url, const QString& path, QObject* context, Progress progress,
                                      Success success, Failure failure);

    // Fetches a web address into the file at `path` with only the given headers, streaming through a
    // bounded buffer. A body announced or arriving larger than `sizeCap` bytes is refused as soon as
    // that is known. The file is replaced only when the whole body arrived with status 200; the
    // handler's reply then has no error (and no body: it is in the file).
    YLRequestTask fetchToFile(const QString& address, const QString& path, const Headers& headers, qint64 sizeCap,
                              QObject* context, Progress progress, ReplyHandler handler);
    // The network manager requests go through, for clients that sign their own requests.
    QNetworkAccessManager* networkAccessManager() const;
    // Sends later requests through another network layer (not owned), such as one that reaches a
    // stand-in's storage host names on loopback.
    void setNetworkAccessManager(QNetworkAccessManager* network);

    // An absolute address for a path the service gave.
    QString completionURL(const QString& text) const;
    static bool isValidURL(const QString& text);
    // The reply body as JSON: an object or array, undefined when empty, nothing when it is not JSON.
    static std::optional<QJsonValue> decodeJson(const QByteArray& body);
    // Decodes a reply body and hands it to `success`, or, when it is not JSON, logs the path and a
    // line made from `logFormat` and hands a failure to `failure`. An exception in a callback is logged.
    static void handleSuccess(const QByteArray& body, const Success& success, const Failure& failure,
                              const QString& path, const QString& logFormat);

    // Sends one prepared request and hands back the reply as a value. A context deleted first
    // takes the transfer with it and the handler never runs. `body` may be null.
    static void send(QNetworkAccessManager& network, const QNetworkRequest& request, const QByteArray& verb,
                     const QByteArray& body, QObject* context, ReplyHandler handler, Progress uploadProgress = {});
    // The same with a body read from `device`, which the transfer takes over.
    static void send(QNetworkAccessManager& network, const QNetworkRequest& request, const QByteArray& verb,
                     std::unique_ptr<QIODevice> device, QObject* context, ReplyHandler handler,
                     Progress uploadProgress = {});

private:
    struct Session;

    std::shared_ptr<const Session> session() const;
    void sendApi(const QByteArray& verb, const QString& path, const Params& params, const Headers& headers,
                 QObject* context, Success success, Failure failure, const QString& logFormat,
                 int transferTimeoutMs = ApiTimeoutSeconds * 1000);
    void sendMultipart(const QString& path, const Params& fields, const QString& partName, const QString& fileName,
                       const QString& contentType, const QByteArray& content, const Headers& headers, QObject* context,
                       Progress progress, Success success, Failure failure, const QString& logFormat);
    bool runOnOwnerThread(QObject* context, std::function<void()> work);
    void announceSessionEnd(bool signedOut);

    QNetworkAccessManager* m_network;
    mutable QMutex m_mutex; // guards m_config and m_session
    YLRequestConfig m_config;
    std::shared_ptr<const Session> m_session;
    qint64 m_jsonReplySizeCap = DefaultJsonReplySizeCap;
};
