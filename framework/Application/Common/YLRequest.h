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
    // The reply body as JSON (object or array); undefined when it was empty or not JSON.
    using Success = std::function<void(const QJsonValue& reply)>;
    using Failure = std::function<void(const YLError& error)>;
    using Progress = std::function<void(qint64 done, qint64 total)>;
    using ReplyHandler = std::function<void(const YLReply& reply)>;

    static constexpr int ApiTimeoutSeconds = 6000;
    static constexpr int DownloadTimeoutSeconds = 600;
    static constexpr qint64 DownloadSizeCap = qint64(2) << 30;

    explicit YLRequest(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~YLRequest() override;

    // The process-wide request layer, made on first use on the main thread.
    static YLRequest& instance();

    // Applies settings: fields the record holds replace the current ones, the API root is rebuilt
    // from the domain and the mode, and later requests use the new headers. An absent record
    // changes nothing.
    void updateConfig(const std::optional<YLRequestConfig>& config, bool isOnline, bool isDebug);
    YLRequestConfig config() const;
    // False until the first settings were applied; requests do nothing until then.
    bool hasSession() const;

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

    // Fetches a web address into the file at `path` with only the given headers. The file is
    // replaced only when the whole body arrived with status 200 and within `sizeCap` bytes; the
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
    // Decodes a reply body and hands it to `success`; an exception in `success` is logged.
    static void handleSuccess(const QByteArray& body, const Success& success, const QString& path);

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

    QNetworkAccessManager* m_network;
    mutable QMutex m_mutex; // guards m_config and m_session
    YLRequestConfig m_config;
    std::shared_ptr<const Session> m_session;
};
