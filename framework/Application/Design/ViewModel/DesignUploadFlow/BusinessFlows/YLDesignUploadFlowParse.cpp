/*
 * Turns every chosen artboard of the hidden copy into a JSON file and an info record for the
 * upload. parseArtboards() checks the list on the main thread, then walkers on the queue take
 * artboards from a shared scheduler, recurse through parseLayer() and write the files. Layers are
 * read on the workers, but changes to the copy, delegate calls and the gathering of results are
 * sent to the main thread. Symbol instances are read from groups detached outside the copy, which
 * are swapped in once their artboard is walked. The run data's cancel flag stops the walks, and
 * the callback runs when the last result is in.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseArtboardHeader.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseArtboardScheduler.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseWalkRules.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadParseHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadGetLayerBounds.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLAdapterService.h"
#include "Application/Common/YLAtomicFileWriter.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLMainQueue.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "YLCore/YLI18n.h"

#include "model/MSArtboardGroup.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostSafeName.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace YLDesignParseWalkRules;

// Thresholds parsed once: the walks compare with them for every layer.
const YLSketchVersion kFramesRelease = YLSketchVersionHelper::parseSketchVersionWithString(u"2025.1.1"_s);
const YLSketchVersion kLayoutRelease = YLSketchVersionHelper::parseSketchVersionWithString(u"96"_s);
// The first two are hard limits and the third only asks the user. A width of 40000 is refused,
// 39999 leads to the question, and 19999 passes without one.
constexpr double kMaxArtboardWidth = 40000;
constexpr double kMaxArtboardHeight = 25000;
constexpr double kBigArtboardSide = 20000;
// The system's error number for a full disk. writeArtboardData() compares the writer's error code
// with it to choose the message.
constexpr int kENOSPC = 28;

QString formatted(const QString& key, const QString& value)
{
    return localized(key, value);
}

// Uses a failure type of its own, apart from the parse error type that the other failures here
// carry.
QVariantMap overSizeFailure(const QString& artboardName)
{
    return failureRecord(DESIGN_UPLOAD_FAILURE_DISCONTINUE,
                         YLI18n::localizedString(u"design_upload_flow_error_parse_title"_s),
                         formatted(u"design_upload_flow_error_parse_desc_over_size"_s, artboardName));
}

} // namespace

// The writer is a replaceable function that starts out as writeFile(), so writeArtboardData() does
// not depend on how the bytes reach the disk.
YLDesignUploadFlowParse::YLDesignUploadFlowParse(std::shared_ptr<YLDesignUploadData> data,
                                                 std::shared_ptr<const YLDesignUploadParam> param)
    : m_data(std::move(data)), m_param(std::move(param)), m_fileWriter(&YLDesignUploadFlowParse::writeFile)
{
}

YLDesignUploadFlowParse::~YLDesignUploadFlowParse() = default;

void YLDesignUploadFlowParse::setDelegate(YLDesignUploadFlowParseDelegate* delegate)
{
    m_delegate.set(delegate);
}

bool YLDesignUploadFlowParse::isCancelled() const
{
    return m_data->isCancel.load();
}

QThreadPool* YLDesignUploadFlowParse::queue()
{
    // The first call comes from the main thread in continueParseArtboards(), before any walker
    // exists, so the lazy creation needs no lock. The limit of ten also caps the number of walkers
    // chosen there.
    if (!m_queue) {
        m_queue = std::make_unique<QThreadPool>();
        m_queue->setMaxThreadCount(10);
    }
    return m_queue.get();
}

void YLDesignUploadFlowParse::reportFailure(const QVariantMap& failure)
{
    // Calls the delegate directly and does not look at the cancel flag, so it belongs on the main
    // thread. Workers go through postFailure().
    if (m_delegate)
        m_delegate->uploadFailure(failure);
}

void YLDesignUploadFlowParse::postFailure(const QVariantMap& failure)
{
    // A worker only asks whether a delegate was set. The delegate itself is used on the main
    // thread, inside reportFailure().
    if (!m_delegate.isSet())
        return;
    YLMainQueue::post([self = shared_from_this(), failure] {
        // The run cancels itself on the first failure; later ones have nobody left to tell.
        if (self->isCancelled())
            return;
        self->reportFailure(failure);
    });
}

QVariantMap YLDesignUploadFlowParse::layerFailure(const QString& layerName, const QString& error) const
{
    return failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR,
                         YLI18n::localizedString(u"design_upload_flow_error_parse_title"_s),
                         formatted(u"design_upload_flow_error_parse_desc_layer"_s, layerName), error);
}

// Checks the whole list in three passes, so the gravest problem wins whatever the order: a missing
// artboard before an oversized one, and an oversized one before the question about a big one. With
// a 20000 wide artboard followed by a 40000 wide one, the run fails instead of asking. A check
// that stops the run returns without the callback.
void YLDesignUploadFlowParse::parseArtboards(MSDocument* document, Callback callback)
{
    m_document = document;
    const QList<std::shared_ptr<MSLayer>> artboards = m_data->parseArtboards;
    for (int i = 0; i < artboards.size(); ++i) {
        // A null entry keeps the place of the chosen id, which is how the message can name it. The
        // later passes use the artboards without a test, so this one has to come first.
        if (artboards[i])
            continue;
        // The copy no longer holds an artboard the user chose.
        const QString id = i < m_param->artboards.size() ? m_param->artboards[i] : QString();
        YL_LOG(u"artboard not found in the document copy: %1"_s.arg(id));
        reportFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR,
                                    YLI18n::localizedString(u"design_upload_flow_error_parse_title"_s),
                                    formatted(u"design_upload_flow_error_parse_desc_not_found"_s, id)));
        return;
    }
    for (const std::shared_ptr<MSLayer>& artboard : artboards) {
        const MSRect frame = artboard->frame();
        if (frame.width() >= kMaxArtboardWidth || frame.height() >= kMaxArtboardHeight) {
            YL_LOG(u"artboard size exceeding limit: "_s + artboard->name());
            reportFailure(overSizeFailure(artboard->name()));
            return;
        }
    }
    for (const std::shared_ptr<MSLayer>& artboard : artboards) {
        const MSRect frame = artboard->frame();
        if (frame.width() >= kBigArtboardSide || frame.height() >= kBigArtboardSide) {
            // Parsing stops here and this callback is not kept. Going on takes a separate call to
            // continueParseArtboards(), with a callback of its own, and that method does not
            // repeat the size question.
            if (m_delegate)
                m_delegate->bigArtboardContinueUpload(artboard->name());
            return;
        }
    }
    continueParseArtboards(artboards, std::move(callback));
}

void YLDesignUploadFlowParse::continueParseArtboards(const QList<std::shared_ptr<MSLayer>>& artboards,
                                                     Callback callback)
{
    // Nothing to parse: the run goes on at once rather than waiting for results that never come.
    if (artboards.isEmpty()) {
        // Results of an earlier parse must not pass for those of an empty one.
        m_data->artboardInfos.clear();
        if (callback)
            callback();
        return;
    }
    // One scheduler and one callback are shared by all walkers, since the walker whose result
    // completes the set is not known beforehand.
    auto scheduler = std::make_shared<YLDesignParseArtboardScheduler>(artboards);
    auto done = std::make_shared<Callback>(std::move(callback));

    // Built here, on the main thread: a walk that built it would read artboards other walks change.
    if (m_document && m_document->documentData())
        m_document->documentData()->buildSymbolIndex();

    // One walker per core at most: each holds one artboard's records, so memory follows the largest
    // artboards, not the document.
    const int walkers =
        std::clamp(QThread::idealThreadCount(), 1, std::min(queue()->maxThreadCount(), scheduler->total()));
    // On 8 cores, 3 artboards give 3 walkers and 20 give 8; on 16 cores, 20 artboards give 10, the
    // queue's limit. The upper bound is at least 1 because an empty list has already returned, and
    // std::clamp needs it to be no lower than the lower bound.
    for (int walker = 0; walker < walkers; ++walker) {
        // The walkers read the copy: each holds a lease that keeps it open until the walker has stopped.
        YLDesignDocumentLeases::Lease lease = m_data->parseDocumentLeases->take();
        // Without a lease no further walker is started, while those already running go on with
        // theirs.
        if (!lease)
            return;
        queue()->start([self = shared_from_this(), artboards, scheduler, done, lease = std::move(lease)]() mutable {
            self->walkArtboards(artboards, scheduler, done);
            lease.reset();
            // The step (and its queue) must be released on the main thread, never by its own worker.
            YLMainQueue::post([self = std::move(self)] {});
        });
    }
}

// The loop of one worker: take an index, wait for the earlier walks it depends on, parse, and hand
// the rest to the main thread. It ends when no index is left, on a cancel, or after a failure.
void YLDesignUploadFlowParse::walkArtboards(const QList<std::shared_ptr<MSLayer>>& artboards,
                                            const std::shared_ptr<YLDesignParseArtboardScheduler>& scheduler,
                                            const std::shared_ptr<Callback>& done)
{
    // Each walker counts its references to the copy apart from the others.
    std::optional<MSDocumentData::ThreadReference> reference;
    if (m_document && m_document->documentData())
        reference.emplace(*m_document->documentData());
    while (!isCancelled()) {
        const int index = scheduler->take();
        if (index < 0 || !scheduler->waitForEarlier(index, [this] { return isCancelled(); }))
            break;
        const std::shared_ptr<MSLayer>& artboard = artboards[index];
        if (!artboard) {
            // Stopped before it is finished, so that a walk waiting for this index finds the
            // scheduler stopped when it wakes.
            scheduler->stop();
            scheduler->finish(index);
            postFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR,
                                      YLI18n::localizedString(u"design_upload_flow_error_parse_title"_s),
                                      formatted(u"design_upload_flow_error_parse_desc_not_found"_s, QString())));
            break;
        }
        QList<YLModelPendingDetach> detaches;
        YLModelArtboardInfoPtr info = parseArtboard(artboard, &detaches);
        // Read now, because info is moved into the posted task below.
        const bool failed = !info;
        if (failed)
            scheduler->stop();
        // The walker goes on to its next artboard while the main thread swaps this one's detached
        // groups in. A later walk of the same layers starts only after that.
        YLMainQueue::post([self = shared_from_this(), scheduler, done, index, info = std::move(info),
                           detaches = std::move(detaches)] {
            // The detached groups go in even when the walk failed or the run was cancelled.
            // finish() follows because it lets a waiting walk of the same layers start, and that
            // walk must see the swapped layers.
            swapInDetached(detaches);
            scheduler->finish(index);
            if (info && !self->isCancelled())
                self->addArtboardResult(*scheduler, index, info, *done);
        });
        if (failed)
            break;
    }
}

// Called on the main thread, so the run data needs no lock. Results are stored by index and may
// arrive in any order: with three artboards that finish as 2, 0, 1, the first two calls only
// report progress and the third hands over the results and calls back.
void YLDesignUploadFlowParse::addArtboardResult(YLDesignParseArtboardScheduler& scheduler, int index,
                                                const YLModelArtboardInfoPtr& info, const Callback& done)
{
    const bool complete = scheduler.addResult(index, info);
    if (m_delegate)
        m_delegate->uploadProgress(DESIGN_UPLOAD_PROGRESS_STEP_PARSE, scheduler.total(), scheduler.done());
    if (!complete)
        return;
    m_data->artboardInfos = scheduler.takeResults();
    if (done)
        done();
}

// Gives no path when the folder is unset, when the id yields no usable file name, or when the path
// would leave the folder. The caller treats that as a failed write.
std::optional<QString> YLDesignUploadFlowParse::jsonFilePath(const QString& artboardID) const
{
    const QString folder = m_param->jsonFileDirPath;
    if (folder.isEmpty())
        return std::nullopt;
    const std::optional<QString> name = YLHostSafeName::fileName(artboardID + u".json"_s);
    if (!name)
        return std::nullopt;
    // Both sides of the comparison below are made absolute, so a relative folder works too. A name
    // like "../x.json" under "/tmp/run" would have "/tmp" as its parent and be refused.
    const QString path = QDir(folder).filePath(*name);
    // The name comes from the document: it must not lead out of the folder.
    if (QFileInfo(path).absoluteDir() != QDir(QFileInfo(folder).absoluteFilePath()))
        return std::nullopt;
    return path;
}

YLResult<void> YLDesignUploadFlowParse::writeFile(const QString& path, const QByteArray& bytes)
{
    return YLAtomicFileWriter::write(path, bytes);
}

// Parses one artboard and swaps its detached groups in before returning, so the copy is already
// changed when the caller gets the result. The overload below leaves the swap to its caller.
YLModelArtboardInfoPtr YLDesignUploadFlowParse::parseArtboard(const std::shared_ptr<MSLayer>& artboard)
{
    QList<YLModelPendingDetach> detaches;
    YLModelArtboardInfoPtr info = parseArtboard(artboard, &detaches);
    swapInDetached(detaches);
    return info;
}

YLModelArtboardInfoPtr YLDesignUploadFlowParse::parseArtboard(const std::shared_ptr<MSLayer>& artboard,
                                                              QList<YLModelPendingDetach>* detaches)
{
    if (!artboard)
        return nullptr;
    const QString artboardID = artboard->objectID();
    const QString artboardName = artboard->name();
    YL_LOG(u"parse artboard: %1(%2)"_s.arg(artboardName, artboardID));
    const MSRect frame = artboard->frame();
    // Tested again here because continueParseArtboards() and this method can be entered without
    // the checks in parseArtboards().
    if (frame.width() > kMaxArtboardWidth || frame.height() > kMaxArtboardHeight) {
        YL_LOG(u"artboard size exceeding limit: "_s + artboardName);
        if (m_delegate.isSet()) {
            YLMainQueue::post([self = shared_from_this(), failure = overSizeFailure(artboardName)] {
                if (!self->isCancelled())
                    self->reportFailure(failure);
            });
        }
        return nullptr;
    }

    try {
        YLDesignParseArtboardHeader header = artboardHeader(*artboard);
        YLModelLayerParseOptions options =
            artboardParseOptions(*artboard, YLAdapterService::instance()->getSwatches(m_document),
                                 m_param->identifyByName, m_param->isMarkVisibleArea);
        // Each artboard gets a list of its own, which parseLayer() passes down to the children.
        // Its presence tells walkSymbolInstance() to postpone the swap rather than block on the
        // main thread for each instance.
        options.detaches = std::make_shared<QList<YLModelPendingDetach>>();
        const std::optional<QString> contentHash = walkArtboard(artboard, options, header, detaches);
        // No hash means a cancel or a failed write. writeArtboardData() has already posted the
        // failure in the second case, so nothing more is reported.
        if (!contentHash)
            return nullptr;
        return artboardResult(header, options, *contentHash);
    } catch (...) {
        // An exception must not escape into the thread pool, where it would end the process. It
        // becomes a posted failure and a null result, and the null makes walkArtboards() stop the
        // scheduler.
        const QString description = exceptionText(std::current_exception());
        YL_LOG(u"parse artboard error: %1"_s.arg(description));
        postFailure(failureRecord(
            DESIGN_UPLOAD_FAILURE_PARSE_ERROR, YLI18n::localizedString(u"design_upload_flow_error_parse_title"_s),
            formatted(u"design_upload_flow_error_parse_desc_artboard"_s, artboardName), description));
        return nullptr;
    }
}

std::optional<QString> YLDesignUploadFlowParse::walkArtboard(const std::shared_ptr<MSLayer>& artboard,
                                                             const YLModelLayerParseOptions& options,
                                                             YLDesignParseArtboardHeader& header,
                                                             QList<YLModelPendingDetach>* detaches)
{
    // Everything of this artboard's walk is freed before the next artboard starts.
    YLModelArtboardData data;
    data.layers = parseLayer(artboard, options);
    // The walk read its detached groups as if in place; the caller has them swapped in.
    *detaches = std::move(*options.detaches);
    // The export and flow lists are filled during the walk, so they can be read only after it.
    // planExport() puts an artboard's own job into the same list, and that one is not a slice:
    // five jobs give four slices.
    header.slicesCount = int(options.exports->size()) - 1;
    header.flows = *options.flows;
    header.fill(data);
    data.isUploadHDDesign = m_param->isUploadHQDesign;
    data.isUploadHightQualitySlice = m_param->isUploadHDSlice;
    data.markExtraArea = m_param->isMarkVisibleArea;
    return writeArtboardData(data, artboard->objectID(), artboard->name());
}

YLModelArtboardInfoPtr YLDesignUploadFlowParse::artboardResult(const YLDesignParseArtboardHeader& header,
                                                               const YLModelLayerParseOptions& options,
                                                               const QString& contentHash) const
{
    auto info = std::make_shared<YLModelArtboardInfo>();
    header.fill(*info);
    info->exportCount = 0;
    info->content_hash = contentHash;
    info->dataURL = QString();
    info->imageURL = QString();
    // The jobs are shared objects. swapInDetached() runs later and may still replace a job's
    // exportLayer, and the info then sees the new layer.
    info->exports = options.exports;
    info->parts = QList<YLModelLayerParts>();
    info->isUploadHightQuality = m_param->isUploadHQDesign;
    return info;
}

YLDesignParseArtboardHeader YLDesignUploadFlowParse::artboardHeader(const MSLayer& artboard) const
{
    YLDesignParseArtboardHeader header;
    header.artboardID = artboard.objectID();
    header.clientID =
        YLCommonUtils::formartIdWithIdentify(m_data->documentName, artboard.objectID(), m_param->identifyByName);
    header.name = artboard.name();
    // Page and position come from what was recorded when the copy was collected, while the size is
    // read from the artboard itself. Without a recorded entry the page stays unset and the
    // position is 0, 0.
    const auto infoEntry = m_data->parseArtboardInfos.constFind(artboard.objectID());
    const bool hasInfo = infoEntry != m_data->parseArtboardInfos.constEnd();
    if (hasInfo) {
        header.pageID = infoEntry->pageID;
        header.pageName = infoEntry->pageName;
    }
    const MSRect frame = artboard.frame();
    header.setRun(*m_param, frame.width(), frame.height());
    header.positionX = hasInfo ? float(infoEntry->frame.x()) : 0.0f;
    header.positionY = hasInfo ? float(infoEntry->frame.y()) : 0.0f;
    header.backgroundColor = artboardBackgroundColor(artboard);
    return header;
}

std::optional<QString> YLDesignUploadFlowParse::writeArtboardData(const YLModelArtboardData& data,
                                                                  const QString& artboardID,
                                                                  const QString& artboardName)
{
    // Non-ASCII text is escaped in the hashed copy, so that the digest covers all of it.
    // Each walker keeps its two texts' memory from artboard to artboard rather than fault in new pages.
    thread_local QByteArray t_hashed;
    thread_local QByteArray t_text;
    t_hashed = data.toHashedJSONString(std::move(t_hashed));
    // The digest covers the escaped text and not the bytes written to the file, so hashing the
    // file need not give the same value.
    const QString contentHash = YLCommonUtils::asciiHashDigest(t_hashed);

    // A cancelled walk writes nothing: the folder may already belong to a newer run.
    if (isCancelled())
        return std::nullopt;
    const std::optional<QString> path = jsonFilePath(artboardID);
    t_text = data.toJSONString(YLDesignDataWriter::Escaping::Utf8, std::move(t_text));
    // A missing path becomes an error with code 0, which takes it through the same failure
    // handling as a failed write and into the general message.
    const YLResult<void> written = path ? m_fileWriter(*path, t_text)
                                        : YLResult<void>(YLError{0, u"no file name for artboard %1"_s.arg(artboardID)});
    if (written) {
        // A cancel may have cleared the folder while this file was being written; the last writer takes the
        // file and the emptied folder away, so nothing of the run stays behind.
        if (isCancelled()) {
            // rmdir() removes only an empty folder, so each late writer can try it and the last
            // one succeeds. A newer run may be using the folder, hence the latest-run test. The
            // hash returned afterwards does no harm, as walkArtboards() drops results of a
            // cancelled run.
            QFile::remove(*path);
            if (m_data->isLatestRun())
                QDir().rmdir(QFileInfo(*path).path());
        }
        return contentHash;
    }
    // Without its file the artboard's design data would be missing from the upload.
    YL_LOG(u"write artboard data failed: %1(%2): %3"_s.arg(artboardName, artboardID, written.error().message));
    // A full disk is something the user can mend, so it gets its own title and text instead of
    // blaming the artboard.
    if (written.error().code == kENOSPC) {
        postFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR,
                                  YLI18n::localizedString(u"common_http_error_28_title"_s),
                                  YLI18n::localizedString(u"common_http_error_28_desc"_s), written.error().message));
    } else {
        postFailure(failureRecord(
            DESIGN_UPLOAD_FAILURE_PARSE_ERROR, YLI18n::localizedString(u"design_upload_flow_error_parse_title"_s),
            formatted(u"design_upload_flow_error_parse_desc_artboard"_s, artboardName), written.error().message));
    }
    return std::nullopt;
}

// Puts the prepared group in the instance's place and sets up its export options. It changes the
// copy, so both callers wrap it in runSync(). Null means that nothing was swapped in.
std::shared_ptr<MSLayerGroup> YLDesignUploadFlowParse::swapInDetached(const std::shared_ptr<MSLayer>& instance,
                                                                      std::shared_ptr<MSLayerGroup> prepared,
                                                                      bool exported)
{
    std::shared_ptr<MSLayerGroup> detached = YLAdapterService::instance()->detach(instance, false, std::move(prepared));
    if (!detached)
        return nullptr;
    YLCommonUtils::setSliceExportOptions(detached);
    if (exported)
        exportAtOneX(*detached);
    return detached;
}

void YLDesignUploadFlowParse::swapInDetached(const QList<YLModelPendingDetach>& detaches)
{
    // Spares the walk a blocking trip to the main thread when the artboard had no instances.
    if (detaches.isEmpty())
        return;
    // The hidden copy changes on the main thread only, and once per artboard: other walks go on
    // meanwhile, as each reads only its own artboard and the masters, which a detach leaves alone.
    YLMainQueue::runSync([&] {
        // The order of the list matters. An instance is appended before its children are walked,
        // so an outer group is in place before a nested instance inside it is replaced.
        for (const YLModelPendingDetach& pending : detaches) {
            const std::shared_ptr<MSLayerGroup> detached =
                swapInDetached(pending.instance, pending.group, pending.exported);
            // Getting the prepared group back means that the walked layers are the ones now in the
            // copy, and the export job already points at them. A null or a different group needs
            // the correction below.
            if (detached == pending.group)
                continue;
            YL_LOG(
                u"detach symbol instance failed: %1(%2)"_s.arg(pending.instance->name(), pending.instance->objectID()));
            // The export job names whatever stands in the instance's place now.
            if (pending.job)
                pending.job->exportLayer = detached ? std::static_pointer_cast<MSLayer>(detached) : pending.instance;
        }
    });
}

// Builds the record of one layer without its children. It never returns null: a cancelled walk or
// a null layer gives a record without basic info, which is why other methods test basic before
// using it.
YLModelLayerDataPtr YLDesignUploadFlowParse::getLayerData(const std::shared_ptr<MSLayer>& layer,
                                                          const YLModelLayerParseOptions& options)
{
    auto record = std::make_shared<YLModelLayerData>();
    if (isCancelled() || !layer)
        return record;

    record->basic = YLDesignUploadParseHelper::parseLayerBasicInfo(layer, m_document, options, m_data->documentName);
    const std::optional<QString> masterID = record->basic->symbolMasterId;
    const auto foreign =
        masterID ? m_data->foreignSymbolInfos.constFind(*masterID) : m_data->foreignSymbolInfos.constEnd();
    // A symbol known to come from another library is credited to that library. Everything else,
    // including layers that have no master, is credited to the document being uploaded.
    if (foreign != m_data->foreignSymbolInfos.constEnd()) {
        record->basic->libraryID = foreign->libraryID;
        record->basic->libraryName = foreign->libraryName;
    } else {
        record->basic->libraryID = m_data->documentID;
        // The name is cut at the first ".sketch": "Home.sketch" gives "Home", and a name without
        // the extension is kept whole.
        const qsizetype extension = m_data->documentName.indexOf(u".sketch"_s);
        record->basic->libraryName = extension < 0 ? m_data->documentName : m_data->documentName.left(extension);
    }

    // The basic info is set before this block, so a layer that throws here still keeps its
    // identity and library in the record, while the failure is posted.
    try {
        if (m_layerCheck)
            m_layerCheck(*layer);
        fillLayerRecord(*record, layer, options, m_document, m_data->documentName, m_param->isArm64);
    } catch (...) {
        const QString description = exceptionText(std::current_exception());
        YL_LOG(u"parse layer(id: %1)(name: %2) data error!"_s.arg(layer->objectID(), layer->name()) + u' ' +
               description);
        postFailure(layerFailure(layer->name(), description));
    }
    return record;
}

// Parses a layer and everything below it. The record is made first, then a possible export job,
// then the children, and last the bounds that depend on them. Null comes back only for an instance
// nested in its own master, and parseChildren() leaves such a child out.
YLModelLayerDataPtr YLDesignUploadFlowParse::parseLayer(const std::shared_ptr<MSLayer>& layer,
                                                        const YLModelLayerParseOptions& options)
{
    const bool artboardOrMaster = isArtboardOrMaster(layer.get());
    YLModelLayerDataPtr record = getLayerData(layer, options);
    if (options.containerSourceName && record->basic)
        record->basic->containerSourceName = options.containerSourceName;
    if (isCancelled() || !layer)
        return record;

    try {
        LayerWalk walk;
        walk.child.detaches = options.detaches;
        walk.child.containerSourceName = options.containerSourceName;
        walk.child.isSymbolInstanceAncestor = options.isSymbolInstanceAncestor;
        // Taken before the children are walked, so the decision rests on the layer's own bounds
        // and not on bounds grown to fit its content.
        walk.job = ownExportJob(layer, *record);
        if (YLCommonUtils::isSymbolInstance(layer.get())) {
            // An instance inside its own master would never end.
            if (!walkSymbolInstance(layer, options, *record, walk))
                return nullptr;
        } else if (walksChildren(layer.get(), true)) {
            // A plain container is walked in place, while an instance is walked through its
            // detached group. If neither applies, walked stays null and the layer has no child
            // records.
            walk.walked = layer;
        }
        const QList<std::shared_ptr<MSLayer>> children =
            walk.walked ? childrenToParse(walk.walked.get()) : QList<std::shared_ptr<MSLayer>>();
        // Planned before the children are parsed and before the early return, so a layer without
        // children keeps its job and a parent's job precedes those of its children in the list.
        if (walk.job)
            planExport(walk.job, *record, options, artboardOrMaster);
        if (children.isEmpty())
            return record;

        walk.child.masterChains = options.masterChains;
        // Below an instance of A the chain is [A], and below an instance of B inside it [A, B].
        // Another instance of A in there is then recognized and left out.
        if (record->basic && record->basic->symbolMasterId)
            walk.child.masterChains.append(*record->basic->symbolMasterId);
        QList<YLModelLayerDataPtr> childRecords = parseChildren(children, options, walk.child);
        // The records end up in the reverse of the order in which childrenToParse() gave the
        // layers.
        std::reverse(childRecords.begin(), childRecords.end());
        growToChildren(*layer, *record, childRecords, artboardOrMaster);
        // Slices move to the front and both groups keep their order: text, slice 1, shape, slice 2
        // becomes slice 1, slice 2, text, shape.
        std::stable_partition(childRecords.begin(), childRecords.end(), [](const YLModelLayerDataPtr& child) {
            return child->basic && child->basic->realType == u"MSSliceLayer"_s;
        });
        record->children = childRecords;
        return record;
    } catch (...) {
        const QString description = exceptionText(std::current_exception());
        YL_LOG(u"parse layer(id: %1)(name: %2) error!"_s.arg(layer->objectID(), layer->name()) + u' ' + description);
        postFailure(layerFailure(layer->name(), description));
        // Children are attached as the last step, so a record returned from here has none, though
        // its own data is kept.
        return record;
    }
}

YLModelLayerExportPtr YLDesignUploadFlowParse::ownExportJob(const std::shared_ptr<MSLayer>& layer,
                                                            YLModelLayerData& record) const
{
    const YLModelLayerBound bounds = record.bounds.value_or(YLModelLayerBound());
    const bool isInstance = YLCommonUtils::isSymbolInstance(layer.get());
    // Masters count as exported whatever their settings, other layers only when marked so.
    // Instances are left to walkSymbolInstance(), because their image is taken from the detached
    // group.
    const bool exported =
        YLCommonUtils::isSymbolMaster(layer.get()) || (YLCommonUtils::isLayerExported(layer.get()) && !isInstance);
    // A layer without a positive width and height has nothing to draw and gets no job.
    if (!exported || !(bounds.width > 0 && bounds.height > 0))
        return nullptr;
    auto job = std::make_shared<YLModelLayerExport>();
    job->exportLayer = layer;
    // Changes the bounds in the record itself, so the JSON carries the rounded values as well.
    if (m_param->isMarkVisibleArea && record.bounds)
        roundExportedBounds(*record.bounds);
    return job;
}

// Prepares an instance to be walked as the group it stands for. False means only that the master
// is already being walked further up. A failed detach returns true with nothing to walk, so the
// instance's own record stays in the result.
bool YLDesignUploadFlowParse::walkSymbolInstance(const std::shared_ptr<MSLayer>& layer,
                                                 const YLModelLayerParseOptions& options, YLModelLayerData& record,
                                                 LayerWalk& walk)
{
    const std::shared_ptr<MSSymbolMaster> master = YLCommonUtils::getSymbolMaster(m_document, layer.get());
    if (master && options.masterChains.contains(master->objectID()))
        return false;
    // Only the outermost instance names the container. Nested ones find the name already set from
    // their parent's options and keep it.
    if (!walk.child.containerSourceName && master) {
        walk.child.containerSourceName = master->name();
        if (record.basic)
            record.basic->containerSourceName = walk.child.containerSourceName;
    }
    bool exported = YLCommonUtils::isLayerExported(layer.get());
    const bool hasFormats = YLCommonUtils::isExportFormats(layer.get());
    // An instance that is not exported itself follows its master's setting, except for a foreign
    // master, whose setting is ignored.
    if (!exported && master) {
        exported = m_data->foreignSymbolIDs.contains(master->objectID()) ? false
                                                                         : YLCommonUtils::isLayerExported(master.get());
    }
    walk.child.isSymbolInstanceAncestor = true;
    // The record carries the master's name in place of the instance's own.
    if (master && record.basic)
        record.basic->name = master->name();

    // The detached group is built here, off the main thread: it is not part of the copy yet, and
    // reads as if in the instance's place until the main thread puts it there.
    std::shared_ptr<MSLayerGroup> detached = YLAdapterService::instance()->prepareDetach(layer);
    // Without a list to postpone into, the group is swapped in at once, and the worker waits for
    // the main thread at every such instance.
    if (detached && !options.detaches)
        YLMainQueue::runSync([&] { detached = swapInDetached(layer, std::move(detached), exported); });
    if (!detached) {
        // Nothing takes the instance's place: no image to plan and nothing to walk.
        YL_LOG(u"detach symbol instance failed: %1(%2)"_s.arg(layer->name(), layer->objectID()));
        return true;
    }
    if (exported) {
        // The job points at the detached group, since that is what stands in the copy once the
        // swap is done. isCut is set when the instance itself has no export formats, as when the
        // export comes from its master.
        walk.job = std::make_shared<YLModelLayerExport>();
        walk.job->exportLayer = detached;
        walk.job->isCut = !hasFormats;
    }
    // Swapped in once the artboard is walked, in the order the walk met them.
    if (options.detaches)
        options.detaches->append({layer, detached, exported, walk.job});
    walk.walked = detached;
    return true;
}

void YLDesignUploadFlowParse::planExport(const YLModelLayerExportPtr& job, YLModelLayerData& record,
                                         const YLModelLayerParseOptions& options, bool artboardOrMaster)
{
    const QString id = record.basic && record.basic->id ? *record.basic->id : QString();
    // For the id "42" the record gets "42_slice", and an artboard or master also gets "42_URL" and
    // "42_parts". The job carries the plain "42" as its placeholder, which ties it to these texts.
    record.slice = id + u"_slice"_s;
    if (artboardOrMaster) {
        record.URL = id + u"_URL"_s;
        record.parts = id + u"_parts"_s;
    }
    job->placeholder = id;
    job->artboardID = options.artboardID;
    job->isArtboard = artboardOrMaster;
    options.exports->append(job);
}

QList<YLModelLayerDataPtr> YLDesignUploadFlowParse::parseChildren(const QList<std::shared_ptr<MSLayer>>& children,
                                                                  const YLModelLayerParseOptions& options,
                                                                  const ChildWalk& walk)
{
    // The clip depends only on the parent's options, so one value serves all children.
    const YLModelLayerBound clip = childrenClip(options);
    QList<YLModelLayerDataPtr> records;
    for (int i = 0; i < children.size(); ++i) {
        const std::shared_ptr<MSLayer>& child = children[i];
        // The marker is a helper layer and must not show up in the design data.
        if (child->name() == kFixMarkerName)
            continue;
        if (YLCommonUtils::layerTypeOf(child.get(), u"MSArtboardGroup"_s)) {
            // An artboard nested below another layer is taken out of the copy. That changes the
            // copy, so it runs on the main thread, and the loop is not disturbed because children
            // is a separate list that holds its own references.
            YLMainQueue::runSync([&] { child->removeFromParent(); });
            continue;
        }
        // The index passed on counts the skipped layers too, so it matches the position in
        // children and not in records.
        if (YLModelLayerDataPtr record = parseLayer(child, childOptions(options, walk, children, i, clip, m_document)))
            records.append(std::move(record));
    }
    return records;
}

// Adjusts the layer's bounds to the extent of its parsed children. It has to run after them,
// because each child's own bounds may have grown in the same way.
void YLDesignUploadFlowParse::growToChildren(const MSLayer& layer, YLModelLayerData& record,
                                             const QList<YLModelLayerDataPtr>& children, bool artboardOrMaster) const
{
    // Masks do not count, so a layer that holds nothing but masks keeps its bounds.
    const bool hasExtent = std::any_of(children.begin(), children.end(), [](const YLModelLayerDataPtr& child) {
        return !(child->basic && child->basic->type == u"mask"_s);
    });
    // Without a child that has bounds there is no extent to grow to.
    if (!hasExtent || !record.bounds)
        return;
    YLSketchVersionHelper& version = YLSketchVersionHelper::instance();
    const QRectF extent = YLDesignUploadGetLayerBounds::getAbsoluteRectByChildren(children);
    YLModelLayerBound& own = *record.bounds;
    // This case only enlarges, and leaves left and top alone: bounds of 100 by 50 with an extent
    // of 120 by 40 get a new width and keep the height of 50. A 2025.1.1 host passes this version
    // test too, so there the second case is reached when visible areas are not marked or the layer
    // is an artboard or master.
    if (version.isGreateAndEqual(kLayoutRelease) && !artboardOrMaster && m_param->isMarkVisibleArea) {
        if (extent.width() > float(own.width))
            own.width = wholePoints(extent.width(), true);
        if (extent.height() > float(own.height))
            own.height = wholePoints(extent.height(), true);
    } else if (version.isGreateAndEqual(kFramesRelease) && YLCommonUtils::isGroupLayer(&layer) &&
               !static_cast<const MSLayerGroup&>(layer).clipsContents()) {
        // Here the extent replaces the bounds altogether, so the group can move or shrink as well
        // as grow. Groups that clip keep their bounds, since content outside them is not shown.
        own.left = wholePoints(float(extent.x()), false);
        own.top = wholePoints(float(extent.y()), false);
        own.width = wholePoints(extent.width(), true);
        own.height = wholePoints(extent.height(), true);
    }
}
