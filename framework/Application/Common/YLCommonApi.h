#pragma once

#include "Application/Common/YLOSSCredentials.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLResult.h"

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>

#include <functional>
#include <memory>
#include <optional>

class YLOSSClient;

// One caller waiting for the storage credentials that are being fetched.
using YLCommonApiOSSWait = YLOSSClientWait;

// The service calls that several windows share (network probe, user, upgrade check, teams, images
// through a local cache), the object-storage credentials, and the uploads of images and source
// files. Every owner makes its own instance. Callbacks run on the main thread, and only while the
// given context (by default the instance itself) lives.
class YLCommonApi final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLCommonApi)

public:
    using Success = YLRequest::Success;
    using Failure = YLRequest::Failure;
    using Progress = YLRequest::Progress;
    using ClientSuccess = std::function<void(const std::shared_ptr<YLOSSClient>& client)>;
    using DataSuccess = std::function<void(const QByteArray& data)>;
    using ExistSuccess = std::function<void(bool exists)>;
    using UpgradeSuccess = std::function<void(const QString& downloadURL)>;

    // Credentials are reused for this long after they arrived.
    static constexpr qint64 CredentialLifetimeSeconds = 3000000;
    // Images named by the service are fetched with this cap.
    static constexpr qint64 ImageSizeCap = qint64(64) << 20;
    // A reply that cannot be used: not JSON, or lacking what the call needs.
    static constexpr int InvalidReplyCode = YLOSSCredentials::InvalidReplyCode;

    explicit YLCommonApi(YLRequest& request, QObject* parent = nullptr);
    ~YLCommonApi() override;

    // --- Plain calls; the reply's "code" is for the caller to judge ---
    void checkNetwork(QObject* context, Success success, Failure failure);
    void getUserInfo(QObject* context, Success success, Failure failure);
    // Takes "pluginName", "version" and "platform" from the dictionary.
    void checkPluginUpgrade(const QVariantMap& info, QObject* context, Success success, Failure failure);
    // The same for this plug-in: its name, and the version and platform of its settings.
    void checkPluginUpgrade(QObject* context, Success success, Failure failure);
    // The upgrade check for this plug-in's settings; `forced` runs only when the service demands the
    // upgrade ("code" 1 and five "stars", numbers also as text).
    void checkForcedUpgrade(QObject* context, UpgradeSuccess forced, Failure failure);
    void getAllTeam(bool isNeedGuestTeams, QObject* context, Success success, Failure failure);
    void getCollaboratorTeam(QObject* context, Success success, Failure failure);
    void getTeamInfo(const QString& teamID, QObject* context, Success success, Failure failure);
    void changeTeam(const QString& teamID, QObject* context, Success success, Failure failure);

    // Image bytes from the local cache, else fetched into it.
    void loadImage(const QString& url, QObject* context, DataSuccess success, Failure failure);
    static QString imageCacheFolder();

    // --- Object-storage credentials ---
    // A storage client from the cache, else after one fetch that later callers wait for.
    void getOSSClient(QObject* context, ClientSuccess success, Failure failure);
    // With a waiter: queues it while a fetch runs (true) or declines (false). Without: releases
    // every waiter with the client, or with the error when one is given.
    bool changeWaits(const std::optional<YLCommonApiOSSWait>& wait, const std::optional<YLError>& error);
    QJsonObject lastOSSToken() const;
    qint64 lastOSSTokenTime() const;
    std::shared_ptr<YLOSSClient> ossClient() const;
    bool isWaiting() const;
    // Seconds since 1970, with fraction.
    void setClockForTesting(std::function<double()> now);

    // --- Uploads; success receives {"code": 0, "message": "", "payload": {"URL": address}} ---
    // Object storage for online accounts in Chinese, the service's file endpoints otherwise.
    void uploadImage(const QString& teamID, const QByteArray& imageData, const QString& format, bool isOnline,
                     bool isEnglish, QObject* context, Success success, Failure failure);
    void uploadSourceFile(const QString& teamID, const QByteArray& file, bool isOnline, bool isEnglish,
                          QObject* context, Progress progress, Success success, Failure failure);

    void uploadImageWithOSS(const QString& teamID, const QByteArray& imageData, const QString& format, QObject* context,
                            Success success, Failure failure);
    void uploadImageWithPD(const QString& teamID, const QByteArray& imageData, const QString& format, QObject* context,
                           Success success, Failure failure);
    void uploadImageWithFormdata(const QString& teamID, const QByteArray& imageData, const QString& format,
                                 const QString& objectKey, QObject* context, Progress progress, Success success,
                                 Failure failure);
    void uploadImageWithBase64(const QString& teamID, const QByteArray& imageData, const QString& format,
                               const QString& objectKey, QObject* context, Success success, Failure failure);
    // Whether the image is stored under its key, copying another name in its folder when needed.
    // Never fails: every failure means "not there".
    void checkImageExistWithOSS(const QString& teamID, const QString& format, const QString& bucketName,
                                const QString& objectDir, QObject* context, ExistSuccess success);
    // Copies the one object listed in `objectDir` to `key`; answers whether a copy was made. When
    // `stillWanted` says no after the listing, the copy is not sent and nothing answers.
    static void copyFromFolder(const std::shared_ptr<YLOSSClient>& client, const QString& bucketName,
                               const QString& objectDir, const QString& key, QObject* context, ExistSuccess success,
                               std::function<bool()> stillWanted = {});
    void checkImageExistWithAPI(const QString& teamID, const QString& format, const QString& objectDir,
                                QObject* context, ExistSuccess success);
    void uploadSourceFileWithOSS(const QString& teamID, const QByteArray& file, QObject* context, Progress progress,
                                 Success success, Failure failure);
    void uploadSourceFileWithBase64(const QString& teamID, const QByteArray& file, QObject* context, Progress progress,
                                    Success success, Failure failure);
    void uploadSourceFileWithFormdata(const QString& teamID, const QByteArray& file, QObject* context,
                                      Progress progress, Success success, Failure failure);

    // The service's file checks.
    void checkFileExist(const QString& key, const QString& teamID, QObject* context, ExistSuccess success,
                        Failure failure);
    void checkFileDirExist(const QString& key, const QString& teamID, QObject* context,
                           std::function<void(const QString& path)> success, Failure failure);
    void copyFile(const QString& key, const QString& sourceName, const QString& teamID, QObject* context,
                  ExistSuccess success, Failure failure);

    // Base64 in lines of 64 characters separated by CRLF.
    static QString base64Lines(const QByteArray& data);
    // A service path with each segment percent-encoded: pathOf({"team", id}) is "team/<id>".
    static QString pathOf(const QStringList& segments);

private:
    bool runOnOwnerThread(QObject* context, std::function<void()> work);
    void sendSourceFileWithBase64(const QString& teamID, const QByteArray& file, QObject* context, Progress progress,
                                  Success success, Failure failure);

    YLRequest& m_request;
    YLOSSCredentials* m_credentials; // a child
};
