#pragma once

#include "Application/Common/YLOSSClient/YLOSSClientConfig.h"
#include "Application/Common/YLOSSClient/YLOSSRequestBase.h"
#include "Application/Common/YLOSSClient/YLOSSResponseBase.h"
#include "Application/Common/YLResult.h"

#include <QDateTime>
#include <QVariantMap>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QObject;

// The object-storage client for one set of temporary credentials: put, object metadata, listing
// and copy, each one signed HTTPS request to "https://<bucket>.<endpoint>/<key>". Completions run
// on the network manager's thread (the main thread), and only while the caller's context lives.
class YLOSSClient
{
public:
    static constexpr int TimeoutSeconds = 600;
    // A lost connection, or the system's codes 28 (no space) and 12 (no memory), are resent this
    // many times at most, after a short pause that doubles.
    static constexpr int MaxResends = 3;
    static constexpr int FirstResendDelayMs = 100;

    template <typename Response> using Completion = std::function<void(const YLResult<Response>& result)>;

    // Strips a leading "https://" or "http://" (every occurrence of it) from the endpoint.
    YLOSSClient(const YLOSSClientConfig& config, QNetworkAccessManager* network);
    ~YLOSSClient();

    const YLOSSClientConfig& config() const;
    int timeoutIntervalForRequest() const { return TimeoutSeconds; }
    // "https://<credentials' bucket>.<endpoint>"
    QString defaultBaseURL() const;

    void putObject(const YLOSSPutObjectRequest& request, QObject* context,
                   Completion<YLOSSPutObjectResponse> completion);
    void getObjectMeta(const YLOSSGetObjectMetaRequest& request, QObject* context,
                       Completion<YLOSSGetObjectMetaResponse> completion);
    void listObjects(const YLOSSListObjectsRequest& request, QObject* context,
                     Completion<YLOSSListObjectsResponse> completion);
    // Fails at once, sending nothing, when either key is empty.
    void copyObject(const YLOSSCopyObjectRequest& request, QObject* context,
                    Completion<YLOSSCopyObjectResponse> completion);

    // "Thu, 05 Mar 2026 14:30:00 GMT"
    static QString getNowDateByGMT(const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The request's bucket when given, else the credentials'.
    QString getBucketName(const QString& bucketName) const;
    // The content type of a format; empty for a format it does not know.
    static QString formatFileMIMEType(const QString& format);
    // The children of an XML reply's root as a dictionary: texts for text-only elements, lists for
    // repeated names, dictionaries otherwise. Malformed XML is an error.
    static YLResult<QVariantMap> dictionaryByResponseData(const QByteArray& data);

private:
    struct Private;
    std::shared_ptr<Private> d;
};
