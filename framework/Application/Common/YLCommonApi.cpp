/*
 * Sends the service requests that windows share, keeps downloaded images on disk, and stores
 * images and source files in object storage or through the service. Request callbacks are wrapped
 * by guarded, which ties them to the caller's context, while the requests themselves are tied to
 * this instance. The object-storage uploads and uploadImageWithPD derive a key from the content
 * and the team, look for that object first, and send the bytes only when it is not found. Methods
 * that may be entered from another thread start themselves again on the owner's thread through
 * runOnOwnerThread. The credentials live in m_credentials, and the uploads read the token only
 * after getOSSClient has answered.
 */
#include "Application/Common/YLCommonApi.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLOSSClient/YLOSSClient.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Common/YLURLConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPointer>
#include <QThread>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The value as a whole number, however the service wrote it.
int integerOf(const QJsonValue& value)
{
    // A string is trimmed and parsed, so 5, "5" and " 5 " all give 5. Unreadable text, a missing
    // field and a number with a fraction give 0.
    if (value.isString())
        return value.toString().trimmed().toInt();
    return value.toInt();
}

// Calls `callback` only while `context` lives.
template <typename... Args>
std::function<void(Args...)> guarded(QObject* context, std::function<void(Args...)> callback)
{
    // The QPointer turns null when the context is destroyed, so a late answer is dropped without a
    // call. An empty callback is skipped too, which lets callers pass none and still call the
    // wrapper.
    QPointer<QObject> guard(context);
    return [guard, callback = std::move(callback)](Args... args) {
        if (guard && callback)
            callback(args...);
    };
}

QJsonObject envelopeWithURL(const QJsonValue& url)
{
    // Gives an address that was worked out here, or taken from a reply of another shape, the form
    // of a service reply, so that a caller reads payload.URL whichever route the upload took.
    return {{u"code"_s, 0}, {u"message"_s, u""_s}, {u"payload"_s, QJsonObject{{u"URL"_s, url}}}};
}

// An upload's reply as a failure: refused by its code, or without the address it exists to give.
std::optional<YLError> uploadFailure(const QJsonValue& reply, const QJsonValue& address)
{
    // The refusal is tested first, so the service's own error wins over the general one for a
    // missing address. The address comes as a separate argument because the endpoints place it
    // differently: in payload.URL for a form upload, in payload itself for a base64 one.
    if (auto refused = YLReplyEnvelope(reply).failure())
        return refused;
    if (address.isUndefined() || address.isNull() || (address.isString() && address.toString().isEmpty()))
        return YLError{YLCommonApi::InvalidReplyCode, u"the service's reply holds no address"_s};
    return std::nullopt;
}

} // namespace

// The request object is kept by reference and also handed to the credentials, so it must outlive
// this instance. The credentials object is a child and is deleted with it.
YLCommonApi::YLCommonApi(YLRequest& request, QObject* parent)
    : QObject(parent), m_request(request), m_credentials(new YLOSSCredentials(request, CredentialLifetimeSeconds, this))
{
}

YLCommonApi::~YLCommonApi() = default;

// True means the caller is already on this instance's thread and should carry on. False means
// `work` has been queued there and the caller must return at once, or the job would run twice.
// `work` calls the same method again, and on that second entry the thread test passes.
bool YLCommonApi::runOnOwnerThread(QObject* context, std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        return true;
    // The context is tested again just before the queued work runs, since it may be destroyed
    // while the call waits in the event queue.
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

void YLCommonApi::setClockForTesting(std::function<double()> now)
{
    m_credentials->setClockForTesting(std::move(now));
}

QString YLCommonApi::pathOf(const QStringList& segments)
{
    // A slash inside a segment is encoded as well, so an id of "a/b" stays one segment: "team" and
    // "a/b" give "team/a%2Fb". The encoded text is plain ASCII, which makes the Latin-1 conversion
    // lossless.
    QStringList encoded;
    for (const QString& segment : segments)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    return encoded.join(u'/');
}

QString YLCommonApi::base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // 100 bytes encode to 136 characters, which make lines of 64, 64 and 8 with two separators,
    // 140 in all; the reserve is 136 + 2 * 2 = 140. When the length is an exact multiple of 64 it
    // reserves two more than needed.
    lines.reserve(encoded.size() + encoded.size() / 64 * 2);
    for (qsizetype start = 0; start < encoded.size(); start += 64) {
        // The separator goes before each line but the first, so the text never ends in a line
        // break, and empty data gives an empty string.
        if (start > 0)
            lines.append("\r\n");
        lines.append(encoded.mid(start, 64));
    }
    return QString::fromLatin1(lines);
}

// --- Plain calls ------------------------------------------------------------------------------

void YLCommonApi::checkNetwork(QObject* context, Success success, Failure failure)
{
    // Two lifetimes are in play here and in the calls below: the request belongs to this instance,
    // the callbacks to `owner`. A window that closes early silences its own callbacks, and a null
    // context makes both the same object.
    QObject* owner = context ? context : this;
    m_request.get(u"utils/foo"_s, {}, {}, this, guarded(owner, std::move(success)), guarded(owner, std::move(failure)));
}

void YLCommonApi::getUserInfo(QObject* context, Success success, Failure failure)
{
    QObject* owner = context ? context : this;
    // The milliseconds since 1970 make the address differ from one call to the next, so an HTTP
    // cache keyed by address has no older user reply to return.
    const QString rnd = QString::asprintf("%.0f", double(QDateTime::currentMSecsSinceEpoch()));
    m_request.get(u"user/info"_s, {{u"rnd"_s, rnd}}, {}, this, guarded(owner, std::move(success)),
                  guarded(owner, std::move(failure)));
}

void YLCommonApi::checkPluginUpgrade(const QVariantMap& info, QObject* context, Success success, Failure failure)
{
    QObject* owner = context ? context : this;
    // Query values are encoded, so a setting cannot add parameters of its own.
    m_request.get(u"software/checkUpdateForQiroPlugin"_s,
                  {{u"name"_s, info.value(u"pluginName"_s).toString()},
                   {u"version"_s, info.value(u"version"_s).toString()},
                   {u"platform"_s, info.value(u"platform"_s).toString()}},
                  {}, this, guarded(owner, std::move(success)), guarded(owner, std::move(failure)));
}

void YLCommonApi::checkPluginUpgrade(QObject* context, Success success, Failure failure)
{
    // A setting that is not there becomes an empty string, and the check is still sent.
    const QVariantMap info{{u"pluginName"_s, u"yalvo-for-sketch"_s},
                           {u"version"_s, YLPluginConfigs::pluginVersion().value_or(QString())},
                           {u"platform"_s, YLPluginConfigs::platform().value_or(QString())}};
    checkPluginUpgrade(info, context, std::move(success), std::move(failure));
}

// Silence is a normal outcome: when the service answers but does not demand the upgrade, neither
// callback runs, so a caller must not wait for one. Code 1 with "stars" 5 or "5" calls `forced`;
// code 1 with 4 stars calls nothing. `failure` reports only a request that failed.
void YLCommonApi::checkForcedUpgrade(QObject* context, UpgradeSuccess forced, Failure failure)
{
    checkPluginUpgrade(
        context,
        [forced = std::move(forced)](const QJsonValue& reply) {
            const YLReplyEnvelope envelope(reply);
            const QJsonObject payload = envelope.payloadObject();
            if (forced && envelope.integerCode() == 1 && integerOf(payload.value(u"stars"_s)) == 5)
                forced(payload.value(u"downloadURL"_s).toString());
        },
        std::move(failure));
}

void YLCommonApi::getAllTeam(bool isNeedGuestTeams, QObject* context, Success success, Failure failure)
{
    QObject* owner = context ? context : this;
    // The query is part of the path text here. That needs no encoding, since the inserted value is
    // one of two fixed words.
    m_request.get(u"team?isNeedGuestTeams=%1"_s.arg(isNeedGuestTeams ? u"true"_s : u"false"_s), {}, {}, this,
                  guarded(owner, std::move(success)), guarded(owner, std::move(failure)));
}

void YLCommonApi::getCollaboratorTeam(QObject* context, Success success, Failure failure)
{
    QObject* owner = context ? context : this;
    m_request.get(u"team?collaboratorsOnly=true"_s, {}, {}, this, guarded(owner, std::move(success)),
                  guarded(owner, std::move(failure)));
}

void YLCommonApi::getTeamInfo(const QString& teamID, QObject* context, Success success, Failure failure)
{
    QObject* owner = context ? context : this;
    m_request.get(pathOf({u"team"_s, teamID}), {}, {}, this, guarded(owner, std::move(success)),
                  guarded(owner, std::move(failure)));
}

void YLCommonApi::changeTeam(const QString& teamID, QObject* context, Success success, Failure failure)
{
    QObject* owner = context ? context : this;
    m_request.patch(u"user/patch"_s, {{u"defaultQiroTeamID"_s, teamID}}, {}, this, guarded(owner, std::move(success)),
                    guarded(owner, std::move(failure)));
}

// --- Images through the cache ------------------------------------------------------------------

QString YLCommonApi::imageCacheFolder()
{
    return YLPlatformPaths::temporaryPath(u"yalvo-sketch-plugin/images"_s);
}

// Looks for a cached file first and downloads only when there is none that decodes as an image.
// Entries carry no age: once stored, an address is served from disk until its file is gone or no
// longer decodes.
void YLCommonApi::loadImage(const QString& url, QObject* context, DataSuccess success, Failure failure)
{
    QObject* owner = context ? context : this;
    auto ok = guarded(owner, std::move(success));
    auto fail = guarded(owner, std::move(failure));
    const QString folder = imageCacheFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        const YLError error{YLNetworkError::CannotWriteToFile, u"the image cache folder is not usable"_s};
        // Queued, so the failure arrives from the event loop after loadImage has returned, and a
        // caller can finish its own setup first. The cached answer below is delivered the same
        // way.
        QMetaObject::invokeMethod(
            this, [fail, error] { fail(error); }, Qt::QueuedConnection);
        return;
    }
    // The file name depends on the address alone, so asking for the same address again finds the
    // same file.
    const QString path = QDir(folder).filePath(YLCommonUtils::stringHashDigest(url));
    QFile cached(path);
    if (cached.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = cached.readAll();
        cached.close();
        // The image is decoded only as a test, and the caller receives the original bytes. A file
        // that fails the test is removed before the download, so it is not left behind if the
        // download fails as well.
        if (!QImage::fromData(bytes).isNull()) {
            QMetaObject::invokeMethod(
                this, [ok, bytes] { ok(bytes); }, Qt::QueuedConnection);
            return;
        }
        QFile::remove(path);
    }
    const QString referer = YLURLConfig::chineseURLs().value(u"homeDomain"_s);
    m_request.fetchToFile(url, path, {{u"Referer"_s, referer}}, ImageSizeCap, this, {},
                          [url, path, ok, fail](const YLReply& reply) {
                              if (reply.error) {
                                  // The cache file is only ever replaced whole, so a failure leaves none behind.
                                  YL_LOG(u"download image error: %1"_s.arg(YLLog::redactedUrl(url)));
                                  fail(*reply.error);
                                  return;
                              }
                              // The body went to the cache file, so the bytes are read back from
                              // there. If the file cannot be opened, the call fails even though
                              // the download succeeded.
                              QFile file(path);
                              if (!file.open(QIODevice::ReadOnly)) {
                                  fail(YLError{YLNetworkError::CannotWriteToFile, file.errorString()});
                                  return;
                              }
                              ok(file.readAll());
                          });
}

// --- Object-storage credentials ----------------------------------------------------------------

QJsonObject YLCommonApi::lastOSSToken() const
{
    return m_credentials->lastOSSToken();
}

qint64 YLCommonApi::lastOSSTokenTime() const
{
    return m_credentials->lastOSSTokenTime();
}

std::shared_ptr<YLOSSClient> YLCommonApi::ossClient() const
{
    return m_credentials->ossClient();
}

bool YLCommonApi::isWaiting() const
{
    return m_credentials->isWaiting();
}

void YLCommonApi::getOSSClient(QObject* context, ClientSuccess success, Failure failure)
{
    m_credentials->getOSSClient(context ? context : this, std::move(success), std::move(failure));
}

bool YLCommonApi::changeWaits(const std::optional<YLCommonApiOSSWait>& wait, const std::optional<YLError>& error)
{
    return m_credentials->changeWaits(wait, error);
}

// --- Uploads -----------------------------------------------------------------------------------

void YLCommonApi::uploadImage(const QString& teamID, const QByteArray& imageData, const QString& format, bool isOnline,
                              bool isEnglish, QObject* context, Success success, Failure failure)
{
    if (isOnline && !isEnglish)
        uploadImageWithOSS(teamID, imageData, format, context, std::move(success), std::move(failure));
    else
        uploadImageWithPD(teamID, imageData, format, context, std::move(success), std::move(failure));
}

void YLCommonApi::uploadSourceFile(const QString& teamID, const QByteArray& file, bool isOnline, bool isEnglish,
                                   QObject* context, Progress progress, Success success, Failure failure)
{
    if (isOnline && !isEnglish)
        uploadSourceFileWithOSS(teamID, file, context, std::move(progress), std::move(success), std::move(failure));
    else
        uploadSourceFileWithBase64(teamID, file, context, std::move(progress), std::move(success), std::move(failure));
}

// Works in four steps: get a client, derive the key from the image bytes, look for the object or a
// copy of it, and upload only if both are missing. The same bytes from the same team in the same
// format give the same key, so a repeated upload ends at the lookup.
void YLCommonApi::uploadImageWithOSS(const QString& teamID, const QByteArray& imageData, const QString& format,
                                     QObject* context, Success success, Failure failure)
{
    // The lambda copies its arguments instead of moving them, because they are still needed below
    // when this already is the right thread.
    if (!runOnOwnerThread(context,
                          [=, this] { uploadImageWithOSS(teamID, imageData, format, context, success, failure); }))
        return;
    QObject* owner = context ? context : this;
    auto ok = guarded(owner, std::move(success));
    auto fail = guarded(owner, std::move(failure));
    getOSSClient(
        this,
        [=, this](const std::shared_ptr<YLOSSClient>& client) {
            const QString folder = YLCommonUtils::generateOSSImageDir(imageData);
            const QString key = u"%1/%2.%3"_s.arg(folder, teamID, format);
            // Read inside the callback, because before the client arrives there may be no token
            // yet. The address and the bucket both come from this one copy, so they belong to the
            // same credentials.
            const QJsonObject token = lastOSSToken();
            // The address follows from the key alone, so one result serves both an object that was
            // already there and a fresh upload.
            const QJsonObject result = envelopeWithURL(u"%1/%2"_s.arg(token.value(u"cdn"_s).toString(), key));
            checkImageExistWithOSS(
                teamID, format, token.value(u"bucket"_s).toString(), folder, this, [=, this](bool exists) {
                    if (exists) {
                        ok(result);
                        return;
                    }
                    YLOSSPutObjectRequest put;
                    put.objectKey = key;
                    put.format = format;
                    put.data = imageData;
                    // Calling an empty std::function throws, so the request carries one that does
                    // nothing.
                    put.progress = [](qint64, qint64) {};
                    client->putObject(put, this, [ok, fail, result](const YLResult<YLOSSPutObjectResponse>& done) {
                        if (done)
                            ok(result);
                        else
                            fail(done.error());
                    });
                });
        },
        fail);
}

// Asks for the exact key first, then for any object in the same folder that can be copied to it.
// Every path ends in one yes or no, so the caller needs no error branch: a "no" costs at most an
// upload.
void YLCommonApi::checkImageExistWithOSS(const QString& teamID, const QString& format, const QString& bucketName,
                                         const QString& objectDir, QObject* context, ExistSuccess success)
{
    QObject* owner = context ? context : this;
    auto answer = guarded(owner, std::move(success));
    const QString key = u"%1/%2.%3"_s.arg(objectDir, teamID, format);
    getOSSClient(
        this,
        [=, this](const std::shared_ptr<YLOSSClient>& client) {
            YLOSSListObjectsRequest exact;
            exact.bucketName = bucketName;
            exact.prefix = key;
            // One entry is enough: object storage lists keys in alphabetical order, so "d/t.png"
            // comes before "d/t.png.bak" and is the first match if it exists.
            exact.maxKeys = 1;
            client->listObjects(exact, this, [=, this](const YLResult<YLOSSListObjectsResponse>& listed) {
                // Only the object itself counts, not another name that merely begins like it.
                if (listed && listed->contentsList.size() == 1 && listed->contentsList.first().key == key) {
                    answer(true);
                    return;
                }
                // A listing that failed comes here as well as one that found nothing. If storage
                // cannot be reached, the second listing fails too and the answer is false.
                copyFromFolder(client, bucketName, objectDir, key, this, answer);
            });
        },
        // Without a client the object cannot be found; the caller goes on to upload.
        [answer](const YLError&) { answer(false); });
}

// Lists one object of the folder and has storage copy it to `key`. It is static and uses no
// instance state, and `success` is not wrapped here, so a caller that needs a guard must pass a
// guarded callback, as checkImageExistWithOSS does.
void YLCommonApi::copyFromFolder(const std::shared_ptr<YLOSSClient>& client, const QString& bucketName,
                                 const QString& objectDir, const QString& key, QObject* context, ExistSuccess success,
                                 std::function<bool()> stillWanted)
{
    YLOSSListObjectsRequest folder;
    folder.bucketName = bucketName;
    // The closing slash keeps the match inside this folder: without it the prefix "img/ab" would
    // also match "img/abc/t.png", which holds different bytes.
    folder.prefix = objectDir + u'/';
    folder.maxKeys = 1;
    folder.stillWanted = stillWanted;
    // The lambda captures the shared pointer by value, so the client stays alive until the listing
    // has answered and the copy has been sent.
    client->listObjects(folder, context, [=](const YLResult<YLOSSListObjectsResponse>& inFolder) {
        if (!inFolder || inFolder->contentsList.size() != 1 || inFolder->contentsList.first().key.isEmpty()) {
            success(false);
            return;
        }
        if (stillWanted && !stillWanted())
            return;
        // The folder is named by the content hash: any object in it holds the same bytes.
        YLOSSCopyObjectRequest copy;
        // Source and destination are in the same bucket, so the bytes are copied within storage
        // and not sent again from this machine. A failed copy answers false, which makes the
        // callers in this class upload.
        copy.srcBucketName = bucketName;
        copy.srcObjectKey = inFolder->contentsList.first().key;
        copy.dstBucketName = bucketName;
        copy.dstObjectKey = key;
        copy.stillWanted = stillWanted;
        client->copyObject(copy, context,
                           [success](const YLResult<YLOSSCopyObjectResponse>& copied) { success(bool(copied)); });
    });
}

// Stores an image through the service's own endpoints: existence check, then a form upload, then a
// base64 upload if that one fails. The caller hears nothing of the failed form upload; an error
// that reaches `failure` comes from the base64 attempt.
void YLCommonApi::uploadImageWithPD(const QString& teamID, const QByteArray& imageData, const QString& format,
                                    QObject* context, Success success, Failure failure)
{
    if (!runOnOwnerThread(context,
                          [=, this] { uploadImageWithPD(teamID, imageData, format, context, success, failure); }))
        return;
    QObject* owner = context ? context : this;
    auto ok = guarded(owner, std::move(success));
    auto fail = guarded(owner, std::move(failure));
    const QString folder = YLCommonUtils::generateOSSImageDir(imageData);
    const QString key = u"%1/%2.%3"_s.arg(folder, teamID, format);
    checkImageExistWithAPI(teamID, format, folder, this, [=, this](bool exists) {
        if (exists) {
            // This address is the key with a leading slash and no host, because no storage token
            // is involved on this route.
            ok(envelopeWithURL(u"/%1"_s.arg(key)));
            return;
        }
        // Shared by the two ways the form upload can fail, a request error and an unusable reply.
        // Its own failure goes straight to `fail`, so there is no second round.
        const auto fallBack = [=, this] {
            uploadImageWithBase64(
                teamID, imageData, format, key, this,
                [ok, fail](const QJsonValue& reply) {
                    // Here the payload is the address itself, not an object with a URL field, so
                    // it is wrapped again before it reaches the caller.
                    const QJsonValue address = reply.toObject().value(u"payload"_s);
                    if (const auto failed = uploadFailure(reply, address)) {
                        fail(*failed);
                        return;
                    }
                    ok(envelopeWithURL(address));
                },
                fail);
        };
        uploadImageWithFormdata(
            teamID, imageData, format, key, this, {},
            [ok, fallBack](const QJsonValue& reply) {
                // A form upload that failed is tried once more as a base64 upload.
                const QJsonValue address = reply.toObject().value(u"payload"_s).toObject().value(u"URL"_s);
                if (uploadFailure(reply, address)) {
                    fallBack();
                    return;
                }
                ok(envelopeWithURL(address));
            },
            [fallBack](const YLError&) { fallBack(); });
    });
}

// Sends the raw bytes together with the key the caller has computed, the same key the existence
// check asks for. The reply is passed on unjudged, so `success` may receive a refusal;
// uploadImageWithPD tests for that.
void YLCommonApi::uploadImageWithFormdata(const QString& teamID, const QByteArray& imageData, const QString& format,
                                          const QString& objectKey, QObject* context, Progress progress,
                                          Success success, Failure failure)
{
    QObject* owner = context ? context : this;
    m_request.postImageWithFormdata(
        pathOf({u"file"_s, u"image"_s, teamID}),
        {{u"imageData"_s, imageData}, {u"imageName"_s, teamID}, {u"objectKey"_s, objectKey}, {u"ext"_s, format}}, {},
        this, std::move(progress), guarded(owner, std::move(success)), guarded(owner, std::move(failure)));
}

// Carries the image as text in a JSON body. As with the form upload, `success` gets the service's
// reply as it came and has to check it for a refusal.
void YLCommonApi::uploadImageWithBase64(const QString& teamID, const QByteArray& imageData, const QString& format,
                                        const QString& objectKey, QObject* context, Success success, Failure failure)
{
    QObject* owner = context ? context : this;
    m_request.postImageWithBase64(
        pathOf({u"file"_s, u"image"_s, u"base64"_s, teamID}),
        {{u"data"_s, base64Lines(imageData)}, {u"name"_s, u"%1.%2"_s.arg(teamID, format)}, {u"objectKey"_s, objectKey}},
        {{u"Content-Type"_s, u"application/json;charset=UTF-8"_s}}, this, guarded(owner, std::move(success)),
        guarded(owner, std::move(failure)));
}

// The counterpart of checkImageExistWithOSS over the service: up to three requests in a row, for
// the exact key, for the folder, and for a copy. `absent` turns a failure of any of them into "not
// there", so the caller goes on to upload.
void YLCommonApi::checkImageExistWithAPI(const QString& teamID, const QString& format, const QString& objectDir,
                                         QObject* context, ExistSuccess success)
{
    QObject* owner = context ? context : this;
    auto answer = guarded(owner, std::move(success));
    const QString key = u"%1/%2.%3"_s.arg(objectDir, teamID, format);
    const auto absent = [answer](const YLError&) { answer(false); };
    checkFileExist(
        key, teamID, this,
        [=, this](bool exists) {
            if (exists) {
                answer(true);
                return;
            }
            checkFileDirExist(
                objectDir, teamID, this,
                [=, this](const QString& path) {
                    // An empty path means the folder holds nothing to copy. Otherwise the path
                    // names the source of the copy.
                    if (path.isEmpty()) {
                        answer(false);
                        return;
                    }
                    copyFile(key, path, teamID, this, answer, absent);
                },
                absent);
        },
        absent);
}

void YLCommonApi::checkFileExist(const QString& key, const QString& teamID, QObject* context, ExistSuccess success,
                                 Failure failure)
{
    QObject* owner = context ? context : this;
    auto answer = guarded(owner, std::move(success));
    m_request.post(
        u"plugin/file/isExists"_s, {{u"key"_s, key}, {u"teamID"_s, teamID}}, {}, this,
        [answer](const QJsonValue& reply) {
            // Going through QVariant accepts more than a JSON boolean: 1 and "true" count as true,
            // while 0, "0", "false" and a missing field count as false. QJsonValue's own toBool
            // would read the number 1 as false.
            answer(reply.toObject().value(u"payload"_s).toObject().value(u"isExists"_s).toVariant().toBool());
        },
        guarded(owner, std::move(failure)));
}

void YLCommonApi::checkFileDirExist(const QString& key, const QString& teamID, QObject* context,
                                    std::function<void(const QString& path)> success, Failure failure)
{
    QObject* owner = context ? context : this;
    auto answer = guarded(owner, std::move(success));
    m_request.post(
        u"plugin/file/dir/isExists"_s, {{u"key"_s, key}, {u"teamID"_s, teamID}}, {}, this,
        [answer](const QJsonValue& reply) {
            // A missing path, or one that is not text, becomes an empty string, which
            // checkImageExistWithAPI takes as "nothing found".
            answer(reply.toObject().value(u"payload"_s).toObject().value(u"path"_s).toString());
        },
        guarded(owner, std::move(failure)));
}

void YLCommonApi::copyFile(const QString& key, const QString& sourceName, const QString& teamID, QObject* context,
                           ExistSuccess success, Failure failure)
{
    QObject* owner = context ? context : this;
    auto answer = guarded(owner, std::move(success));
    m_request.post(
        u"plugin/file/copy"_s, {{u"key"_s, key}, {u"teamID"_s, teamID}, {u"sourceName"_s, sourceName}}, {}, this,
        // A copy the service refused did not make the file exist.
        [answer](const QJsonValue& reply) { answer(!YLReplyEnvelope(reply).refusal()); },
        guarded(owner, std::move(failure)));
}

// Stores a source file under the hash of its bytes and the team, after asking whether that exact
// object exists. Unlike the image upload it does not look for a copy under another team's name, so
// the same file from two teams is uploaded twice.
void YLCommonApi::uploadSourceFileWithOSS(const QString& teamID, const QByteArray& file, QObject* context,
                                          Progress progress, Success success, Failure failure)
{
    if (!runOnOwnerThread(context,
                          [=, this] { uploadSourceFileWithOSS(teamID, file, context, progress, success, failure); }))
        return;
    QObject* owner = context ? context : this;
    auto ok = guarded(owner, std::move(success));
    auto fail = guarded(owner, std::move(failure));
    getOSSClient(
        this,
        [=, this](const std::shared_ptr<YLOSSClient>& client) {
            const QString key = u"qiro/sketch/file/%1/%2.sketch"_s.arg(YLCommonUtils::computeHashForData(file), teamID);
            const QJsonObject token = lastOSSToken();
            const QJsonObject result = envelopeWithURL(u"%1/%2"_s.arg(token.value(u"cdn"_s).toString(), key));
            YLOSSGetObjectMetaRequest meta;
            meta.bucketName = token.value(u"bucket"_s).toString();
            meta.objectKey = key;
            client->getObjectMeta(meta, this, [=, this](const YLResult<YLOSSGetObjectMetaResponse>& stored) {
                // The status is compared as text. Any other outcome, a failed query included,
                // leads to the upload, which at worst writes the same bytes to the same key again.
                // When the object is found, no progress is reported at all.
                if (stored && stored->statusCode == u"200"_s) {
                    ok(result);
                    return;
                }
                YLOSSPutObjectRequest put;
                put.bucketName = meta.bucketName;
                put.objectKey = key;
                put.format = u"sketch"_s;
                put.data = file;
                // The caller may pass no progress function, so an empty one is replaced by one
                // that does nothing.
                put.progress = progress ? progress : Progress([](qint64, qint64) {});
                client->putObject(put, this, [ok, fail, result](const YLResult<YLOSSPutObjectResponse>& done) {
                    if (done)
                        ok(result);
                    else
                        fail(done.error());
                });
            });
        },
        fail);
}

void YLCommonApi::uploadSourceFileWithBase64(const QString& teamID, const QByteArray& file, QObject* context,
                                             Progress progress, Success success, Failure failure)
{
    // The first report runs on the calling thread, before anything is sent.
    if (progress)
        progress(0, 100);
    // The sending is a method of its own because it may start again on the owner's thread. That
    // second entry does not pass through here, so the opening report is made once.
    sendSourceFileWithBase64(teamID, file, context, std::move(progress), std::move(success), std::move(failure));
}

void YLCommonApi::sendSourceFileWithBase64(const QString& teamID, const QByteArray& file, QObject* context,
                                           Progress progress, Success success, Failure failure)
{
    if (!runOnOwnerThread(context,
                          [=, this] { sendSourceFileWithBase64(teamID, file, context, progress, success, failure); }))
        return;
    QObject* owner = context ? context : this;
    auto ok = guarded(owner, std::move(success));
    auto fail = guarded(owner, std::move(failure));
    // The wrapper may be called even when no progress function was given, so the report below
    // needs no test.
    auto report = guarded(owner, std::move(progress));
    m_request.put(
        pathOf({u"file"_s, u"base64"_s, teamID}),
        {{u"data"_s, base64Lines(file)}, {u"name"_s, u"%1.sketch"_s.arg(teamID)}},
        {{u"Content-Type"_s, u"application/json;charset=UTF-8"_s}}, this,
        [ok, fail, report](const QJsonValue& reply) {
            // The reply's payload is the address; without one there is nothing to report.
            const YLReplyEnvelope envelope(reply);
            const QJsonValue address = envelope.payload();
            if (const auto failed = uploadFailure(reply, address)) {
                fail(*failed);
                return;
            }
            // Completion is reported before success, and only for a usable reply; after a failure
            // the progress stays at its first value.
            report(100, 100);
            // The bare address becomes an object with a URL field, the shape that the other upload
            // routes hand to their callers.
            ok(envelope.withPayload(QJsonObject{{u"URL"_s, address}}));
        },
        fail);
}

void YLCommonApi::uploadSourceFileWithFormdata(const QString& teamID, const QByteArray& file, QObject* context,
                                               Progress progress, Success success, Failure failure)
{
    QObject* owner = context ? context : this;
    // The same name is sent as the file name and as the end of the save key: team "t1" gives
    // "t1.sketch" and a key ending in "-t1.sketch". The reply goes to `success` unjudged.
    const QString fileName = u"%1.sketch"_s.arg(teamID);
    m_request.postFileWithFormdata(pathOf({u"file"_s, teamID}),
                                   {{u"file"_s, file},
                                    {u"fileName"_s, fileName},
                                    {u"saveKey"_s, u"%1-%2"_s.arg(YLCommonUtils::getSourceFileSaveKey(), fileName)}},
                                   {}, this, std::move(progress), guarded(owner, std::move(success)),
                                   guarded(owner, std::move(failure)));
}
