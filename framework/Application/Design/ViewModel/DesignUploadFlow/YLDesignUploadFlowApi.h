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

#include <functional>
#include <memory>
#include <optional>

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

    // Storage credentials are reused for this long after they arrived.
    static constexpr qint64 CredentialLifetimeSeconds = 1200000;

    explicit YLDesignUploadFlowApi(YLRequest& request = YLRequest::instance(), QObject* parent = nullptr);
    ~YLDesignUploadFlowApi() override;

    YLRequest& request() const { return m_request; }

    // Whether the app already holds an artboard with this client id.
    void getArtboardInfo(const QString& teamID, const QString& appID, const QString& clientID, Success success,
                         Failure failure);
    // Whether the team's plan allows uploading these artboards ("upsert" in the payload).
    void checkUploadLimit(const QString& teamID, const QString& appID, const QStringList& pageClients,
                          Success success, Failure failure);
    // The artboards ({"clientID", "clientHash"} each) that changed since their last upload.
    void checkNeedUpload(const QString& appID, const QVariantList& artboards, Success success, Failure failure);
    // The states of an artboard's cloud page.
    void getAllStateOfPage(const QString& appID, const QString& clientID, const QString& groupID, Success success,
                           Failure failure);
    // How many cloud artboards of the group are not in the list.
    void getCloudDeletedArtboardCount(const QString& appID, const QStringList& clientIDArr, const QString& groupID,
                                      Success success, Failure failure);
    // Deletes the cloud artboards of the group that are not in the list.
    void syncLocalToCloud(const QString& appID, const QString& groupID, const QStringList& clientIDArr,
                          Success success, Failure failure);
    // The app's group tree.
    void getSketchGroup(const QString& appID, Success success, Failure failure);
    // A new group; without a dir id the body has no "dirID" at all.
    void createGroup(const QString& appID, const QString& parentID, const QString& name, const QString& moduleID,
                     const std::optional<QString>& dirID, Success success, Failure failure);
    void uploadPages(const QVariantMap& body, Success success, Failure failure);
    void coverStateOfPage(const QString& pageID, const QVariantMap& params, Success success, Failure failure);
    // The body's "appID" is replaced by the given app id.
    void createStateOfPage(const QString& appID, const QVariantMap& params, Success success, Failure failure);
    void asyncSourceFilePath(const QString& appID, const QString& groupID, const QVariantMap& params,
                             Success success, Failure failure);
    void checkNetwork(Success success, Failure failure);

    // --- Object-storage credentials (never written to disk) ---
    // A storage client from the cache, else after one fetch that later callers wait for. May be called
    // from any thread; the callbacks run on the main thread.
    void getOSSClient(ClientSuccess success, Failure failure);
    YLOSSCredentials& credentials() const { return *m_credentials; }

    // A reply whose "code" is present and neither 0 nor 200, as the service's error.
    static std::optional<YLError> serviceFailure(const QJsonValue& reply);
    // "Content-Type: application/json;charset=UTF-8".
    static YLRequest::Headers jsonHeader();

private:
    YLRequest& m_request;
    YLOSSCredentials* m_credentials; // a child
};
