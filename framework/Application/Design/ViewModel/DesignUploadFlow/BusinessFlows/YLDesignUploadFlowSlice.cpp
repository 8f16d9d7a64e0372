/*
 * Draws the images an upload run needs, writes them to a temporary folder, uploads them and stores
 * the returned addresses in the export jobs and artboard records. sliceImageAndUpload builds one
 * ordered plan; workers on a shared pool draw and write its images, and takeResult puts the
 * results back into plan order on the main thread. A drawn image then passes through a bounded
 * upload queue to finishTask, while an empty one is finished at once. Both ways end in
 * checkUploadProgress, which starts the callback when its count equals the run's exportCount. The
 * delegate and the upload service must be set before the step starts.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowSlice.h"

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLAdapterService.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLMainQueue.h"
#include "Application/Common/YLPlatformPaths.h"
#include "YLCore/YLI18n.h"

#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSSliceLayer.h"
#include "render/YLHostRenderer.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// errno of a local write on a full disk.
constexpr int NoSpaceLeft = 28;

// The name is a hash of the image's content, so equal images in one format share one file, while
// the same hash in two formats gives two. uploadImage uses this full name as its key as well.
QString fileName(const QString& name, const QString& format)
{
    return u"%1.%2"_s.arg(name, format);
}

// Small-screen devices export the tiles of a narrow or low artboard at twice the size.
double tileScale(const QString& device, double width, double height)
{
    // Either side below 600 is enough: on ios1x a 500 by 9000 artboard gets scale 2, a 600 by 9000
    // one stays at 1.
    const bool smallScreen = device == u"ios1x"_s || device == u"mdpi"_s || device == u"hdpi"_s;
    return smallScreen && (width < 600 || height < 600) ? 2 : 1;
}

} // namespace

QString YLDesignUploadFlowSlice::defaultInternationalImageHost()
{
    return u"https://image.yalvo.com"_s;
}

// The default exporter has two ways: with an area it draws just that part of the layer, without
// one it draws the whole layer at the scales given.
YLDesignUploadFlowSlice::YLDesignUploadFlowSlice(std::shared_ptr<YLDesignUploadData> data,
                                                 std::shared_ptr<YLDesignUploadParam> param)
    : m_data(std::move(data)), m_param(std::move(param)), m_fileWriter(&YLDesignUploadFlowParse::writeFile),
      m_exporter([](const std::shared_ptr<MSLayer>& layer, MSDocument* document, const QString& format,
                    const QList<double>& scales, const std::optional<QRectF>& area) {
          // An area is drawn at a single scale, the first of the list, or 1 when the list is
          // empty.
          if (area)
              return YLAdapterService::instance()->layerAreaExporter(layer, format, scales.value(0, 1), *area);
          return YLAdapterService::instance()->layerExporter(layer, document, format, scales, false, MSRect());
      }),
      m_imageFilePath(YLPlatformPaths::temporaryPath(u"yalvo-design-data/images"_s)),
      m_internationalImageHost(defaultInternationalImageHost())
{
    // An empty path is tolerated here; writeImage turns it into a failure when the first image is
    // to be stored.
    if (!m_imageFilePath.isEmpty())
        QDir().mkpath(m_imageFilePath);
}

YLDesignUploadFlowSlice::~YLDesignUploadFlowSlice() = default;

void YLDesignUploadFlowSlice::setDelegate(YLDesignUploadFlowSliceDelegate* delegate)
{
    m_delegate.set(delegate);
}

void YLDesignUploadFlowSlice::setUploadFlowApi(YLDesignUploadFlowApi* api)
{
    m_api = api;
}

// True after a cancel of the run and equally after this step's own failure. Workers ask it between
// images and inside a render, so one flag stops both the drawing and the uploads.
bool YLDesignUploadFlowSlice::isCancelled() const
{
    return m_data->isCancel.load() || m_failed;
}

// Made on first use. These threads read image files and layer paths for uploads; the drawing runs
// on the process's export pool instead, so the limit of 10 does not affect it.
QThreadPool* YLDesignUploadFlowSlice::queue()
{
    if (!m_queue) {
        m_queue = std::make_unique<QThreadPool>();
        m_queue->setMaxThreadCount(10);
    }
    return m_queue.get();
}

// The export pool belongs to the whole process, so its own thread count says nothing about this
// step; the step counts its export workers itself and asks just its private queue for active
// threads.
bool YLDesignUploadFlowSlice::workersIdle() const
{
    return m_exportWorkers == 0 && (!m_queue || m_queue->activeThreadCount() == 0);
}

int YLDesignUploadFlowSlice::sliceAndUploadProgress() const
{
    // checkUploadProgress raises the count under the same lock.
    QMutexLocker locker(&m_progressLock);
    return m_sliceAndUploadProgress;
}

void YLDesignUploadFlowSlice::reportFailure(const QVariantMap& failure)
{
    // The first failure ends the step; uploads that fail after it have nobody left to tell.
    if (isCancelled() || m_failed || !m_delegate)
        return;
    // Set before the delegate is told, so that isCancelled is already true for whatever the
    // delegate does in response and for workers still drawing.
    m_failed = true;
    m_delegate->uploadFailure(failure);
}

QVariantMap YLDesignUploadFlowSlice::documentClosedFailure() const
{
    return {{DESIGN_UPLOAD_FAILURE_TYPE, DESIGN_UPLOAD_FAILURE_PROGRAM_ERROR},
            {DESIGN_UPLOAD_FAILURE_TITLE, YLI18n::localizedString(u"design_upload_flow_error_program_title"_s)},
            {DESIGN_UPLOAD_FAILURE_DESC,
             YLI18n::localizedString(u"design_upload_flow_error_program_desc_document_closed"_s)}};
}

// noSpace selects the texts for a full disk; the type stays the same in both cases, and the
// error's own message goes along unchanged.
QVariantMap YLDesignUploadFlowSlice::imageFailure(const YLError& error, bool noSpace) const
{
    return {{DESIGN_UPLOAD_FAILURE_TYPE, DESIGN_UPLOAD_FAILURE_HTTP_ERROR},
            {DESIGN_UPLOAD_FAILURE_TITLE,
             YLI18n::localizedString(noSpace ? u"common_http_error_28_title"_s : u"common_http_error_request_title"_s)},
            {DESIGN_UPLOAD_FAILURE_DESC,
             YLI18n::localizedString(noSpace ? u"common_http_error_28_desc"_s : u"common_http_error_request_desc"_s)},
            {DESIGN_UPLOAD_FAILURE_ERROR, error.message}};
}

// --- The step -----------------------------------------------------------------------------------

void YLDesignUploadFlowSlice::sliceImageAndUpload(MSDocument* document, Callback callback)
{
    m_document = document;
    m_callback = std::move(callback);
    const int exportCount = m_data->exportCount;
    YL_LOG(u"need slice and upload image number: %1"_s.arg(exportCount));
    // With nothing to export the callback runs inside this call, whereas the normal end posts it
    // to the main queue. A caller must be ready for both.
    if (exportCount <= 0) {
        if (m_callback)
            m_callback();
        return;
    }
    QList<Job> slices;
    QList<Job> artboards;
    QList<YLModelLayerExportPtr> huge;
    for (const YLModelLayerExportPtr& job : m_data->needExports) {
        if (!job)
            continue;
        // Each option is one unit of progress: a slice with three options gives three images and
        // three counts. A huge artboard is likewise planned once per option, and its tiles and
        // quarter image together count as one.
        for (const YLModelLayerExportOption& option : job->options.value_or(QList<YLModelLayerExportOption>())) {
            if (!job->isArtboard) {
                slices.append({job, option});
                continue;
            }
            const MSRect frame = job->exportLayer ? job->exportLayer->frame() : MSRect();
            // One side over the limit is enough to make an artboard huge; a side exactly at the
            // limit does not.
            if (float(frame.width()) > HugeArtboardSide || float(frame.height()) > HugeArtboardSide)
                huge.append(job);
            else
                artboards.append({job, option});
        }
    }
    if (m_delegate)
        m_delegate->uploadProgress(DESIGN_UPLOAD_PROGRESS_STEP_SLICE, exportCount, 0);
    // The delegate may have cancelled the run in answer to the progress call just made.
    if (isCancelled())
        return;

    // Every image to draw, in the order in which its result is taken in: the tiles and the quarter image
    // of each huge artboard, then the artboard images, then the slices.
    auto items = std::make_shared<QList<ExportItem>>();
    for (const YLModelLayerExportPtr& job : huge)
        planHugeArtboard(job, items.get());
    if (!artboards.isEmpty()) {
        // The artboards are drawn from a snapshot of the user's document taken now, in one step on the
        // main thread: the user may go on editing while workers draw.
        MSDocument* source = m_data->sourceDocument;
        // Nothing has been started at this point, so the huge artboards and slices already
        // gathered are dropped too. The failure is posted, which lets this call return before the
        // delegate hears of it.
        if (!source || !source->documentData()) {
            YL_LOG(u"the document was closed during the image export"_s);
            YLMainQueue::post([self = shared_from_this()] { self->reportFailure(self->documentClosedFailure()); });
            return;
        }
        m_snapshot = source->documentData()->immutableSnapshot();
        for (const Job& job : artboards) {
            // The job's own layer serves just for its id here; the layer that is drawn is the one
            // with that id in the snapshot. Slices and huge artboards, by contrast, are drawn from
            // the job's layer itself.
            const QString artboardID =
                job.exportInfo->exportLayer ? job.exportInfo->exportLayer->objectID() : QString();
            ExportItem item{ExportItem::Artboard, job};
            // An artboard deleted from the document before the snapshot gets an empty image.
            item.layer = m_snapshot->layerWithID(artboardID);
            items->append(item);
        }
    }
    for (const Job& job : slices)
        items->append({ExportItem::Slice, job, job.exportInfo->exportLayer});
    startExports(items);
}

// Runs on an export worker. False means the worker has to stop, either because the run has ended
// or because a failure has been posted; the name may be filled in even then, so it counts only
// after true.
bool YLDesignUploadFlowSlice::writeImage(const QByteArray& data, const QString& format, QString* name)
{
    if (isCancelled())
        return false;
    *name = YLCommonUtils::computeHashForData(data);
    const QString path = QDir(m_imageFilePath).filePath(fileName(*name, format));
    if (!m_imageFilePath.isEmpty())
        QDir().mkpath(m_imageFilePath);
    // The code -1 keeps an unusable folder apart from a full disk, which is recognised by its
    // errno below.
    YLResult<void> written = m_imageFilePath.isEmpty()
                                 ? YLResult<void>(YLError{-1, u"the temporary folder is not usable"_s})
                                 : m_fileWriter(path, data);
    if (written && isCancelled()) {
        // A cancel may have cleared the folder while this image was being written: take it away again.
        QFile::remove(path);
        // rmdir removes the folder only if it is empty, so images written by others stay. An older
        // run leaves the folder alone, since the latest run may be about to write there.
        if (m_data->isLatestRun())
            QDir().rmdir(m_imageFilePath);
        return false;
    }
    if (written)
        return true;
    YL_LOG(u"write image file error: %1"_s.arg(written.error().message));
    // Only here is the code an errno; a service may send 28 for reasons of its own.
    const QVariantMap failure = imageFailure(written.error(), written.error().code == NoSpaceLeft);
    // Posted because this is a worker thread and the delegate is to be called on the main thread.
    YLMainQueue::post([self = shared_from_this(), failure] { self->reportFailure(failure); });
    return false;
}

int YLDesignUploadFlowSlice::exportWidth() const
{
    // A positive m_exportWidth wins as it stands. Otherwise the machine's thread count is used,
    // kept between 1 and MaxExportsAtOnce; the lower bound matters because Qt may be unable to
    // tell the count.
    return m_exportWidth > 0 ? m_exportWidth : std::clamp(QThread::idealThreadCount(), 1, MaxExportsAtOnce);
}

void YLDesignUploadFlowSlice::startExports(const std::shared_ptr<const QList<ExportItem>>& items)
{
    // Kept for takeResult, which finds the plan's entry for a result by its index.
    m_items = items;
    // One counter shared by the workers: fetch_add gives out each index once, so no image is drawn
    // twice and a slow image does not hold back the other workers.
    auto next = std::make_shared<std::atomic<int>>(0);
    // Never more workers than images: with a width of 8 and 3 images, 3 are started.
    const int workers = std::min(exportWidth(), int(items->size()));
    // The process's export threads, which keep their fonts from one export to the next.
    QThreadPool* const pool = YLAdapterService::exportPool();
    // The workers run side by side, as a cancel expects of them: the shared threads grow to their number.
    if (pool->maxThreadCount() < workers)
        pool->setMaxThreadCount(workers);
    for (int worker = 0; worker < workers; ++worker) {
        // The exports read the copy: each worker's lease keeps it open until that worker has stopped.
        YLDesignDocumentLeases::Lease lease = m_data->parseDocumentLeases->take();
        if (!lease)
            return;
        // Counted before the worker is handed to the pool, so workersIdle does not report idle
        // while one is still waiting for a thread.
        ++m_exportWorkers;
        pool->start([self = shared_from_this(), items, next, lease = std::move(lease)]() mutable {
            // Each worker takes the next image of the plan until none is left, a cancel or a failure.
            while (!self->isCancelled()) {
                const int index = next->fetch_add(1);
                if (index >= items->size())
                    break;
                std::optional<ExportResult> result = self->exportItem(items->at(index));
                // No result comes for this index, so takeResult can never get past it. That is
                // harmless to the order, as a missing result means that the run was cancelled or
                // that a failure is on its way.
                if (!result)
                    break;
                YLMainQueue::post([self, index, result = *result] { self->takeResult(index, result); });
            }
            // The lease goes back before the worker is counted out: once m_exportWorkers is 0, no
            // export worker holds the copy open any more.
            lease.reset();
            --self->m_exportWorkers;
            // The step (and its queue) is released on the main thread, never by its own worker.
            YLMainQueue::post([self = std::move(self)] {});
        });
    }
}

// Has three outcomes. No value tells the worker to stop; a result without a name means that
// nothing could be drawn, which still counts as a finished image; a result with a name stands for
// a file already written.
std::optional<YLDesignUploadFlowSlice::ExportResult> YLDesignUploadFlowSlice::exportItem(const ExportItem& item)
{
    const Job& job = item.job;
    QByteArray data;
    // A null layer, such as an artboard gone from the snapshot or a tile of a layer that is no
    // group, skips the drawing and ends as an empty image.
    if (item.layer) {
        // A cancelled render stops at its next layer.
        const YLHostRenderer::Interruption interruption([this] { return isCancelled(); }, m_layerRead);
        switch (item.kind) {
        case ExportItem::Tile:
            data = m_exporter(item.layer, nullptr, u"png"_s, {item.scale}, item.area);
            break;
        case ExportItem::Quarter:
            // The quarter image shows the whole artboard at a fourth of its side lengths: 8000 by
            // 12000 becomes 2000 by 3000.
            data = m_exporter(item.layer, nullptr, u"png"_s, {0.25}, std::nullopt);
            break;
        case ExportItem::Artboard:
        case ExportItem::Slice:
            data = m_exporter(item.layer, nullptr, job.option.format, job.option.scales, std::nullopt);
            break;
        }
    }
    // Checked before the data is looked at, because an interrupted render may leave it empty or
    // incomplete, and that must not pass for an artboard or slice without content.
    if (isCancelled())
        return std::nullopt;
    ExportResult result;
    if (data.isEmpty())
        return result;
    // The size is worked out for the first scale of the option. Tiles and quarter images carry
    // none, since finishTask does not use it for them.
    if (item.kind == ExportItem::Artboard || item.kind == ExportItem::Slice)
        result.size =
            QSizeF(YLCommonUtils::getSliceRealSizeFromImage(data, job.option.format, job.option.scales.value(0, 1)));
    const QString format =
        item.kind == ExportItem::Artboard || item.kind == ExportItem::Slice ? job.option.format : u"png"_s;
    if (!writeImage(data, format, &result.imageName))
        return std::nullopt;
    return result;
}

// If images 1 and 2 are done before image 0, they wait in m_results; when 0 arrives, the loop
// finishes 0, 1 and 2 in one go.
void YLDesignUploadFlowSlice::takeResult(int index, const ExportResult& result)
{
    // Results are taken in the order of the plan, whatever order the workers finish in, so the uploads
    // start and the images are counted exactly as one export after another would have them.
    m_results.insert(index, result);
    while (m_items && m_results.contains(m_nextResult)) {
        const ExportResult next = m_results.take(m_nextResult);
        const ExportItem& item = m_items->at(m_nextResult);
        ++m_nextResult;
        if (isCancelled())
            return;
        finishExport(item, next);
    }
}

// Turns a drawn image into an upload task. An image without a name has no file to send, so its
// branch stores an empty address and counts it right away; without that the progress would never
// reach exportCount.
void YLDesignUploadFlowSlice::finishExport(const ExportItem& item, const ExportResult& result)
{
    const Job& job = item.job;
    YLDesignUploadImageUploadTask task;
    task.imageName = result.imageName;
    task.exportInfo = job.exportInfo;
    task.format = u"png"_s;
    // An artboard or slice image goes out in its option's format, at the size it was drawn.
    const auto exportedAs = [&task, &job, &result](quint64 type) {
        task.imageUploadType = type;
        task.format = job.option.format;
        task.size = result.size;
        task.option = job.option;
    };
    switch (item.kind) {
    case ExportItem::Tile:
        task.imageUploadType = YLDesignUploadImageUploadTask::HugeTile;
        task.part = item.part;
        task.partUploadInfo = item.info;
        // An empty tile keeps its place in the parts list with an empty address, so the indexes of
        // the other tiles stay valid.
        if (result.imageName.isEmpty()) {
            item.info->parts[item.part].imageURL = QString();
            finishHugePart(task);
            return;
        }
        break;
    case ExportItem::Quarter:
        task.imageUploadType = YLDesignUploadImageUploadTask::HugeQuarter;
        task.partUploadInfo = item.info;
        // The quarter image supplies the address of a huge artboard as a whole, so an empty one
        // clears the URL in both the job's result and the artboard's record.
        if (result.imageName.isEmpty()) {
            job.exportInfo->result->insert(u"URL"_s, QString());
            if (const YLModelArtboardInfoPtr artboard = m_data->artboardMap.value(job.exportInfo->placeholder))
                artboard->imageURL = QString();
            finishHugePart(task);
            return;
        }
        break;
    case ExportItem::Artboard: {
        MSDocument* source = m_data->sourceDocument;
        // A document closed meanwhile ends the step, as if its artboards could no longer be drawn.
        if (!source || !source->documentData()) {
            YL_LOG(u"the document was closed during the image export"_s);
            reportFailure(documentClosedFailure());
            return;
        }
        if (result.imageName.isEmpty()) {
            emptyArtboardImage(job);
            return;
        }
        exportedAs(YLDesignUploadImageUploadTask::ArtboardImage);
        break;
    }
    case ExportItem::Slice:
        // The label is the option's scale name and is passed on only for HD slices; finishTask
        // makes the same choice for an uploaded slice, so that both merge alike.
        if (result.imageName.isEmpty()) {
            const std::optional<QString> label =
                m_param->isUploadHDSlice ? std::optional<QString>(job.option.sliceSacle) : std::nullopt;
            YLDesignUploadHelper::mergeLayerDataAndSlice(*job.exportInfo, QString(), job.option.format, QSizeF(0, 0),
                                                         label);
            checkUploadProgress();
            return;
        }
        exportedAs(YLDesignUploadImageUploadTask::LayerSlice);
        break;
    }
    runImageUploadTask(task);
}

// Does for an empty artboard image what finishTask does for an uploaded one: merges the job, sets
// the record's address and counts one, here with an empty address and a zero size.
void YLDesignUploadFlowSlice::emptyArtboardImage(const Job& job)
{
    if (isCancelled())
        return;
    YLDesignUploadHelper::mergeLayerDataAndSlice(*job.exportInfo, QString(), job.option.format, QSizeF(0, 0),
                                                 std::nullopt);
    if (const YLModelArtboardInfoPtr artboard = m_data->artboardMap.value(job.exportInfo->placeholder))
        artboard->imageURL = QString();
    checkUploadProgress();
}

// --- Huge artboards ------------------------------------------------------------------------------

void YLDesignUploadFlowSlice::planHugeArtboard(const YLModelLayerExportPtr& job, QList<ExportItem>* items)
{
    const std::shared_ptr<MSLayer> layer = job->exportLayer;
    const MSRect frame = layer->frame();
    // The tiles are laid out from the artboard's own corner at 0, 0, not from its place on the
    // page.
    const QList<MSRect> tiles = YLCommonUtils::sliceHugeLayerWithFrame(MSRect(0, 0, frame.width(), frame.height()));
    const double scale = tileScale(m_param->device.value_or(QString()), frame.width(), frame.height());

    auto info = std::make_shared<YLDesignUploadHugeImageUploadInfo>();
    // The extra one is the quarter image: six tiles make a total of 7, and the artboard counts as
    // finished only after seven calls of finishHugePart.
    info->total = int(tiles.size()) + 1;
    // Position and size are recorded in the artboard's units, without the tile scale; a tile
    // exported at twice the size still has its plain size here.
    for (const MSRect& tile : tiles) {
        YLModelLayerParts part;
        part.position = YLModelPosition{tile.x(), tile.y()};
        part.size = YLModelSize{float(tile.width()), float(tile.height())};
        part.show = true;
        info->parts.append(part);
    }
    // finishHugePart and the quarter branches write into the result without testing it, so it has
    // to exist before any part is drawn.
    if (!job->result)
        job->result = QVariantMap();
    // Both places receive a copy of the list with the addresses still missing, which is why
    // finishHugePart stores it again after each part.
    job->result->insert(u"parts"_s, QVariant::fromValue(info->parts));
    if (const YLModelArtboardInfoPtr artboardInfo = m_data->artboardMap.value(job->placeholder))
        artboardInfo->parts = info->parts;

    // Each tile is the part of the artboard under it, drawn without changing the copy; a tile of an
    // artboard that is no group yields nothing, like a slice that cannot be placed in it.
    const bool group = dynamic_cast<MSLayerGroup*>(layer.get()) != nullptr;
    for (int index = 0; index < tiles.size(); ++index) {
        ExportItem item{ExportItem::Tile, Job{job, {}}, group ? layer : nullptr};
        item.area = tiles[index].rect();
        item.scale = scale;
        // The index links the tile to its entry in info->parts, where finishTask later puts the
        // address.
        item.part = index;
        item.info = info;
        items->append(item);
    }
    ExportItem quarter{ExportItem::Quarter, Job{job, {}}, layer};
    quarter.info = info;
    items->append(quarter);
}

// Called once for each tile and once for the quarter image, whether uploaded or empty. It renews
// the copies of the parts list and lets just the last of these calls add one to the step's
// progress.
void YLDesignUploadFlowSlice::finishHugePart(const YLDesignUploadImageUploadTask& task)
{
    const std::shared_ptr<YLDesignUploadHugeImageUploadInfo>& info = task.partUploadInfo;
    task.exportInfo->result->insert(u"parts"_s, QVariant::fromValue(info->parts));
    if (const YLModelArtboardInfoPtr artboard = m_data->artboardMap.value(task.exportInfo->placeholder))
        artboard->parts = info->parts;
    info->count += 1;
    if (info->count == info->total)
        checkUploadProgress();
}

// --- Uploads -------------------------------------------------------------------------------------

void YLDesignUploadFlowSlice::runImageUploadTask(std::optional<YLDesignUploadImageUploadTask> task)
{
    // A task joins the end of the queue; a call without one reports that a slot has become free.
    // Each call starts at most one upload, which is enough because it adds one task or frees one
    // slot.
    if (task)
        m_imageUploadTasks.append(*task);
    else
        m_imageUploadTaskRunNo -= 1;
    // Nothing new is sent once the run has ended.
    if (isCancelled())
        return;
    // Tasks leave the queue in the order they came in, so uploads start in plan order.
    if (m_imageUploadTaskRunNo < MaxUploadsInFlight && !m_imageUploadTasks.isEmpty()) {
        m_imageUploadTaskRunNo += 1;
        // Remembers the highest number of slots in use at one time.
        m_maxImageUploadTaskRunNo = std::max(m_maxImageUploadTaskRunNo, m_imageUploadTaskRunNo);
        uploadImage(m_imageUploadTasks.takeFirst());
    }
}

void YLDesignUploadFlowSlice::uploadImage(const YLDesignUploadImageUploadTask& task)
{
    const QString file = fileName(task.imageName, task.format);
    const auto shared = m_uploads.find(file);
    // A task for a file that is still on its way joins the followers and is finished by
    // uploadSucceeded.
    if (shared != m_uploads.end()) {
        // The same content is uploaded once; this task takes its address and frees its slot.
        if (!shared->done)
            shared->followers.append(task);
        // done is captured as it is now: a follower must not be finished a second time here if the
        // upload completes before this runs. Posting also keeps a long row of equal images from
        // nesting one call in the next.
        YLMainQueue::post([self = shared_from_this(), task, done = shared->done, address = shared->address] {
            if (self->isCancelled())
                return;
            if (done)
                self->finishTask(task, address);
            self->runImageUploadTask(std::nullopt);
        });
        return;
    }
    // Entered before the file is read, so that a second task with the same file finds it and does
    // not send the content again.
    m_uploads.insert(file, SharedUpload());
    const QString path = QDir(m_imageFilePath).filePath(file);
    // The layer's path is read from the copy: the lease keeps it open meanwhile.
    YLDesignDocumentLeases::Lease lease = m_data->parseDocumentLeases->take();
    if (!lease)
        return;
    queue()->start([self = shared_from_this(), task, path, lease = std::move(lease)]() mutable {
        QFile image(path);
        // A file that cannot be opened gives empty data, which sendImage reports as a failure.
        const QByteArray data = image.open(QIODevice::ReadOnly) ? image.readAll() : QByteArray();
        const std::shared_ptr<MSLayer> layer = task.exportInfo->exportLayer;
        const QString layerPath =
            layer ? YLDesignUploadFlowSlice::layerPath(*layer, task.exportInfo->isArtboard) : QString();
        // Given back as soon as the path is known, so the copy is not held open during the upload
        // itself.
        lease.reset();
        // self is moved so that the step's last reference is not dropped on a thread of its own
        // queue, whose destructor waits for its threads to finish.
        YLMainQueue::post([self = std::move(self), task, data, layerPath] { self->sendImage(task, data, layerPath); });
    });
}

void YLDesignUploadFlowSlice::sendImage(const YLDesignUploadImageUploadTask& task, const QByteArray& data,
                                        const QString& path)
{
    if (isCancelled() || !m_api)
        return;
    if (data.isEmpty()) {
        uploadFailed(task, YLError{-1, u"the image file could not be read"_s});
        return;
    }
    const bool isOnline = m_param->loginType == u"online"_s;
    const bool isEnglish = m_param->userLang == u"en-us"_s;
    auto self = shared_from_this();
    m_api->uploadImage(
        m_param->teamID, data, task.format, isOnline, isEnglish, path,
        [self, task, isOnline, isEnglish](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            // The payload may be the address itself or an object with the address under URL; any
            // other form gives an empty address.
            const QJsonValue payload = reply.toObject().value(u"payload"_s);
            QString address = payload.isString()   ? payload.toString()
                              : payload.isObject() ? payload.toObject().value(u"URL"_s).toString()
                                                   : QString();
            // Only the address of an online user with the English interface is completed, and only
            // if it begins with this path: "/qiro/sketch/a.png" gets the image host put in front.
            // Addresses of any other form stay as they are.
            if (isOnline && isEnglish && address.startsWith(u"/qiro/sketch"_s))
                address.prepend(self->m_internationalImageHost);
            self->uploadSucceeded(task, address);
        },
        [self, task](const YLError& error) { self->uploadFailed(task, error); },
        [self] { return !self->isCancelled(); });
}

void YLDesignUploadFlowSlice::uploadSucceeded(const YLDesignUploadImageUploadTask& task, const QString& address)
{
    SharedUpload& shared = m_uploads[fileName(task.imageName, task.format)];
    shared.done = true;
    shared.address = address;
    // The followers are taken out first because the next line may start another upload and add an
    // entry to m_uploads; shared is not touched after that.
    const QList<YLDesignUploadImageUploadTask> followers = std::exchange(shared.followers, {});
    // Frees the slot of this upload alone. The followers have their own slots freed by the posted
    // call in uploadImage.
    runImageUploadTask(std::nullopt);
    finishTask(task, address);
    for (const YLDesignUploadImageUploadTask& follower : followers) {
        // Finishing one task reports progress to the delegate, which may cancel the run between
        // two followers.
        if (isCancelled())
            return;
        finishTask(follower, address);
    }
}

// There is no second try, and the slot is not freed: the failure ends the step, so no further
// upload is to start.
void YLDesignUploadFlowSlice::uploadFailed(const YLDesignUploadImageUploadTask& task, const YLError& error)
{
    if (isCancelled())
        return;
    const QString name = task.exportInfo->exportLayer ? task.exportInfo->exportLayer->name() : QString();
    YL_LOG(u"upload image(%1) error: %2"_s.arg(name, error.message));
    reportFailure(imageFailure(error, false));
}

// Stores the address where the kind of image needs it. A slice or artboard image counts as
// progress at once, while a tile or quarter image goes through finishHugePart, which counts the
// artboard as one.
void YLDesignUploadFlowSlice::finishTask(const YLDesignUploadImageUploadTask& task, const QString& address)
{
    if (isCancelled())
        return;
    YLModelLayerExport& job = *task.exportInfo;
    switch (task.imageUploadType) {
    case YLDesignUploadImageUploadTask::LayerSlice:
        YLDesignUploadHelper::mergeLayerDataAndSlice(
            job, address, task.format, task.size,
            m_param->isUploadHDSlice ? std::optional<QString>(task.option.sliceSacle) : std::nullopt);
        checkUploadProgress();
        break;
    case YLDesignUploadImageUploadTask::ArtboardImage:
        YLDesignUploadHelper::mergeLayerDataAndSlice(job, address, task.format, task.size, std::nullopt);
        if (const YLModelArtboardInfoPtr artboard = m_data->artboardMap.value(job.placeholder))
            artboard->imageURL = address;
        checkUploadProgress();
        break;
    case YLDesignUploadImageUploadTask::HugeTile:
        if (task.part >= 0 && task.part < task.partUploadInfo->parts.size())
            task.partUploadInfo->parts[task.part].imageURL = address;
        finishHugePart(task);
        break;
    case YLDesignUploadImageUploadTask::HugeQuarter:
        // The result was created by planHugeArtboard, so it can be written without a test.
        job.result->insert(u"URL"_s, address);
        if (const YLModelArtboardInfoPtr artboard = m_data->artboardMap.value(job.placeholder))
            artboard->imageURL = address;
        finishHugePart(task);
        break;
    default:
        break;
    }
}

void YLDesignUploadFlowSlice::checkUploadProgress()
{
    int progress = 0;
    {
        // Held for the count alone and released before the delegate is called, since a delegate
        // that asks for sliceAndUploadProgress would otherwise wait for this same lock.
        QMutexLocker locker(&m_progressLock);
        if (isCancelled())
            return;
        progress = ++m_sliceAndUploadProgress;
    }
    const int exportCount = m_data->exportCount;
    YL_LOG(u"image slice and upload progress: %1/%2"_s.arg(progress).arg(exportCount));
    if (m_delegate)
        m_delegate->uploadProgress(DESIGN_UPLOAD_PROGRESS_STEP_SLICE, exportCount, progress);
    // The count grows by one per call, so equality holds once: with an exportCount of 5, the fifth
    // finished export starts the next flow.
    if (progress != exportCount)
        return;
    if (!m_callback) {
        YL_LOG(u"image slice and upload done, callback not found!"_s);
        return;
    }
    YL_LOG(u"image slice and upload done, run next flow!"_s);
    // Posted so that the calls leading here can return first, and checked again because a cancel
    // may arrive in between.
    YLMainQueue::post([self = shared_from_this()] {
        if (!self->isCancelled() && self->m_callback)
            self->m_callback();
    });
}

// Builds the path sent with an image. An artboard "Home" gives "Home/"; a layer "icon" in a group
// "bar" on that artboard gives "Home/bar/icon/".
QString YLDesignUploadFlowSlice::layerPath(const MSLayer& layer, bool isArtboard)
{
    if (isArtboard)
        return layer.name() + u'/';
    QStringList names{layer.name()};
    QString top;
    // Climbs to the nearest artboard, symbol master or page, whose name opens the path; groups
    // passed on the way are put in front, so the outermost comes first. If no such container is
    // found, the path begins with a slash, as in "/bar/icon/".
    for (MSLayerGroup* group = layer.parentGroup(); group; group = group->parentGroup()) {
        if (YLCommonUtils::isArtboard(group) || YLCommonUtils::isSymbolMaster(group) ||
            YLCommonUtils::isPageLayer(group)) {
            top = group->name();
            break;
        }
        names.prepend(group->name());
    }
    return top + u'/' + names.join(u'/') + u'/';
}
