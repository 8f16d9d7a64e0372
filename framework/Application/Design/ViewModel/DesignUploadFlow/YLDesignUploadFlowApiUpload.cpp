/*
 * Sends design JSON, images, source files and large files, and hands each result back through
 * success and failure callbacks. For the first three, usesObjectStorage() picks the route: a
 * direct put through the client from getOSSClient(), or a request to the service itself. The
 * storage route builds its own reply envelope from the token's "cdn" value and the object key, so
 * callers read both routes alike. Large files go to the service in slices, one after another,
 * followed by polling for the merged address. isSending() is asked again after waits and before
 * most new requests; once it is false, a step simply returns and calls neither callback.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLOSSClient/YLOSSClient.h"
#include "Application/Common/YLReplyEnvelope.h"

#include <QDate>
#include <QJsonArray>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Prefix of the slice errors; the service's message or SliceBounds is appended to it.
const QString SliceError = u"UploadFileSlice request Error!"_s;
const QString SliceBounds = u"slice index beyond bounds "_s;

// Gives a storage upload, which has no service reply of its own, the code, message and payload
// shape that callers expect. Code 0 marks success.
QJsonObject envelope(const QJsonValue& payload)
{
    return {{u"code"_s, 0}, {u"message"_s, u""_s}, {u"payload"_s, payload}};
}

// Puts the address under payload.URL, the form used for images and source files. Design JSON
// differs: its storage payload is the bare address string.
QJsonObject envelopeWithURL(const QString& url)
{
    return envelope(QJsonObject{{u"URL"_s, url}});
}

// Multiplies before dividing so that integer division keeps the fraction: 512 of 2048 gives 51200
// / 2048 = 25. The result is cut, not rounded (2 of 3 gives 66), and a total of zero or less
// yields 0 instead of a division by zero.
int percent(qint64 done, qint64 total)
{
    return total > 0 ? int(done * 100 / total) : 0;
}

// The percent sign is passed in as the second argument because "%" introduces a marker in the
// format. The first arg() fills %1 with the number and the second fills %2, so 25 becomes "25%".
std::function<void(qint64, qint64)> progressLog(const QString& format)
{
    return [format](qint64 done, qint64 total) { YL_LOG(format.arg(percent(done, total)).arg(u"%"_s)); };
}

// Builds the object name, for example folder "ab/cd", team "42" and format "png" give
// "ab/cd/42.png". The folder is derived from the image bytes, so equal images of different teams
// share a folder and differ only in the file name; the search for an existing copy relies on this.
QString imageKey(const QString& folder, const QString& teamID, const QString& format)
{
    return u"%1/%2.%3"_s.arg(folder, teamID, format);
}

} // namespace

// Returns true when the caller is already on this object's thread and may carry on. Otherwise it
// queues the work there and returns false, and the caller must return at once or the work would be
// done twice. The work runs later, so it has to hold copies of its arguments rather than
// references.
bool YLDesignUploadFlowApi::runOnOwnerThread(std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        return true;
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    return false;
}

// The helper is created at the first call and reused afterwards. There is no lock around the
// check, so calls belong on one thread.
YLCommonApi* YLDesignUploadFlowApi::files()
{
    if (!m_files)
        m_files = new YLCommonApi(m_request, this);
    return m_files;
}

// --- Design data ------------------------------------------------------------------------------

void YLDesignUploadFlowApi::uploadJSONFile(const QString& teamID, const QByteArray& file, bool isOnline, bool isEnglish,
                                           Success success, Failure failure)
{
    // An ended run is dropped silently here, so a caller must not count on one of the callbacks
    // being called.
    if (!isSending())
        return;
    if (!usesObjectStorage(isOnline, isEnglish)) {
        m_request.put(
            YLCommonApi::pathOf({u"file"_s, u"base64"_s, teamID}),
            {{u"name"_s, u"%1.json"_s.arg(teamID)}, {u"data"_s, YLCommonApi::base64Lines(file)}}, jsonHeader(), this,
            [success, failure](const QJsonValue& reply) {
                // A request can succeed as a transfer and still carry a refusal in its envelope,
                // so the reply is examined before success is reported.
                if (const auto refused = YLReplyEnvelope(reply).refusal())
                    failure(*refused);
                else
                    success(reply);
            },
            failure);
        return;
    }
    getOSSClient(
        [=, this](const std::shared_ptr<YLOSSClient>& client) {
            // The client is delivered through a callback, and the run may have ended in the
            // meantime.
            if (!isSending())
                return;
            // The date and a fresh uuid name the object, so each upload gets a new key and does
            // not replace an earlier one. The team ID plays no part in the storage key; only the
            // service route uses it.
            const QString key =
                u"qiro/%1/%2.%3"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s), YLCommonUtils::uuid(), u"json"_s)
                    .toLower();
            // The answer is prepared before the put because the address follows from the token and
            // the key alone. The token is read inside the client callback, after getOSSClient()
            // has succeeded.
            const QJsonObject result =
                envelope(u"%1/%2"_s.arg(m_credentials->lastOSSToken().value(u"cdn"_s).toString(), key));
            YLOSSPutObjectRequest put;
            put.stillWanted = [this] { return isSending(); };
            put.objectKey = key;
            put.format = u"json"_s;
            put.data = file;
            put.progress = progressLog(u"json file upload progress: %1%2"_s);
            // The storage's own response is not passed on; success receives the envelope built
            // above.
            client->putObject(put, this, [success, failure, result](const YLResult<YLOSSPutObjectResponse>& done) {
                if (done)
                    success(result);
                else
                    failure(done.error());
            });
        },
        failure);
}

// --- Images ----------------------------------------------------------------------------------

void YLDesignUploadFlowApi::uploadImage(const QString& teamID, const QByteArray& imageData, const QString& format,
                                        bool isOnline, bool isEnglish, const QString& layerPath, Success success,
                                        Failure failure, std::function<bool()> stillWanted)
{
    if (!isSending())
        return;
    // stillWanted is handed to the service route only, which asks it before its second attempt.
    // The storage route goes by isSending().
    if (usesObjectStorage(isOnline, isEnglish))
        uploadImageWithOSS(teamID, imageData, format, std::move(success), std::move(failure));
    else
        uploadImageWithPD(teamID, imageData, format, layerPath, std::move(success), std::move(failure),
                          std::move(stillWanted));
}

// Looks for the image first and puts the bytes only if they are neither stored nor copyable. Both
// outcomes report the same address, since it depends on the key and not on who stored the object.
void YLDesignUploadFlowApi::uploadImageWithOSS(const QString& teamID, const QByteArray& imageData,
                                               const QString& format, Success success, Failure failure)
{
    getOSSClient(
        [=, this](const std::shared_ptr<YLOSSClient>& client) {
            if (!isSending())
                return;
            const QString folder = YLCommonUtils::generateOSSImageDir(imageData);
            const QString key = imageKey(folder, teamID, format);
            // One copy of the token supplies both the address and the bucket, so the two belong
            // together even if the token is renewed during the check.
            const QJsonObject token = m_credentials->lastOSSToken();
            const QJsonObject result = envelopeWithURL(u"%1/%2"_s.arg(token.value(u"cdn"_s).toString(), key));
            checkImageExistWithOSS(teamID, format, token.value(u"bucket"_s).toString(), folder, [=, this](bool exists) {
                if (exists) {
                    success(result);
                    return;
                }
                // The check can take several requests, so the run is tested again before the image
                // bytes are sent.
                if (!isSending())
                    return;
                YLOSSPutObjectRequest put;
                put.stillWanted = [this] { return isSending(); };
                put.stillWanted = [this] { return isSending(); };
                put.objectKey = key;
                put.format = format;
                put.data = imageData;
                put.progress = progressLog(u"image upload progress: %1%2"_s);
                client->putObject(put, this, [success, failure, result](const YLResult<YLOSSPutObjectResponse>& done) {
                    if (done)
                        success(result);
                    else
                        failure(done.error());
                });
            });
        },
        failure);
}

// Answers true if the exact key is stored; otherwise it tries to obtain the key by copying from
// the same folder and lets that attempt answer. If the run ends on the way, success is not called
// at all, so false means "upload it" and silence means "stop".
void YLDesignUploadFlowApi::checkImageExistWithOSS(const QString& name, const QString& format,
                                                   const QString& bucketName, const QString& objectDir,
                                                   ExistSuccess success)
{
    const QString key = imageKey(objectDir, name, format);
    getOSSClient(
        [=, this](const std::shared_ptr<YLOSSClient>& client) {
            if (!isSending())
                return;
            YLOSSGetObjectMetaRequest meta;
            meta.stillWanted = [this] { return isSending(); };
            meta.bucketName = bucketName;
            meta.objectKey = key;
            // Any failed metadata request leads to the copy attempt, not just one that says the
            // object is absent.
            client->getObjectMeta(meta, this, [=, this](const YLResult<YLOSSGetObjectMetaResponse>& stored) {
                if (stored) {
                    success(true);
                    return;
                }
                // Another team's copy of the same bytes is copied inside the storage instead of sent again.
                if (isSending())
                    YLCommonApi::copyFromFolder(client, bucketName, objectDir, key, this, success,
                                                [this] { return isSending(); });
            });
        },
        // Without a client nothing can be found; the caller uploads.
        [success](const YLError&) { success(false); });
}

// Tries a form-data upload first and falls back to Base64. Both replies go through the shared
// answer function, so they are judged by the same rules and end in the same envelope.
void YLDesignUploadFlowApi::uploadImageWithPD(const QString& teamID, const QByteArray& imageData, const QString& format,
                                              const QString& layerPath, Success success, Failure failure,
                                              std::function<bool()> stillWanted)
{
    const QString key = imageKey(YLCommonUtils::generateOSSImageDir(imageData), teamID, format);
    // Code 1 means the service took no image: an empty address, and the layer is named in the log.
    const auto answer = [layerPath, success, failure](const QJsonValue& reply, const QJsonValue& url) {
        // Tested before refusal() so that code 1 ends in success with an empty address, whatever
        // refusal() makes of that code. Callers therefore have to accept an empty URL.
        if (YLReplyEnvelope(reply).integerCode() == 1) {
            YL_LOG(u"slice layer path: %1"_s.arg(layerPath));
            success(envelopeWithURL(QString()));
            return;
        }
        // A refusal is an answer from the service, so it goes straight to failure without the
        // Base64 attempt.
        if (const auto refused = YLReplyEnvelope(reply).refusal()) {
            failure(*refused);
            return;
        }
        success(envelopeWithURL(url.toString()));
    };
    uploadImageWithFormdata(
        teamID, imageData, format, key, {},
        [answer](const QJsonValue& reply) {
            // The form-data reply holds the address in payload.URL, whereas the Base64 reply below
            // has it as the payload itself. That is why answer takes the address as a separate
            // argument.
            answer(reply, reply.toObject().value(u"payload"_s).toObject().value(u"URL"_s));
        },
        // Only a transport failure is tried once more, as a Base64 request.
        [=, this](const YLError&) {
            // A run that ended meanwhile sends nothing more.
            if ((stillWanted && !stillWanted()) || !isSending())
                return;
            // The first error is not reported. If this request fails too, its own error goes to
            // the caller's failure, and there is no third attempt.
            uploadImageWithBase64(
                teamID, imageData, format, key,
                [answer](const QJsonValue& reply) { answer(reply, reply.toObject().value(u"payload"_s)); }, failure);
        });
}

void YLDesignUploadFlowApi::uploadImageWithFormdata(const QString& teamID, const QByteArray& imageData,
                                                    const QString& format, const QString& objectKey, Progress progress,
                                                    Success success, Failure failure)
{
    files()->uploadImageWithFormdata(teamID, imageData, format, objectKey, this, std::move(progress),
                                     std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::uploadImageWithBase64(const QString& teamID, const QByteArray& imageData,
                                                  const QString& format, const QString& objectKey, Success success,
                                                  Failure failure)
{
    files()->uploadImageWithBase64(teamID, imageData, format, objectKey, this, std::move(success), std::move(failure));
}

// --- Source file -----------------------------------------------------------------------------

void YLDesignUploadFlowApi::uploadSourceFile(const QString& teamID, const QByteArray& file, bool isOnline,
                                             bool isEnglish, Progress progress, Success success, Failure failure)
{
    // May be called from another thread: the call then repeats itself on the owner thread with
    // copied arguments. isSending() and the request members are thus reached on that thread only.
    if (!runOnOwnerThread(
            [=, this] { uploadSourceFile(teamID, file, isOnline, isEnglish, progress, success, failure); }))
        return;
    if (!isSending())
        return;
    if (usesObjectStorage(isOnline, isEnglish))
        uploadSourceFileWithOSS(teamID, file, std::move(progress), std::move(success), std::move(failure));
    else
        uploadSourceFileWithBase64(teamID, file, std::move(progress), std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::uploadSourceFileWithOSS(const QString& teamID, const QByteArray& file, Progress progress,
                                                    Success success, Failure failure)
{
    getOSSClient(
        [=, this](const std::shared_ptr<YLOSSClient>& client) {
            if (!isSending())
                return;
            // The team ID is part of the name here, joined to the generated save key by a hyphen.
            const QString key = u"%1-%2.%3"_s.arg(YLCommonUtils::getSourceFileSaveKey(), teamID, u"sketch"_s);
            const QJsonObject result =
                envelopeWithURL(u"%1/%2"_s.arg(m_credentials->lastOSSToken().value(u"cdn"_s).toString(), key));
            YLOSSPutObjectRequest put;
            put.stillWanted = [this] { return isSending(); };
            put.objectKey = key;
            put.format = u"sketch"_s;
            put.data = file;
            // Calling an empty std::function throws, so a missing progress callback is replaced by
            // one that does nothing.
            put.progress = progress ? progress : Progress([](qint64, qint64) {});
            client->putObject(put, this, [success, failure, result](const YLResult<YLOSSPutObjectResponse>& done) {
                if (done)
                    success(result);
                else
                    failure(done.error());
            });
        },
        failure);
}

// The progress parameter is unnamed because this route does not report any; a caller sees only the
// final success or failure.
void YLDesignUploadFlowApi::uploadSourceFileWithBase64(const QString& teamID, const QByteArray& file, Progress,
                                                       Success success, Failure failure)
{
    m_request.put(
        YLCommonApi::pathOf({u"file"_s, u"base64"_s, teamID}),
        {{u"data"_s, YLCommonApi::base64Lines(file)}, {u"name"_s, u"%1.sketch"_s.arg(teamID)}}, jsonHeader(), this,
        [success, failure](const QJsonValue& reply) {
            if (const auto refused = YLReplyEnvelope(reply).refusal()) {
                failure(*refused);
                return;
            }
            // The service returns the address as the bare payload. Wrapping it under "URL" gives
            // the caller the same shape as the storage route.
            const YLReplyEnvelope envelope(reply);
            success(envelope.withPayload(QJsonObject{{u"URL"_s, envelope.payload()}}));
        },
        failure);
}

// --- Kept with the client ----------------------------------------------------------------------

void YLDesignUploadFlowApi::uploadSourceFileWithFormdata(const QString& teamID, const QByteArray& file,
                                                         Progress progress, Success success, Failure failure)
{
    files()->uploadSourceFileWithFormdata(teamID, file, this, std::move(progress), std::move(success),
                                          std::move(failure));
}

void YLDesignUploadFlowApi::checkImageExistWithAPI(const QString& name, const QString& format, const QString& objectDir,
                                                   ExistSuccess success)
{
    files()->checkImageExistWithAPI(name, format, objectDir, this, std::move(success));
}

void YLDesignUploadFlowApi::checkFileExist(const QString& key, const QString& teamID, ExistSuccess success,
                                           Failure failure)
{
    files()->checkFileExist(key, teamID, this, std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::checkFileDirExist(const QString& key, const QString& teamID,
                                              std::function<void(const QString& path)> success, Failure failure)
{
    files()->checkFileDirExist(key, teamID, this, std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::copyFile(const QString& key, const QString& sourceName, const QString& teamID,
                                     ExistSuccess success, Failure failure)
{
    files()->copyFile(key, sourceName, teamID, this, std::move(success), std::move(failure));
}

// --- Large files -------------------------------------------------------------------------------

QList<QByteArray> YLDesignUploadFlowApi::fileSlices(const QByteArray& file)
{
    // The slices keep file order, and joined together they give the file back. The last one may be
    // shorter: a file of two full slices plus one byte yields three. An empty file yields an empty
    // list.
    QList<QByteArray> slices;
    for (qsizetype start = 0; start < file.size(); start += FileSliceSize)
        slices.append(file.mid(start, FileSliceSize));
    return slices;
}

void YLDesignUploadFlowApi::uploadFileByPoint(const QString& name, const QByteArray& file, Progress progress,
                                              Success success, Failure failure)
{
    const QList<QByteArray> slices = fileSlices(file);
    const qint64 total = slices.size();
    // The counter is shared because the step callback is copied into each request's closure; a
    // plain captured integer would be counted separately in each copy.
    auto accepted = std::make_shared<qint64>(0);
    // Ignores the slice number it is given and counts accepted slices, because the service chooses
    // where to start. With 4 slices and a start at number 3, the reports are 1 of 4, 2 of 4 and
    // then 4 of 4 from the final call below.
    const Progress onStep = [progress, accepted, total](qint64, qint64) {
        ++*accepted;
        if (progress)
            progress(*accepted, total);
    };
    uploadFileSliceInfo(
        name, YLCommonUtils::computeHashForData(file), slices, onStep,
        [=, this](const QString& taskID) {
            // Brings the progress to its end even when the service already had some or all of the
            // slices and fewer steps were counted.
            if (progress)
                progress(total, total);
            if (isSending())
                pollMergeTask(taskID, success, failure);
        },
        failure);
}

void YLDesignUploadFlowApi::uploadFileSliceInfo(const QString& name, const QString& fileHash,
                                                const QList<QByteArray>& sliceList, Progress onStepSuccess,
                                                std::function<void(const QString& taskID)> success, Failure failure)
{
    // Announces the file by name, whole-file hash and slice count. The reply decides what follows:
    // a task ID means no slice has to be sent, a slice number says which one to send first, and
    // neither of them is a failure.
    m_request.post(
        u"file/bigfile/info"_s,
        {{u"name"_s, name}, {u"md5Sha1"_s, fileHash}, {u"sliceTotal"_s, qint64(sliceList.size())}}, {}, this,
        [=, this](const QJsonValue& reply) {
            const QJsonObject payload = reply.toObject().value(u"payload"_s).toObject();
            const QString taskID = payload.value(u"urlTaskID"_s).toString();
            if (!taskID.isEmpty()) {
                success(taskID);
                return;
            }
            if (!payload.contains(u"sliceNo"_s)) {
                failure(YLError{YLReplyEnvelope(reply).integerCode(),
                                SliceError + reply.toObject().value(u"message"_s).toString()});
                return;
            }
            // toVariant().toInt() reads the number whether it arrives as 3 or as "3". Anything
            // unreadable becomes 0, which the range check in uploadFileSlice() rejects.
            if (isSending())
                uploadFileSlice(payload.value(u"sliceNo"_s).toVariant().toInt(), payload.value(u"fileID"_s).toString(),
                                name, sliceList, onStepSuccess, success, failure);
        },
        failure);
}

// Sends one slice and lets the reply name the next, so there is one slice request at a time and
// the order is the service's. The chain ends with a task ID, an error or the end of the run. The
// fileID from the first reply is used for the whole chain.
void YLDesignUploadFlowApi::uploadFileSlice(int sliceNo, const QString& fileID, const QString& name,
                                            const QList<QByteArray>& sliceList, Progress onStepSuccess,
                                            std::function<void(const QString& taskID)> success, Failure failure)
{
    // Slice numbers count from 1 and come from the service, so they are checked before indexing.
    // With 4 slices, 1 to 4 pass while 0 and 5 fail; number 4 then reads list index 3.
    if (sliceNo < 1 || sliceNo > sliceList.size()) {
        failure(YLError{SliceErrorCode, SliceError + SliceBounds});
        return;
    }
    const QByteArray slice = sliceList.at(sliceNo - 1);
    // The hash sent here covers this slice alone, unlike the whole-file hash in the opening
    // request.
    m_request.postFileWithFormdata(
        YLCommonApi::pathOf({u"file"_s, u"bigfile"_s, u"slice"_s, fileID}),
        {{u"file"_s, slice},
         {u"fileName"_s, name},
         {u"md5Sha1"_s, YLCommonUtils::computeHashForData(slice)},
         {u"sliceNo"_s, QString::number(sliceNo)}},
        {}, this, {},
        [=, this](const QJsonValue& reply) {
            const QJsonObject payload = reply.toObject().value(u"payload"_s).toObject();
            const QString taskID = payload.value(u"urlTaskID"_s).toString();
            if (!taskID.isEmpty()) {
                // The last slice is counted before success runs, so its step is reported ahead of
                // the closing total.
                if (onStepSuccess)
                    onStepSuccess(sliceNo, sliceList.size());
                success(taskID);
                return;
            }
            // With neither a task ID nor a next number the slice is not counted as accepted, and
            // the chain stops.
            if (!payload.contains(u"sliceNo"_s)) {
                failure(YLError{YLReplyEnvelope(reply).integerCode(), SliceError + SliceBounds});
                return;
            }
            if (onStepSuccess)
                onStepSuccess(sliceNo, sliceList.size());
            if (isSending())
                uploadFileSlice(payload.value(u"sliceNo"_s).toVariant().toInt(), fileID, name, sliceList, onStepSuccess,
                                success, failure);
        },
        failure);
}

// Moves the address from the service's "url" key to "URL", the key that pollMergeTask() and the
// other upload results use. While no address is there, reading "URL" as a string gives an empty
// one.
void YLDesignUploadFlowApi::getSliceMergeResult(const QString& path, Success success, Failure failure)
{
    m_request.get(
        path, {}, {}, this,
        [success](const QJsonValue& reply) {
            const YLReplyEnvelope envelope(reply);
            success(envelope.withPayload(QJsonObject{{u"URL"_s, envelope.payloadObject().value(u"url"_s)}}));
        },
        failure);
}

// Asks for the merge result and schedules itself again until an address arrives. There is no limit
// on the number of rounds; apart from success, this isSending() test is what ends the polling.
void YLDesignUploadFlowApi::pollMergeTask(const QString& taskID, Success success, Failure failure)
{
    if (!isSending())
        return;
    // Polls until the service has merged the slices; a failed poll is reported and polling goes on.
    getSliceMergeResult(
        YLCommonApi::pathOf({u"file"_s, u"bigfile"_s, u"task"_s, taskID}),
        [=, this](const QJsonValue& reply) {
            // An empty address is taken as "not merged yet" and not as an error.
            if (!reply.toObject().value(u"payload"_s).toObject().value(u"URL"_s).toString().isEmpty()) {
                success(reply);
                return;
            }
            // The timer has this object as its context, so it does not fire once the object is
            // destroyed. The next wait starts only after a reply, so polls do not overlap.
            QTimer::singleShot(m_pollIntervalMs, this, [=, this] { pollMergeTask(taskID, success, failure); });
        },
        [=, this](const YLError& error) {
            failure(error);
            QTimer::singleShot(m_pollIntervalMs, this, [=, this] { pollMergeTask(taskID, success, failure); });
        });
}
