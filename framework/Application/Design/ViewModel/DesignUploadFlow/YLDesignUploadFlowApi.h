#pragma once

#include "Application/Common/YLOSSCredentials.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class YLCommonApi;
class YLOSSClient;

// One caller waiting for the storage credentials of a run.
using YLDesignUploadFlowApiOSSWait = YLOSSClientWait;

// An upload run's own client of the service: one instance per run, handed to the steps that talk to the
// service. Each call wraps one endpoint and hands back the reply as the request layer decodes it,
// whatever its "code"; the caller judges it. Callbacks run on the main thread, and only while the client
// lives. Identifiers put into paths are percent-encoded per segment.
class YLDesignUploadFlowApi final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignUploadFlowApi)

public:
    using Success = YLRequest::Success;
    using Failure = YLRequest::Failure;
    using Progress = YLRequest::Progress;
    using ClientSuccess = YLOSSCredentials::ClientSuccess;
    using ExistSuccess = std::function<void(bool exists)>;

    // Storage credentials are reused for this long after they arrived.
    static constexpr qint64 CredentialLifetimeSeconds = 1200000;

    explicit YLDesignUploadFlowApi(YLRequest& request, QObject* parent = nullptr);
    ~YLDesignUploadFlowApi() override;

    YLRequest& request() const { return m_request; }

    // Once the run has ended nothing more is sent: a chain of requests (credentials, lookups, copies,
    // uploads, retries, polls) stops before its next request and calls nothing. Requests already out are
    // not aborted. Main thread.
    void stopSending() { m_stopped = true; }
    bool isSending() const { return !m_stopped; }

    // Whether the app already holds an artboard with this client id.
    void getArtboardInfo(const QString& teamID, const QString& appID, const QString& clientID, Success success,
                         Failure failure);
    // Whether the team's plan allows uploading these artboards ("upsert" in the payload).
    void checkUploadLimit(const QString& teamID, const QString& appID, const QStringList& pageClients, Success success,
                          Failure failure);
    // The artboards ({"clientID", "clientHash"} each) that changed since their last upload.
    void checkNeedUpload(const QString& appID, const QVariantList& artboards, Success success, Failure failure);
    // The states of an artboard's cloud page.
    void getAllStateOfPage(const QString& appID, const QString& clientID, const QString& groupID, Success success,
                           Failure failure);
    // How many cloud artboards of the group are not in the list.
    void getCloudDeletedArtboardCount(const QString& appID, const QStringList& clientIDArr, const QString& groupID,
                                      Success success, Failure failure);
    // Deletes the cloud artboards of the group that are not in the list.
    void syncLocalToCloud(const QString& appID, const QString& groupID, const QStringList& clientIDArr, Success success,
                          Failure failure);
    // The app's group tree.
    void getSketchGroup(const QString& appID, Success success, Failure failure);
    // A new group; without a dir id the body has no "dirID" at all.
    void createGroup(const QString& appID, const QString& parentID, const QString& name, const QString& moduleID,
                     const std::optional<QString>& dirID, Success success, Failure failure);
    void uploadPages(const QVariantMap& body, Success success, Failure failure);
    void coverStateOfPage(const QString& pageID, const QVariantMap& params, Success success, Failure failure);
    // The body's "appID" is replaced by the given app id.
    void createStateOfPage(const QString& appID, const QVariantMap& params, Success success, Failure failure);
    void asyncSourceFilePath(const QString& appID, const QString& groupID, const QVariantMap& params, Success success,
                             Failure failure);
    void checkNetwork(Success success, Failure failure);

    // --- Object-storage credentials (never written to disk) ---
    // A storage client from the cache, else after one fetch that later callers wait for. May be called
    // from any thread; the callbacks run on the main thread.
    void getOSSClient(ClientSuccess success, Failure failure);
    YLOSSCredentials& credentials() const { return *m_credentials; }

    // "Content-Type: application/json;charset=UTF-8".
    static YLRequest::Headers jsonHeader();

    // --- Uploads; success receives an envelope whose "payload" holds the address ---
    // The object storage serves online accounts in Chinese, the service's file endpoints every other.
    static bool usesObjectStorage(bool isOnline, bool isEnglish) { return isOnline && !isEnglish; }

    // Design data; "payload" is the address text. A refusal of the service is a failure.
    void uploadJSONFile(const QString& teamID, const QByteArray& file, bool isOnline, bool isEnglish, Success success,
                        Failure failure);
    // An image; "payload" is {"URL": address}. `layerPath` only names the layer in the log. A second
    // request (the Base64 retry) is sent only while `stillWanted` says so; when it does not, no callback runs.
    void uploadImage(const QString& teamID, const QByteArray& imageData, const QString& format, bool isOnline,
                     bool isEnglish, const QString& layerPath, Success success, Failure failure,
                     std::function<bool()> stillWanted = {});
    void uploadImageWithOSS(const QString& teamID, const QByteArray& imageData, const QString& format, Success success,
                            Failure failure);
    void uploadImageWithPD(const QString& teamID, const QByteArray& imageData, const QString& format,
                           const QString& layerPath, Success success, Failure failure,
                           std::function<bool()> stillWanted = {});
    // Whether "<objectDir>/<name>.<format>" is stored, copying another object of its folder there first
    // when there is one. Never fails: every failure answers no.
    void checkImageExistWithOSS(const QString& name, const QString& format, const QString& bucketName,
                                const QString& objectDir, ExistSuccess success);
    void uploadImageWithFormdata(const QString& teamID, const QByteArray& imageData, const QString& format,
                                 const QString& objectKey, Progress progress, Success success, Failure failure);
    void uploadImageWithBase64(const QString& teamID, const QByteArray& imageData, const QString& format,
                               const QString& objectKey, Success success, Failure failure);
    // The document's file; "payload" is {"URL": address}. May be called from any thread.
    void uploadSourceFile(const QString& teamID, const QByteArray& file, bool isOnline, bool isEnglish,
                          Progress progress, Success success, Failure failure);
    void uploadSourceFileWithOSS(const QString& teamID, const QByteArray& file, Progress progress, Success success,
                                 Failure failure);
    // The file route reports no progress.
    void uploadSourceFileWithBase64(const QString& teamID, const QByteArray& file, Progress progress, Success success,
                                    Failure failure);

    // --- Kept with the client; no run calls them ---
    void uploadSourceFileWithFormdata(const QString& teamID, const QByteArray& file, Progress progress, Success success,
                                      Failure failure);
    void checkImageExistWithAPI(const QString& name, const QString& format, const QString& objectDir,
                                ExistSuccess success);
    void checkFileExist(const QString& key, const QString& teamID, ExistSuccess success, Failure failure);
    void checkFileDirExist(const QString& key, const QString& teamID, std::function<void(const QString& path)> success,
                           Failure failure);
    void copyFile(const QString& key, const QString& sourceName, const QString& teamID, ExistSuccess success,
                  Failure failure);

    // Large files in slices of this many bytes; progress counts slices.
    static constexpr qsizetype FileSliceSize = 5242880;
    static constexpr int SliceErrorCode = -10000;
    // The slices of a file, the last holding the rest; none for an empty file.
    static QList<QByteArray> fileSlices(const QByteArray& file);
    void uploadFileByPoint(const QString& name, const QByteArray& file, Progress progress, Success success,
                           Failure failure);
    // Announces the file; success receives the task id once the service holds the whole file.
    void uploadFileSliceInfo(const QString& name, const QString& fileHash, const QList<QByteArray>& sliceList,
                             Progress onStepSuccess, std::function<void(const QString& taskID)> success,
                             Failure failure);
    // Sends slice `sliceNo` (from 1) and those the service asks for after it.
    void uploadFileSlice(int sliceNo, const QString& fileID, const QString& name, const QList<QByteArray>& sliceList,
                         Progress onStepSuccess, std::function<void(const QString& taskID)> success, Failure failure);
    // One poll of a merge task; "payload" is {"URL": address}, empty until the file is ready.
    void getSliceMergeResult(const QString& path, Success success, Failure failure);
    // How long the large-file upload waits between polls.
    void setPollIntervalForTesting(int milliseconds) { m_pollIntervalMs = milliseconds; }

private:
    YLRequest& m_request;
    std::atomic<bool> m_stopped = false;
    YLOSSCredentials* m_credentials; // a child

    // The uploads of the run's files.
    bool runOnOwnerThread(std::function<void()> work);
    void pollMergeTask(const QString& taskID, Success success, Failure failure);
    YLCommonApi* files();
    YLCommonApi* m_files = nullptr; // a child, made on first use; shares the file requests
    int m_pollIntervalMs = 3000;
};
