/*
 * Drives one upload of the open document as a shared library. checkLibraryInfo decides between
 * replacing and creating and hands that step to the delegate; uploadLibrary then saves the
 * document, sends its file and parses a copy of it side by side. The four resource lists go out
 * only when both the library request has been answered (m_isCreated) and the parse with its images
 * is over (m_isParsed), whichever comes last. File reading and parsing run on m_queue and post
 * their results back to the flow. m_isCancel stops pending steps, and m_ended lets only the first
 * outcome reach the delegate.
 */
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlow.h"

#include "Application/Common/YLAdapterService.h"
#include "Application/Common/YLAtomicFileWriter.h"
#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Library/Model/YLLibraryHelper.h"
#include "Application/Library/ViewModel/YLLibraryApi.h"
#include "YLCore/YLI18n.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"
#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Goes with the cancel when the rights in the upload parameters leave no step to offer.
const QString kNoRight = QString::fromUtf8("没有上传权限");

// A reply that is no object, or has no payload object, gives an empty object, so callers need only
// test the fields they read for emptiness.
QJsonObject payloadOf(const QJsonValue& reply)
{
    return reply.toObject().value(u"payload"_s).toObject();
}

QString uploadedURL(const QJsonValue& reply)
{
    return payloadOf(reply).value(u"URL"_s).toString();
}

// The file name of a document address without ".sketch"; empty when it is shorter than that.
QString documentFileName(const QUrl& url)
{
    // "Kit.sketch" gives "Kit". The ending is cut by length, not compared, so the last seven
    // characters go whatever they are.
    const QString name = url.fileName();
    return name.size() < 7 ? QString() : name.chopped(7);
}

// The type serves twice: as the key into YLLibraryUplaodData::toJson and as the list's name in the
// request. The error log has a place for the reason, while the error message is the fixed text the
// delegate gets.
struct ListUpload
{
    QString type;
    QString startLog;
    QString doneLog;
    QString errorLog;
    QString errorMessage;
};

// Built on the first call and then reused. uploadParseData sends in this order and counts on four
// entries, both for its 25 percent steps and for knowing when it is done.
const QList<ListUpload>& listUploads()
{
    static const QList<ListUpload> uploads = {
        {u"component"_s, u"upload library component data!"_s, u"component data upload done!"_s,
         u"library component data upload error: %1"_s, u"library component data upload error!"_s},
        {u"color"_s, u"upload library color data!"_s, u"color data upload done!"_s,
         u"library color data upload error: %1"_s, u"library color data upload error!"_s},
        {u"fontStyle"_s, u"upload library fontStyle data!"_s, u"fontStyle data upload done!"_s,
         u"library FontStyle data upload error: %1"_s, u"library FontStyle data upload error!"_s},
        {u"layerStyle"_s, u"upload library layerStyle!"_s, u"layerStyle data upload done!"_s,
         u"library LayerStyle data upload error: %1"_s, u"library LayerStyle data upload error!"_s},
    };
    return uploads;
}

} // namespace

// The cancel flag is shared, not a plain member, because the parse job takes its own hold on it.
// Both request helpers are children of the flow and go with it. Choosing the document and drawing
// a symbol are stored as functions, and the drawing one is copied into the parse job.
YLLibraryUploadFlow::YLLibraryUploadFlow(YLRequest& request, QObject* parent)
    : QObject(parent), m_commonApi(new YLCommonApi(request, this)), m_libraryApi(new YLLibraryApi(request, this)),
      m_isCancel(std::make_shared<std::atomic<bool>>(false)),
      m_documentProvider([] { return YLCommonUtils::getSelectedDocument(); }),
      m_symbolExporter([](const std::shared_ptr<MSLayer>& layer, MSDocument* document) {
          // A bridge of its own for every export.
          YLAdapterService bridge;
          // SVG at scale 1.0. The bridge is local to the call, so exports running in several
          // threads share none.
          return bridge.layerExporter(layer, document, u"svg"_s, {1.0}, false, MSRect());
      })
{
    // One folder per flow, so that flows never share or remove each other's images.
    const QString root = YLPlatformPaths::temporaryPath(u"yalvo-design-data/library"_s);
    // Without a temporary root the folder name stays empty, and sliceSymbolImages later turns that
    // into a parse error if there are symbols to draw.
    if (!root.isEmpty()) {
        m_imageFilePath = QDir(root).filePath(QUuid::createUuid().toString(QUuid::Id128));
        QDir().mkpath(m_imageFilePath);
    }
    // An upload holds the session it started with; a sign-out or another token stops it. Nothing more
    // is sent, not even the removal of a library it created: that would go out under the new session.
    connect(&request, &YLRequest::sessionEnded, this, [this, &request] {
        if (m_ended)
            return;
        *m_isCancel = true;
        // The delegate hears nothing of this: once m_ended is set, the report methods stay silent.
        m_ended = true;
        m_imageUploadTasks.clear();
        // An upload under way goes on from one request to the next inside the helper: it goes with it.
        delete m_commonApi;
        // The member must not keep pointing at the deleted helper, as the other methods use it
        // without a test.
        m_commonApi = new YLCommonApi(request, this);
    });
}

// The order matters. The flag is raised first so that a running parse stops at its next check,
// then the jobs are waited for because they hold a bare pointer to this object, and only then is
// the folder removed, when no job can write into it any more.
YLLibraryUploadFlow::~YLLibraryUploadFlow()
{
    *m_isCancel = true;
    m_queue.waitForDone();
    if (!m_imageFilePath.isEmpty())
        YLPlatformPaths::removeRecursively(m_imageFilePath);
}

// Waits for the jobs only. Calls they have posted to the flow still need its event loop to run.
void YLLibraryUploadFlow::waitForQueue()
{
    m_queue.waitForDone();
}

// Always queued, even when called from the flow's own thread, so the work never runs inside the
// caller. Jobs use this to reach members from the thread the flow lives in, without locks. Calls
// posted by one job run in the order they were posted, and those still pending when the flow is
// destroyed are dropped by Qt.
void YLLibraryUploadFlow::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Progress that arrives after an error, a cancel or the end is swallowed, so the delegate sees
// none after the final report.
void YLLibraryUploadFlow::reportProgress(const QString& channel, int progress)
{
    if (m_ended || !m_delegate)
        return;
    m_delegate->libraryUploadProgress(this, channel, progress);
}

// Several requests run at the same time and more than one may fail; only the first failure is
// passed on. The flags are set before the delegate is called, so whatever it does in response
// already meets an ended flow.
void YLLibraryUploadFlow::reportError(const QString& channel, const QString& message)
{
    const bool first = !m_ended;
    m_ended = true;
    *m_isCancel = true;
    if (first && m_delegate)
        m_delegate->libraryUploadError(this, channel, message);
}

// For stops that are not faults of the transfer, such as missing rights, the refusals 402 and 412,
// or a closed document. It follows the same first-one-wins rule as reportError.
void YLLibraryUploadFlow::reportCancel(const QString& message)
{
    const bool first = !m_ended;
    m_ended = true;
    *m_isCancel = true;
    if (first && m_delegate)
        m_delegate->libraryUploadCancel(this, message);
}

// Unlike the error and cancel reports, this leaves m_isCancel as it is. With m_ended set, closing
// the document or ending the session afterwards has no effect on the flow.
void YLLibraryUploadFlow::reportDone()
{
    const bool first = !m_ended;
    m_ended = true;
    if (first && m_delegate)
        m_delegate->libraryUploadDone(this);
}

// Fills the upload parameters from the current document and looks for a library with the same file
// id. Nothing is sent here: the delegate receives either the cover step with the library found or
// the name step for a new one, and the upload goes on with uploadLibrary.
void YLLibraryUploadFlow::checkLibraryInfo(const QList<YLLibraryInfo>& libraries)
{
    // An existing parameter object is kept along with the rights it already carries, which are
    // tested below.
    if (!m_uploadParam)
        m_uploadParam = std::make_shared<YLLibraryUploadParam>();
    YLLibraryUploadParam& param = *m_uploadParam;
    // The document is picked once, here; later steps use this one even if another is selected
    // meanwhile.
    m_document = m_documentProvider ? m_documentProvider() : nullptr;
    if (!m_document || m_document->fileURL().isEmpty()) {
        YL_LOG(u"sketch file not save!"_s);
        reportError(u"file"_s, u"sketch file not save!"_s);
        return;
    }
    connect(MSDocumentController::sharedDocumentController(), &MSDocumentController::documentRemoved, this,
            &YLLibraryUploadFlow::documentRemoved);
    const std::optional<YLFileInfo> info = YLCommonUtils::getFileInfo(m_document->fileURL().toLocalFile());
    if (!info) {
        YL_LOG(u"sketch file not found!"_s);
        reportError(u"file"_s, u"sketch file not found!"_s);
        return;
    }
    const QString objectID = m_document->documentData()->objectID();
    param.fileId = objectID;
    param.fileName = documentFileName(m_document->fileURL());
    param.fileSize = info->fileSize;
    param.fileUpdateTime = info->fileUpdateTime;
    YL_LOG(u"get file info: %1, %2, %3, %4"_s.arg(param.fileId, param.fileName)
               .arg(*param.fileSize)
               .arg(param.fileUpdateTime));

    // A document without an id matches no library.
    const auto found = std::find_if(libraries.cbegin(), libraries.cend(), [&objectID](const YLLibraryInfo& library) {
        return !objectID.isEmpty() && library.fileId == objectID;
    });
    if (found != libraries.cend()) {
        // The right is only ever added, so one granted in the parameters beforehand survives a
        // library that is not editable.
        if (found->editable)
            param.coverUploadAuth = true;
        param.libID = found->libID;
        param.version = YLLibraryHelper::addLibraryVersion(found->version);
        // Either right is enough to go on. Someone who may not replace this library but may create
        // one still reaches the cover step; only a user with neither is turned away.
        if (!param.coverUploadAuth && !param.createUploadAuth) {
            reportCancel(kNoRight);
            return;
        }
        if (m_delegate)
            m_delegate->libraryUploadFlow(this, LIBRARY_UPLOAD_STEP_COVER, {*found, m_uploadParam});
        return;
    }
    // No earlier version to start from. When the library is created, a version in the server's
    // reply takes the place of this one.
    param.version = YLLibraryHelper::addLibraryVersion(std::nullopt);
    if (!param.createUploadAuth) {
        reportCancel(kNoRight);
        return;
    }
    if (m_delegate)
        m_delegate->libraryUploadFlow(this, LIBRARY_UPLOAD_STEP_NAME, {std::nullopt, m_uploadParam});
}

// Flattens the groups into one list of items, each a copy with its "fullPath" added. With groups
// g1 "Brand" and g2 "Blue", an item "500" whose path is "ROOT,g1,g2" gets "Brand,Blue,500". The
// parse later receives these lists next to the references of the same kind.
QJsonArray YLLibraryUploadFlow::handleLibraryData(const QJsonArray& groups)
{
    QJsonArray result;
    for (const QJsonValue& groupValue : groups) {
        const QJsonObject group = groupValue.toObject();
        for (const QJsonValue& itemValue : group.value(u"items"_s).toArray()) {
            QJsonObject item = itemValue.toObject();
            const QString path = item.value(u"path"_s).toString();
            QString fullPath;
            if (!path.isEmpty() && path != u"ROOT"_s) {
                QStringList names;
                const QStringList parts = path.split(u',');
                // Starts at 1 because the first part is not looked up as a group. An id that
                // matches no group is skipped and adds no empty name.
                for (qsizetype i = 1; i < parts.size(); ++i) {
                    for (const QJsonValue& candidate : groups) {
                        if (candidate.toObject().value(u"_id"_s).toString() == parts.at(i)) {
                            names.append(candidate.toObject().value(u"name"_s).toString());
                            break;
                        }
                    }
                }
                names.append(item.value(u"name"_s).toString());
                fullPath = names.join(u',');
            } else {
                // An item at the top has no ids to resolve, so the group that lists it gives the
                // name: "500" directly in "Brand" becomes "Brand,500".
                fullPath = group.value(u"name"_s).toString() + u',' + item.value(u"name"_s).toString();
            }
            item.insert(u"fullPath"_s, fullPath);
            result.append(item);
        }
    }
    return result;
}

// Replacing a library needs its present content first, so that path fetches the detail and saves
// only after the reply; other upload types go straight to saving.
void YLLibraryUploadFlow::uploadLibrary()
{
    if (*m_isCancel || !m_uploadParam)
        return;
    if (m_uploadParam->uploadType != u"cover"_s) {
        saveDocument();
        return;
    }
    m_libraryApi->getLibraryDetail(
        m_uploadParam->libID, this,
        [this](const QJsonValue& reply) {
            // Kept as a value and not read through payloadOf, which would make a missing payload
            // look like an empty library.
            const QJsonValue payload = reply.toObject().value(u"payload"_s);
            // A refusal or a reply without the library is no detail to merge with.
            if (YLReplyEnvelope(reply).failure() || !payload.isObject()) {
                YL_LOG(u"get library detail error: %1"_s.arg(reply.toObject().value(u"message"_s).toString()));
                reportError(u"http"_s, u"get library detail error!"_s);
                return;
            }
            const QJsonObject detail = payload.toObject();
            // Stored before the save starts, because parseLibraryInfo copies m_cloudData into its
            // job later on.
            m_cloudData.color = handleLibraryData(detail.value(u"color"_s).toArray());
            m_cloudData.fontStyle = handleLibraryData(detail.value(u"fontStyle"_s).toArray());
            m_cloudData.layerStyle = handleLibraryData(detail.value(u"layerStyle"_s).toArray());
            m_cloudData.component = handleLibraryData(detail.value(u"component"_s).toArray());
            saveDocument();
        },
        [this](const YLError& error) {
            YL_LOG(u"get library detail error: %1"_s.arg(error.message));
            reportError(u"http"_s, u"get library detail error!"_s);
        });
}

// The upload sends and parses the file on disk, so the open document has to be written first. The
// next step starts from the save's callback and only if it reports no error.
void YLLibraryUploadFlow::saveDocument()
{
    if (*m_isCancel)
        return;
    if (!m_document) {
        YL_LOG(u"save sketch document error: the document was closed"_s);
        reportError(u"http"_s, u"save sketch document error!"_s);
        return;
    }
    // A new library needs an id that later uploads can match it by. It must be set before the
    // save, so that the file on disk carries the same id as the request.
    if (m_uploadParam->fileId.isEmpty() && m_uploadParam->uploadType == u"create"_s) {
        m_uploadParam->fileId = MSDocumentData::generateObjectID();
        m_document->documentData()->setObjectID(m_uploadParam->fileId);
    }
    // The save may call back after the flow is gone, so this is tested before any member is
    // touched.
    QPointer<YLLibraryUploadFlow> guard(this);
    m_document->saveToURL(m_document->fileURL(), u"Sketch Document"_s, 0, [this, guard](const QString& error) {
        if (!guard)
            return;
        if (!error.isEmpty()) {
            YL_LOG(u"save sketch document error: %1"_s.arg(error));
            reportError(u"http"_s, u"save sketch document error!"_s);
            return;
        }
        uploadLibraryFile();
    });
}

// Brings the shorter side down to 238 and never enlarges: 476 x 952 gives 238 / 476 = 0.5, and 100
// x 300 gives 1. A shorter side that is not finite also gives 1.
double YLLibraryUploadFlow::coverScale(double width, double height)
{
    const double shorter = std::min(width, height);
    return 238.0 / std::max(238.0, std::isfinite(shorter) ? shorter : 238.0);
}

// Draws the first layer of the first page that has any layers. Empty bytes mean there is nothing
// to show or no document, and the caller then goes on without a cover.
QByteArray YLLibraryUploadFlow::coverImage() const
{
    if (!m_document)
        return {};
    for (const std::shared_ptr<MSPage>& page : m_document->pages()) {
        const QList<MSLayerPtr> layers = page->layers();
        if (layers.isEmpty())
            continue;
        const MSLayerPtr& layer = layers.first();
        const MSRect frame = layer->frame();
        return YLCommonUtils::layerExporter(layer, m_document, u"png"_s, {coverScale(frame.width(), frame.height())},
                                            false, MSRect());
    }
    return {};
}

// Starts the file upload, the cover upload (for a new library) and the parse without waiting for
// one another. The file and the cover together release uploadLibraryInfo; the parse is joined
// later, in uploadParseData.
void YLLibraryUploadFlow::uploadLibraryFile()
{
    if (*m_isCancel)
        return;
    if (!m_document) {
        YL_LOG(u"source file upload error: the document was closed"_s);
        reportError(u"http"_s, u"source file upload error!"_s);
        return;
    }
    const bool isOnline = m_uploadParam->loginType == u"online"_s;
    const bool isEnglish = m_uploadParam->userLang == u"en-us"_s;
    // Reset before anything is started, since the callbacks below read these flags in pairs to
    // find out which of them came last.
    m_uploadFileDone = false;
    m_uploadCoverDone = false;
    m_isParsed = false;
    m_isCreated = false;
    m_symbolCoverTotal = 0;
    m_symbolCoverComplete = 0;
    const QString path = m_document->fileURL().toLocalFile();
    // The save has just changed the file, so the size and time read in checkLibraryInfo are out of
    // date.
    if (const std::optional<YLFileInfo> info = YLCommonUtils::getFileInfo(path)) {
        m_uploadParam->fileSize = info->fileSize;
        m_uploadParam->fileUpdateTime = info->fileUpdateTime;
    }

    // Copied here so that the job does not reach into m_uploadParam from its own thread.
    const QString teamID = m_uploadParam->teamID;
    m_queue.start([this, path, teamID, isOnline, isEnglish] {
        YL_LOG(u"upload library file begin!"_s);
        QFile file(path);
        const bool read = file.open(QIODevice::ReadOnly);
        QByteArray data = read ? file.readAll() : QByteArray();
        // The bytes are moved, not copied, into the posted call; the request itself is made from
        // the flow's thread.
        post([this, data = std::move(data), read, teamID, isOnline, isEnglish] {
            if (*m_isCancel)
                return;
            if (!read || data.isEmpty()) {
                YL_LOG(u"source file upload error: the saved document cannot be read"_s);
                reportError(u"http"_s, u"source file upload error!"_s);
                return;
            }
            m_commonApi->uploadSourceFile(
                teamID, data, isOnline, isEnglish, this,
                [this](qint64 done, qint64 total) {
                    // A total of zero or less would make the division below meaningless, so such a
                    // report is passed over.
                    if (*m_isCancel || total <= 0)
                        return;
                    // Cut down to whole percent: 1 of 3 gives 33, and 100 appears only when done
                    // reaches total.
                    const int percent = int(double(done) / double(total) * 100);
                    if (percent > 100)
                        return;
                    YL_LOG(u"file upload progress: %1"_s.arg(percent));
                    reportProgress(u"file"_s, percent);
                },
                [this](const QJsonValue& reply) {
                    const QString url = uploadedURL(reply);
                    // An accepted request without an address counts as a failure, because the
                    // library would point to no file.
                    if (url.isEmpty()) {
                        YL_LOG(u"source file upload error: no address in the reply"_s);
                        reportError(u"http"_s, u"source file upload error!"_s);
                        return;
                    }
                    m_uploadParam->fileUrl = url;
                    m_uploadFileDone = true;
                    // Whichever of the file and the cover ends second finds the other's flag set
                    // and sends the library request, so it goes out once.
                    if (m_uploadCoverDone)
                        uploadLibraryInfo();
                },
                [this](const YLError& error) {
                    YL_LOG(u"source file upload error: %1"_s.arg(error.message));
                    reportError(u"http"_s, u"source file upload error!"_s);
                });
        });
    });

    // Replacing draws no new cover. Marking it as done leaves the library request waiting for the
    // file alone.
    if (m_uploadParam->uploadType != u"create"_s) {
        m_uploadCoverDone = true;
        parseLibraryInfo();
        return;
    }
    const QByteArray cover = coverImage();
    if (cover.isEmpty()) {
        // No layer to show: the library goes without a cover.
        m_uploadCoverDone = true;
        parseLibraryInfo();
        return;
    }
    YL_LOG(u"upload library cover begin!"_s);
    m_commonApi->uploadImage(
        teamID, cover, u"png"_s, isOnline, isEnglish, this,
        [this](const QJsonValue& reply) {
            // An empty address is simply left out of the create request.
            m_uploadParam->coverUrl = uploadedURL(reply);
            m_uploadCoverDone = true;
            if (m_uploadFileDone)
                uploadLibraryInfo();
        },
        [this](const YLError& error) {
            YL_LOG(u"library cover image upload error: %1"_s.arg(error.message));
            reportError(u"http"_s, u"library cover image upload error!"_s);
        });
    parseLibraryInfo();
}

// Registers the uploaded file as a library: a create request for a new one, an update of the
// existing one for "cover". Success sets m_isCreated, and if the parse has already ended, the
// resource lists follow at once.
void YLLibraryUploadFlow::uploadLibraryInfo()
{
    if (*m_isCancel)
        return;
    const YLLibraryUploadParam& param = *m_uploadParam;
    QVariantMap body;
    // Leaves out empty texts, so the server gets no key at all instead of a blank value.
    const auto insertText = [&body](const QString& key, const QString& value) {
        if (!value.isEmpty())
            body.insert(key, value);
    };
    if (param.uploadType == u"create"_s) {
        YL_LOG(u"create library!"_s);
        insertText(u"teamID"_s, param.teamID);
        insertText(u"name"_s, param.fileName);
        body.insert(u"type"_s, u"blank"_s);
        insertText(u"fileId"_s, param.fileId);
        insertText(u"fileUrl"_s, param.fileUrl);
        insertText(u"coverUrl"_s, param.coverUrl);
        if (param.fileSize)
            body.insert(u"fileSize"_s, *param.fileSize);
        insertText(u"fileUpdateTime"_s, param.fileUpdateTime);
        body.insert(u"libType"_s, 1);
        m_libraryApi->createLibrary(
            body, this,
            [this](const QJsonValue& reply) {
                const int code = YLReplyEnvelope(reply).integerCode();
                // 402 and 412 are reported as a cancel with a localized text; other failures
                // further down become an error.
                if (code == 402) {
                    reportCancel(YLI18n::localizedString(u"common_http_error_402_desc"_s));
                    return;
                }
                if (code == 412) {
                    reportCancel(YLI18n::localizedString(u"common_http_error_412_desc"_s));
                    return;
                }
                // Read before the cancel test, because a cancelled creation needs the id to remove
                // the library again.
                const QString libID = payloadOf(reply).value(u"libID"_s).toString();
                if (*m_isCancel) {
                    // The user cancelled while the request ran: the new library goes again.
                    if (!YLReplyEnvelope(reply).failure() && !libID.isEmpty())
                        m_libraryApi->deleteLibrary(
                            libID, this, [](const QJsonValue&) {}, [](const YLError&) {});
                    return;
                }
                // A success without an id is treated as a failure too: the later list uploads and
                // a removal are addressed by it.
                if (YLReplyEnvelope(reply).failure() || libID.isEmpty()) {
                    YL_LOG(u"create library error: %1"_s.arg(reply.toObject().value(u"message"_s).toString()));
                    reportError(u"http"_s, u"create library error!"_s);
                    return;
                }
                m_uploadParam->libID = libID;
                // The server's version takes precedence over the one worked out earlier, and the
                // four lists are sent with it.
                const QString version = payloadOf(reply).value(u"version"_s).toString();
                if (!version.isEmpty())
                    m_uploadParam->version = version;
                // Set only after libID is stored. From here on cancelUploadFlow can remove the
                // library itself.
                m_isCreated = true;
                if (m_isParsed)
                    uploadParseData();
            },
            [this](const YLError& error) {
                YL_LOG(u"create library error: %1"_s.arg(error.message));
                reportError(u"http"_s, u"create library error!"_s);
            });
        return;
    }
    if (param.uploadType != u"cover"_s)
        return;
    YL_LOG(u"cover library!"_s);
    insertText(u"fileId"_s, param.fileId);
    insertText(u"fileName"_s, param.fileName);
    insertText(u"fileUrl"_s, param.fileUrl);
    insertText(u"coverUrl"_s, param.coverUrl);
    if (param.fileSize)
        body.insert(u"fileSize"_s, *param.fileSize);
    insertText(u"fileUpdateTime"_s, param.fileUpdateTime);
    m_libraryApi->updateLibrary(
        body, param.libID, this,
        [this](const QJsonValue& reply) {
            // Unlike after a creation, there is nothing to undo here: the library existed before
            // this upload.
            if (*m_isCancel)
                return;
            if (YLReplyEnvelope(reply).integerCode() == 412) {
                reportCancel(YLI18n::localizedString(u"common_http_error_412_desc"_s));
                return;
            }
            if (YLReplyEnvelope(reply).failure()) {
                YL_LOG(u"cover library error: %1"_s.arg(reply.toObject().value(u"message"_s).toString()));
                reportError(u"http"_s, u"cover library error!"_s);
                return;
            }
            // Here the flag means that the entry is ready for its lists. cancelUploadFlow also
            // checks for "create", so a replaced library is not deleted.
            m_isCreated = true;
            if (m_isParsed)
                uploadParseData();
        },
        [this](const YLError& error) {
            YL_LOG(u"cover library error: %1"_s.arg(error.message));
            reportError(u"http"_s, u"cover library error!"_s);
        });
}

// Ends the flow without a call to the delegate. A library is deleted only if this flow created it
// and the reply has arrived; if the create request is still running, its callback finds the cancel
// flag and does the removal.
void YLLibraryUploadFlow::cancelUploadFlow()
{
    *m_isCancel = true;
    m_ended = true;
    m_imageUploadTasks.clear();
    if (m_uploadParam && m_uploadParam->uploadType == u"create"_s && m_isCreated && !m_uploadParam->libID.isEmpty())
        m_libraryApi->deleteLibrary(
            m_uploadParam->libID, this, [](const QJsonValue&) {}, [](const YLError&) {});
}

void YLLibraryUploadFlow::documentRemoved(MSDocument* document)
{
    // Other documents may close freely, and after the end there is nothing left to stop.
    if (document != m_document || m_ended)
        return;
    YL_LOG(u"library upload stopped: the document was closed"_s);
    // The delegate may delete the flow while it handles the cancel, so the pointer is tested
    // before the flow is used again.
    const QPointer<YLLibraryUploadFlow> alive(this);
    reportCancel(YLI18n::localizedString(u"library_view_upload_document_closed"_s));
    // Nothing more is sent, and a library this upload created goes again.
    if (alive)
        cancelUploadFlow();
}

// Works in two parts. On the calling thread it finds the document's entry in the library list and
// gathers what that entry refers to; then a job reads the saved file, parses the four kinds, draws
// the symbols and posts the image uploads. Progress goes from 10 after the list through 20 to 60
// for the kinds, and the images take up the rest.
void YLLibraryUploadFlow::parseLibraryInfo()
{
    YL_LOG(u"parse library info begin!"_s);
    if (*m_isCancel || !m_document)
        return;
    MSAssetLibraryController* controller = AppController::sharedInstance()->librariesController();
    const QList<MSAssetLibrary*> libraries = YLCommonUtils::getLocalAllLibraries();
    const QString objectID = m_document->documentData()->objectID();
    const QString documentPath = QDir::cleanPath(m_document->fileURL().toLocalFile());

    // Of the entries with the document's id, one lies at the document's own path and one
    // elsewhere, as with a copied file. If several lie elsewhere, the last one found is used.
    MSAssetLibrary* own = nullptr;
    MSAssetLibrary* other = nullptr;
    for (MSAssetLibrary* library : libraries) {
        // The id comes from the file's document entry alone; no library document is read here.
        if (objectID.isEmpty() || library->libraryID() != objectID)
            continue;
        // Both paths are cleaned in the same way, so that a plain text comparison is enough. An
        // entry that is not a local file yields an empty path.
        const QString location = library->locationOnDisk().isLocalFile()
                                     ? QDir::cleanPath(library->locationOnDisk().toLocalFile())
                                     : QString();
        if (location == documentPath)
            own = library;
        else
            other = library;
    }
    // The state is noted before the entry is switched off. It stays off while the references are
    // gathered and gets this state back afterwards.
    const bool otherEnabled = other && other->enabled();
    if (other)
        other->setEnabled(false);

    YLLibraryEntry entry;
    if (own) {
        // Switched on and then put back to what it was, so the user's own setting does not change.
        const bool enabled = own->enabled();
        own->setEnabled(true);
        own->setEnabled(enabled);
        entry = {own->libraryID(), own->name(), own};
    } else if (MSAssetLibrary* listed = controller->libraryForURL(m_document->fileURL())) {
        // The file is listed under another id (not saved since): the user's entry stays where it is.
        entry = {listed->libraryID(), listed->name(), listed};
    } else {
        const QUrl url = m_document->fileURL();
        // A result of 0 means the file was added. The entry exists just long enough to read its id
        // and name, which must happen before the removal. If adding fails, the entry stays empty.
        if (controller->addAssetLibraryAtURL(url) == 0) {
            // Found by its file; the list removes (and deletes) it again, so only its id and name stay.
            if (MSAssetLibrary* added = controller->libraryForURL(url)) {
                controller->notifyLibraryChange(added);
                entry = {added->libraryID(), added->name(), nullptr};
                controller->removeAssetLibrary(added);
            }
        }
    }
    // What the entry offers is read from the list here, on the main thread.
    YLLibraryReferences references = YLLibraryReferences::gather(m_document, entry);
    if (other)
        other->setEnabled(otherEnabled);
    YL_LOG(u"get library done!"_s);
    reportProgress(u"parse"_s, 10);

    // The parse reads its own copy of the file just saved: the user may edit or close the open
    // document meanwhile.
    const QString documentFile = m_document->fileURL().toLocalFile();
    // The job works on copies of the parameters, the cloud data and the exporter, so changes made
    // by the flow during the parse do not reach it.
    const YLLibraryUploadParam param = *m_uploadParam;
    const YLLibraryCloudData cloud = m_cloudData;
    const QString folder = m_imageFilePath;
    const SymbolExporter exporter = m_symbolExporter;
    const std::shared_ptr<std::atomic<bool>> cancelled = m_isCancel;
    // The job posts through this pointer, which stays valid because the destructor waits for the
    // queue before the object goes.
    m_queue.start([this, documentFile, entry, references = std::move(references), param, cloud, folder, exporter,
                   cancelled]() mutable {
        // Images written after a cancel go with the folder once the parse is over.
        const auto leftovers = qScopeGuard([&] {
            if (*cancelled && !folder.isEmpty())
                YLPlatformPaths::removeRecursively(folder);
        });
        try {
            if (*cancelled)
                return;
            YLHostReadError readError;
            const std::unique_ptr<MSDocument> snapshot = MSDocument::readFromFile(documentFile, &readError);
            if (!snapshot)
                throw YLLibraryParseError(
                    u"the saved document cannot be read: %1"_s.arg(readError.message).toStdString());
            MSDocument* document = snapshot.get();
            YLLibraryUploadParse parser(document, entry, std::move(references));
            parser.setUploadParam(param);
            // References of all four kinds are collected before any is parsed; that marks 20
            // percent.
            const auto swatches = parser.getSwatchReferences();
            const auto textStyles = parser.getTextStyleReferences();
            const auto layerStyles = parser.getLayerStyleReferences();
            const auto symbols = parser.getSymbolReferences();
            YL_LOG(u"get all shared data done!"_s);
            post([this] { reportProgress(u"parse"_s, 20); });

            // Declared after the snapshot, so the guard below lets go of the layers before the
            // document copy is destroyed. Shared, because the flow keeps the data after the job
            // has ended.
            auto data = std::make_shared<YLLibraryUplaodData>();
            // No symbol outlives the copy it was read from.
            const auto dropLayers = qScopeGuard([&data] {
                for (const std::shared_ptr<YLLibraryComponentData>& component : std::as_const(data->component))
                    component->layer.reset();
            });
            // One kind after the other; a cancel between two kinds ends the walk.
            const auto parseKind = [&](const QString& kind, int percent, const auto& parse) {
                // False makes the chain of calls below stop, so no later kind is parsed.
                if (*cancelled)
                    return false;
                parse();
                YL_LOG(u"parse %1 done!"_s.arg(kind));
                post([this, percent] { reportProgress(u"parse"_s, percent); });
                return true;
            };
            if (!parseKind(u"color"_s, 30,
                           [&] { data->color = parser.parseSwatchReferences(swatches, cloud.color); }) ||
                !parseKind(u"fontStyle"_s, 40,
                           [&] { data->fontStyle = parser.parseFontStyleReferences(textStyles, cloud.fontStyle); }) ||
                !parseKind(
                    u"layerStyle"_s, 50,
                    [&] { data->layerStyle = parser.parseLayerStyleReferences(layerStyles, cloud.layerStyle); }) ||
                !parseKind(u"component"_s, 60,
                           [&] { data->component = parser.parseSymbolReferences(symbols, cloud.component); }))
                return;

            const QList<std::shared_ptr<YLLibraryComponentData>> components = data->component;
            // Posted before any symbol can be reported as finished. As posts keep their order,
            // symbolFinished always finds the total in place.
            post([this, data, total = qint32(components.size())] {
                m_parseData = data;
                m_symbolCoverTotal = total;
            });
            // Without symbols no image upload would ever mark the parse as over, so it is done
            // here, at 100 percent.
            if (components.isEmpty()) {
                post([this] {
                    reportProgress(u"parse"_s, 100);
                    m_isParsed = true;
                    if (m_isCreated)
                        uploadParseData();
                });
                return;
            }
            // The copy belongs to this parse alone, so its own layers are drawn.
            const QStringList files = sliceSymbolImages(components, document, exporter, folder, *cancelled, nullptr);
            if (*cancelled)
                return;
            QList<YLLibraryImageUploadTask> tasks;
            for (qsizetype i = 0; i < components.size(); ++i) {
                const std::shared_ptr<YLLibraryComponentData>& component = components.at(i);
                // The file list runs parallel to the components. An empty entry means no image:
                // such a symbol has nothing to upload but must still be counted, or the total
                // would never be reached.
                if (!files.at(i).isEmpty()) {
                    tasks.append({files.at(i), component});
                    continue;
                }
                post([this, component] {
                    if (*m_isCancel)
                        return;
                    component->URL = QString();
                    symbolFinished(component);
                });
            }
            post([this, tasks = std::move(tasks)] {
                m_imageUploadTasks = tasks;
                // Starts a fixed number of upload chains, or fewer if there are fewer tasks: 2
                // tasks start 2. Each chain takes its next task when an upload succeeds, so no
                // more than MaxImageUploads run at once.
                const int starts = std::min<int>(MaxImageUploads, int(m_imageUploadTasks.size()));
                for (int i = 0; i < starts; ++i)
                    runUploadSymbolImage();
            });
        } catch (const std::exception& error) {
            // The text is copied out because the exception is gone by the time the posted call
            // runs. The detail goes to the log, while the delegate gets a fixed message.
            post([this, message = QString::fromStdString(error.what())] {
                YL_LOG(u"parse library error: %1"_s.arg(message));
                reportError(u"parse"_s, u"parse library error!"_s);
            });
        }
    });
}

// Draws each component's symbol into the folder and returns one path per component, in the same
// order, with an empty string where no image came out. The work is shared between this thread and
// the export pool. It throws YLLibraryParseError if the folder or a file cannot be written, but
// only after the helpers have finished.
QStringList YLLibraryUploadFlow::sliceSymbolImages(const QList<std::shared_ptr<YLLibraryComponentData>>& components,
                                                   MSDocument* document, const SymbolExporter& exporter,
                                                   const QString& folder, const std::atomic<bool>& cancelled,
                                                   const std::shared_ptr<const MSDocumentData>& snapshot)
{
    // The snapshot's own layer for a symbol: masters on pages by id, library masters by symbol id.
    const auto drawn = [&snapshot](const std::shared_ptr<MSLayer>& layer) -> std::shared_ptr<MSLayer> {
        // Without a snapshot the layer handed in is drawn itself, which is how the parse job calls
        // this.
        if (!snapshot || !layer)
            return layer;
        if (std::shared_ptr<MSLayer> found = snapshot->layerWithID(layer->objectID()))
            return found;
        if (const auto* master = dynamic_cast<const MSSymbolMaster*>(layer.get()))
            return snapshot->symbolWithID(master->symbolID());
        // Not in the snapshot: no layer is drawn, and the component ends up without an image.
        return nullptr;
    };
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw YLLibraryParseError("the image folder cannot be made");
    // Given their full size beforehand, so that each thread writes only at its own indexes and the
    // lists are never moved.
    QStringList files(components.size());
    QStringList errors(components.size());
    std::atomic<qsizetype> next = 0;
    QMutex claimsLock;
    QSet<QString> claimed;
    const auto work = [&] {
        // Each index goes to one thread through the counter. A cancel is noticed between two
        // symbols, not during an export.
        for (qsizetype i = next++; i < components.size() && !cancelled; i = next++) {
            YLLibraryComponentData& component = *components.at(i);
            const std::shared_ptr<MSLayer> layer = drawn(component.layer);
            const QByteArray svg = exporter && layer ? exporter(layer, document) : QByteArray();
            // The symbol is not held past its export.
            component.layer.reset();
            if (svg.isEmpty())
                continue;
            // Named by the hash of the content, so equal images get equal paths: three symbols of
            // which two look alike give three paths but two files.
            const QString path = QDir(folder).filePath(YLCommonUtils::computeHashForData(svg) + u".svg"_s);
            // Recorded before the claim, so a duplicate that skips the writing still has its path.
            files[i] = path;
            // Equal images share one file, written by the first to claim it.
            {
                // The lock covers only the claim; files are written outside it, so threads do not
                // wait for each other's disk work.
                const QMutexLocker locker(&claimsLock);
                if (claimed.contains(path))
                    continue;
                claimed.insert(path);
            }
            // Nothing reads the folder before every image is written, and a failure ends the parse.
            if (const YLResult<void> written = YLAtomicFileWriter::writeUnread(path, svg); !written) {
                // Kept at the component's index and thrown later, since an exception must not
                // leave a pool thread.
                errors[i] = u"cannot write %1: %2"_s.arg(path, written.error().message);
                files[i].clear();
            }
        }
    };
    // The renderer may run in several threads at once: on the process's export threads and this one.
    const int helpers = std::clamp(QThread::idealThreadCount(), 1, int(MaxImageUploads)) - 1;
    // Shared with the helpers, because one may still be inside release when the acquire below has
    // returned and this function ends.
    const auto finished = std::make_shared<QSemaphore>();
    for (int i = 0; i < helpers; ++i) {
        YLAdapterService::exportPool()->start([&work, finished] {
            work();
            finished->release();
        });
    }
    work();
    // The helpers refer to work and to the local lists, so returning before each has released
    // would leave them with dangling references.
    finished->acquire(helpers);
    // The first error in component order wins, whichever thread met it first in time.
    for (const QString& error : errors) {
        if (!error.isEmpty())
            throw YLLibraryParseError(error.toStdString());
    }
    return files;
}

// Moves one upload chain forward. The task is taken when the posted call runs, and an empty list
// simply ends the chain.
void YLLibraryUploadFlow::runUploadSymbolImage()
{
    post([this] {
        if (*m_isCancel || m_imageUploadTasks.isEmpty())
            return;
        // Removed from the list before the upload begins, so no second chain can pick the same
        // image.
        uploadSymbolImage(m_imageUploadTasks.takeFirst());
    });
}

// Reads one image file and sends it as SVG. A file that cannot be read or a failed request ends
// the whole upload, not just this symbol.
void YLLibraryUploadFlow::uploadSymbolImage(const YLLibraryImageUploadTask& task)
{
    post([this, task] {
        if (*m_isCancel)
            return;
        const QString name = task.component->variableName.value_or(QString());
        QFile file(task.filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            YL_LOG(u"cover(%1) upload error: %2"_s.arg(name, file.errorString()));
            reportError(u"http"_s, u"symbol cover upload error!"_s);
            return;
        }
        const bool isOnline = m_uploadParam->loginType == u"online"_s;
        const bool isEnglish = m_uploadParam->userLang == u"en-us"_s;
        // Counted up just before the request and down in both of its callbacks, on failure as well
        // as success and even after a cancel.
        ++m_imageUploadsInFlight;
        m_commonApi->uploadImage(
            m_uploadParam->teamID, file.readAll(), u"svg"_s, isOnline, isEnglish, this,
            [this, task](const QJsonValue& reply) {
                --m_imageUploadsInFlight;
                if (*m_isCancel)
                    return;
                // Only queues the next image, so the address of this one is stored before that
                // call runs.
                runUploadSymbolImage();
                const QString url = uploadedURL(reply);
                // The record is the one held in m_parseData, so the component list written later
                // contains this address.
                task.component->URL = url;
                task.component->svgURL = url;
                symbolFinished(task.component);
            },
            [this, task, name](const YLError& error) {
                --m_imageUploadsInFlight;
                YL_LOG(u"cover(%1) upload error: %2"_s.arg(name, error.message));
                reportError(u"http"_s, u"symbol cover upload error!"_s);
            });
    });
}

// Counts a symbol as settled, with or without an image, and reports the share of the last 40
// percent: 3 of 8 gives 60 + int(15.0) = 75. The last symbol closes the parse.
void YLLibraryUploadFlow::symbolFinished(const std::shared_ptr<YLLibraryComponentData>& component)
{
    ++m_symbolCoverComplete;
    const int percent =
        m_symbolCoverTotal > 0 ? 60 + int(40.0 * double(m_symbolCoverComplete) / double(m_symbolCoverTotal)) : 100;
    YL_LOG(u"upload cover image progress(%1/%2): %3"_s.arg(m_symbolCoverComplete)
               .arg(m_symbolCoverTotal)
               .arg(component->path));
    reportProgress(u"parse"_s, percent);
    // Testing m_isParsed as well closes the parse only once. If the library request is still open,
    // its reply finds the flag and sends the lists instead.
    if (m_symbolCoverComplete >= m_symbolCoverTotal && !m_isParsed) {
        YL_LOG(u"parse done, next step upload data!"_s);
        m_isParsed = true;
        if (m_isCreated)
            uploadParseData();
    }
}

// Adds "kerning" and "lineHeight" as null where the record left them out, so a record with only a
// font size gains both keys. Values already present are not changed.
QJsonArray YLLibraryUploadFlow::fontStyleResources(const QJsonArray& records)
{
    QJsonArray result;
    for (const QJsonValue& value : records) {
        QJsonObject record = value.toObject();
        for (const QString& key : {u"kerning"_s, u"lineHeight"_s}) {
            if (!record.contains(key))
                record.insert(key, QJsonValue::Null);
        }
        result.append(record);
    }
    return result;
}

// Gives the pattern of each fill an "image" key with null, which the pattern's own toJson does not
// write. A fill without a pattern gets one holding just that key.
QJsonArray YLLibraryUploadFlow::layerStyleResources(const QJsonArray& records)
{
    QJsonArray result;
    for (const QJsonValue& value : records) {
        QJsonObject record = value.toObject();
        QJsonArray fills;
        for (const QJsonValue& fillValue : record.value(u"fills"_s).toArray()) {
            QJsonObject fill = fillValue.toObject();
            QJsonObject pattern = fill.value(u"pattern"_s).toObject();
            if (!pattern.contains(u"image"_s))
                pattern.insert(u"image"_s, QJsonValue::Null);
            // JSON objects are taken out as copies, so the changed pattern has to go back into its
            // fill, and the fills back into the record below.
            fill.insert(u"pattern"_s, pattern);
            fills.append(fill);
        }
        record.insert(u"fills"_s, fills);
        result.append(record);
    }
    return result;
}

// Called from both sides, by the library reply and by the end of the parse, each after checking
// the other's flag. It writes the gathered records once and sends the four lists as separate
// requests.
void YLLibraryUploadFlow::uploadParseData()
{
    // The first call that gets through sets the sent flag, so the lists cannot go out twice.
    if (m_parseDataSent || *m_isCancel || !m_parseData)
        return;
    m_parseDataSent = true;
    YL_LOG(u"upload library parse info begin!"_s);
    reportProgress(u"info"_s, 0);
    // Written only now, when the image addresses have been filled in.
    const QJsonObject lists = m_parseData->toJson();
    m_acceptedLists = 0;
    for (const ListUpload& upload : listUploads()) {
        QJsonArray resources = lists.value(upload.type).toArray();
        if (upload.type == u"fontStyle"_s)
            resources = fontStyleResources(resources);
        else if (upload.type == u"layerStyle"_s)
            resources = layerStyleResources(resources);
        YL_LOG(upload.startLog);
        // The four lists carry the same version, the one from the server if its reply gave any.
        const QVariantMap body{{u"resources"_s, QVariant::fromValue(resources)},
                               {u"version"_s, m_uploadParam->version}};
        m_libraryApi->uploadLibraryParseData(
            body, m_uploadParam->libID, upload.type, this,
            [this, upload](const QJsonValue& reply) {
                if (*m_isCancel)
                    return;
                if (YLReplyEnvelope(reply).integerCode() == 412) {
                    reportCancel(YLI18n::localizedString(u"common_http_error_412_desc"_s));
                    return;
                }
                if (YLReplyEnvelope(reply).failure()) {
                    YL_LOG(upload.errorLog.arg(reply.toObject().value(u"message"_s).toString()));
                    reportError(u"http"_s, upload.errorMessage);
                    return;
                }
                // Replies may come in any order, so progress counts the accepted lists and not
                // their position: 25, 50, 75, 100.
                ++m_acceptedLists;
                YL_LOG(upload.doneLog);
                reportProgress(u"info"_s, 25 * m_acceptedLists);
                // Must equal the number of entries in listUploads. A refused or failed list never
                // counts, so the upload is reported as done only when each of them was accepted.
                if (m_acceptedLists == 4)
                    reportDone();
            },
            [this, upload](const YLError& error) {
                YL_LOG(upload.errorLog.arg(error.message));
                reportError(u"http"_s, upload.errorMessage);
            });
    }
}
