#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseWalkRules.h"

#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadParseHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadGetLayerBounds.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLAdapterService.h"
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
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <numeric>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace YLDesignParseWalkRules;

// Thresholds parsed once: the walks compare with them for every layer.
const YLSketchVersion kFramesRelease = YLSketchVersionHelper::parseSketchVersionWithString(QStringLiteral("2025.1.1"));
const YLSketchVersion kLayoutRelease = YLSketchVersionHelper::parseSketchVersionWithString(QStringLiteral("96"));
constexpr double kMaxArtboardWidth = 40000;
constexpr double kMaxArtboardHeight = 25000;
constexpr double kBigArtboardSide = 20000;
constexpr int kENOSPC = 28;

QString formatted(const QString& key, const QString& value)
{
    return localized(key, value);
}

QVariantMap overSizeFailure(const QString& artboardName)
{
    return failureRecord(DESIGN_UPLOAD_FAILURE_DISCONTINUE,
                         YLI18n::localizedString(QStringLiteral("design_upload_flow_error_parse_title")),
                         formatted(QStringLiteral("design_upload_flow_error_parse_desc_over_size"), artboardName));
}

} // namespace

YLDesignUploadFlowParse::YLDesignUploadFlowParse(std::shared_ptr<YLDesignUploadData> data,
                                                 std::shared_ptr<const YLDesignUploadParam> param)
    : m_data(std::move(data)), m_param(std::move(param)), m_fileWriter(&YLDesignUploadFlowParse::writeFile)
{
}

YLDesignUploadFlowParse::~YLDesignUploadFlowParse() = default;

void YLDesignUploadFlowParse::setDelegate(YLDesignUploadFlowParseDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

bool YLDesignUploadFlowParse::hasDelegate() const
{
    return m_delegate && (!m_delegateIsObject || m_delegateObject);
}

bool YLDesignUploadFlowParse::isCancelled() const
{
    return m_data->isCancel.load();
}

QThreadPool* YLDesignUploadFlowParse::queue()
{
    if (!m_queue) {
        m_queue = std::make_unique<QThreadPool>();
        m_queue->setMaxThreadCount(10);
    }
    return m_queue.get();
}

void YLDesignUploadFlowParse::reportFailure(const QVariantMap& failure)
{
    if (hasDelegate())
        m_delegate->uploadFailure(failure);
}

void YLDesignUploadFlowParse::postFailure(const QVariantMap& failure)
{
    if (!m_delegate)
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
                         YLI18n::localizedString(QStringLiteral("design_upload_flow_error_parse_title")),
                         formatted(QStringLiteral("design_upload_flow_error_parse_desc_layer"), layerName), error);
}

void YLDesignUploadFlowParse::parseArtboards(MSDocument* document, Callback callback)
{
    m_document = document;
    const QList<std::shared_ptr<MSLayer>> artboards = m_data->parseArtboards;
    for (int i = 0; i < artboards.size(); ++i) {
        if (artboards[i])
            continue;
        // The copy no longer holds an artboard the user chose.
        const QString id = i < m_param->artboards.size() ? m_param->artboards[i] : QString();
        YL_LOG(QStringLiteral("artboard not found in the document copy: %1").arg(id));
        reportFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR,
                                    YLI18n::localizedString(QStringLiteral("design_upload_flow_error_parse_title")),
                                    formatted(QStringLiteral("design_upload_flow_error_parse_desc_not_found"), id)));
        return;
    }
    for (const std::shared_ptr<MSLayer>& artboard : artboards) {
        const MSRect frame = artboard->frame();
        if (frame.width() >= kMaxArtboardWidth || frame.height() >= kMaxArtboardHeight) {
            YL_LOG(QStringLiteral("artboard size exceeding limit: ") + artboard->name());
            reportFailure(overSizeFailure(artboard->name()));
            return;
        }
    }
    for (const std::shared_ptr<MSLayer>& artboard : artboards) {
        const MSRect frame = artboard->frame();
        if (frame.width() >= kBigArtboardSide || frame.height() >= kBigArtboardSide) {
            if (hasDelegate())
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
        m_data->artboardInfos.clear();
        if (callback)
            callback();
        return;
    }
    struct Progress
    {
        int total = 0;
        std::atomic<int> next{0};         // the next place in `order` a walker takes
        std::vector<int> order;           // artboards in the order walkers take them
        std::atomic<bool> stopped{false}; // a walk failed: the others take no new artboard
        int done = 0;                     // main thread only, as are the results
        std::vector<YLModelArtboardInfoPtr> results;
        Callback callback;
        // An artboard listed twice, or inside another listed one, is walked after the earlier ones
        // it shares layers with, as one walk after another would.
        std::vector<QList<int>> mustFollow;
        std::vector<char> finished; // under `lock`
        std::mutex lock;
        std::condition_variable changed;

        void finish(int index)
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                finished[size_t(index)] = 1;
            }
            changed.notify_all();
        }
        // False when the parse stopped or was cancelled meanwhile.
        bool waitForEarlier(int index, const std::function<bool()>& cancelled)
        {
            std::unique_lock<std::mutex> guard(lock);
            for (const int earlier : mustFollow[size_t(index)]) {
                while (!finished[size_t(earlier)]) {
                    if (stopped.load() || cancelled())
                        return false;
                    changed.wait_for(guard, std::chrono::milliseconds(20));
                }
            }
            return true;
        }
    };
    auto progress = std::make_shared<Progress>();
    progress->total = int(artboards.size());
    progress->results.resize(size_t(progress->total));
    progress->finished.assign(size_t(progress->total), 0);
    progress->mustFollow.resize(size_t(progress->total));
    progress->callback = std::move(callback);
    {
        QHash<const MSLayer*, QList<int>> within; // a layer -> the earlier artboards that are it or lie inside it
        QHash<const MSLayer*, QList<int>> listed; // a layer -> the earlier artboards that are it
        for (int index = 0; index < progress->total; ++index) {
            const MSLayer* artboard = artboards[index].get();
            if (!artboard)
                continue;
            QList<int>& follow = progress->mustFollow[size_t(index)];
            follow = within.value(artboard);
            for (const MSLayer* outer = artboard->parentGroup(); outer; outer = outer->parentGroup())
                follow += listed.value(outer);
            for (const MSLayer* layer = artboard; layer; layer = layer->parentGroup())
                within[layer].append(index);
            listed[artboard].append(index);
        }
    }
    // The largest artboards first, so that no walker is left with a large one while the others are done.
    // Only when no walk waits for another: then any order gives the same results.
    progress->order.resize(size_t(progress->total));
    std::iota(progress->order.begin(), progress->order.end(), 0);
    const bool independent = std::all_of(progress->mustFollow.begin(), progress->mustFollow.end(),
                                         [](const QList<int>& follow) { return follow.isEmpty(); });
    if (independent) {
        std::vector<qsizetype> sizes(size_t(progress->total), 0);
        for (int index = 0; index < progress->total; ++index) {
            if (const auto* group = dynamic_cast<const MSLayerGroup*>(artboards[index].get()))
                sizes[size_t(index)] = group->allDescendants().size();
        }
        std::stable_sort(progress->order.begin(), progress->order.end(),
                         [&sizes](int a, int b) { return sizes[size_t(a)] > sizes[size_t(b)]; });
    }

    // Built here, on the main thread: a walk that built it would read artboards other walks change.
    if (m_document && m_document->documentData())
        m_document->documentData()->buildSymbolIndex();

    // One walker per core at most: each holds one artboard's records, so memory follows the largest
    // artboards, not the document.
    const int walkers =
        std::clamp(QThread::idealThreadCount(), 1, std::min(queue()->maxThreadCount(), progress->total));
    for (int walker = 0; walker < walkers; ++walker) {
        queue()->start([self = shared_from_this(), artboards, progress]() mutable {
            // Each walker counts its references to the copy apart from the others.
            std::optional<MSDocumentData::ThreadReference> reference;
            if (self->m_document && self->m_document->documentData())
                reference.emplace(*self->m_document->documentData());
            while (!self->isCancelled() && !progress->stopped.load()) {
                const int place = progress->next.fetch_add(1);
                if (place >= progress->total)
                    break;
                const int index = progress->order[size_t(place)];
                const std::shared_ptr<MSLayer>& artboard = artboards[index];
                if (!progress->waitForEarlier(index, [&self] { return self->isCancelled(); }))
                    break;
                if (!artboard) {
                    progress->stopped = true;
                    progress->finish(index);
                    self->postFailure(failureRecord(
                        DESIGN_UPLOAD_FAILURE_PARSE_ERROR,
                        YLI18n::localizedString(QStringLiteral("design_upload_flow_error_parse_title")),
                        formatted(QStringLiteral("design_upload_flow_error_parse_desc_not_found"), QString())));
                    break;
                }
                QList<YLModelPendingDetach> detaches;
                YLModelArtboardInfoPtr info = self->parseArtboard(artboard, &detaches);
                if (!info)
                    progress->stopped = true;
                const bool failed = !info;
                // The walker goes on to its next artboard while the main thread swaps this one's detached
                // groups in. A later walk of the same layers starts only after that.
                YLMainQueue::post([self, progress, index, info = std::move(info), detaches = std::move(detaches)] {
                    swapInDetached(detaches);
                    progress->finish(index);
                    if (!info || self->isCancelled())
                        return;
                    progress->results[size_t(index)] = info;
                    progress->done += 1;
                    if (self->hasDelegate())
                        self->m_delegate->uploadProgress(DESIGN_UPLOAD_PROGRESS_STEP_PARSE, progress->total,
                                                         progress->done);
                    if (progress->done == progress->total) {
                        self->m_data->artboardInfos =
                            QList<YLModelArtboardInfoPtr>(progress->results.begin(), progress->results.end());
                        progress->results.clear();
                        if (progress->callback)
                            progress->callback();
                    }
                });
                if (failed)
                    break;
            }
            // The step (and its queue) must be released on the main thread, never by its own worker.
            YLMainQueue::post([self = std::move(self)] {});
        });
    }
}

std::optional<QString> YLDesignUploadFlowParse::jsonFilePath(const QString& artboardID) const
{
    const QString folder = m_param->jsonFileDirPath;
    if (folder.isEmpty())
        return std::nullopt;
    const std::optional<QString> name = YLHostSafeName::fileName(artboardID + QStringLiteral(".json"));
    if (!name)
        return std::nullopt;
    const QString path = QDir(folder).filePath(*name);
    // The name comes from the document: it must not lead out of the folder.
    if (QFileInfo(path).absoluteDir() != QDir(QFileInfo(folder).absoluteFilePath()))
        return std::nullopt;
    return path;
}

YLResult<void> YLDesignUploadFlowParse::writeFile(const QString& path, const QByteArray& bytes)
{
    // Written beside the target and renamed over it, so a reader never sees half a file. The files are
    // temporary, so they are not forced to disk. Plain system calls: a parse writes one per artboard.
    static std::atomic<quint64> written{0};
    const QByteArray target = QFile::encodeName(path);
    const QByteArray partial =
        target + ".part-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(written++);
    const auto failure = [&partial](int code, bool created) {
        if (created)
            ::unlink(partial.constData());
        return YLResult<void>(YLError{code, QString::fromLocal8Bit(std::strerror(code))});
    };
    const int file = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return failure(errno, false);
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t count = ::write(file, at, size_t(left));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            const int code = count < 0 ? errno : EIO;
            ::close(file);
            return failure(code, true);
        }
        at += count;
        left -= count;
    }
    if (::close(file) != 0)
        return failure(errno, true);
    if (::rename(partial.constData(), target.constData()) != 0)
        return failure(errno, true);
    return {};
}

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
    YL_LOG(QStringLiteral("parse artboard: %1(%2)").arg(artboardName, artboardID));
    const auto infoEntry = m_data->parseArtboardInfos.constFind(artboardID);
    const bool hasInfo = infoEntry != m_data->parseArtboardInfos.constEnd();

    const MSRect frame = artboard->frame();
    if (frame.width() > kMaxArtboardWidth || frame.height() > kMaxArtboardHeight) {
        YL_LOG(QStringLiteral("artboard size exceeding limit: ") + artboardName);
        if (m_delegate) {
            YLMainQueue::post([self = shared_from_this(), failure = overSizeFailure(artboardName)] {
                if (!self->isCancelled())
                    self->reportFailure(failure);
            });
        }
        return nullptr;
    }

    try {
        const float positionX = hasInfo ? float(infoEntry->frame.x()) : 0.0f;
        const float positionY = hasInfo ? float(infoEntry->frame.y()) : 0.0f;
        const QString clientID =
            YLCommonUtils::formartIdWithIdentify(m_data->documentName, artboardID, m_param->identifyByName);

        YLModelLayerParseOptions options =
            artboardParseOptions(*artboard, YLAdapterService::instance()->getSwatches(m_document),
                                 m_param->identifyByName, m_param->isMarkVisibleArea);
        options.detaches = std::make_shared<QList<YLModelPendingDetach>>();

        YLModelSize size;
        size.width = float(frame.width());
        size.height = float(frame.height());
        const std::optional<QString> backgroundColor = artboardBackgroundColor(*artboard);

        YLModelArtboardData data;
        {
            // Everything of this artboard's walk is freed before the next artboard starts.
            data.layers = parseLayer(artboard, options);
            // The walk read its detached groups as if in place; the caller has them swapped in.
            *detaches = std::move(*options.detaches);
            data.slicesCount = int(options.exports->size()) - 1;
            data.artboardID = artboardID;
            data.clientID = clientID;
            if (hasInfo) {
                data.pageID = infoEntry->pageID;
                data.pageName = infoEntry->pageName;
            }
            data.name = artboardName;
            data.source = QStringLiteral("sketch");
            data.pluginVersion = m_param->pluginVersion;
            data.documentVersion = QStringLiteral("1.0");
            data.sliceScale = m_param->sliceScale;
            data.artboardScale = m_param->artboardScale;
            data.device = m_param->device;
            data.size = size;
            data.positionX = positionX;
            data.positionY = positionY;
            data.backgroundColor = backgroundColor;
            data.isUploadHDDesign = m_param->isUploadHQDesign;
            data.isUploadHightQualitySlice = m_param->isUploadHDSlice;
            data.markExtraArea = m_param->isMarkVisibleArea;
            data.flows = *options.flows;
        }
        // Non-ASCII text is escaped in the hashed copy, so that the digest covers all of it.
        // Each walker keeps its two texts' memory from artboard to artboard rather than fault in new pages.
        thread_local QByteArray t_hashed;
        thread_local QByteArray t_text;
        t_hashed = data.toHashedJSONString(std::move(t_hashed));
        const QString contentHash = YLCommonUtils::asciiHashDigest(t_hashed);

        const std::optional<QString> path = jsonFilePath(artboardID);
        t_text = data.toJSONString(YLDesignDataWriter::Escaping::Utf8, std::move(t_text));
        const YLResult<void> written =
            path ? m_fileWriter(*path, t_text)
                 : YLResult<void>(YLError{0, QStringLiteral("no file name for artboard %1").arg(artboardID)});
        data = {};
        if (!written) {
            // Without its file the artboard's design data would be missing from the upload.
            YL_LOG(QStringLiteral("write artboard data failed: %1(%2): %3")
                       .arg(artboardName, artboardID, written.error().message));
            if (written.error().code == kENOSPC) {
                postFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR,
                                          YLI18n::localizedString(QStringLiteral("common_http_error_28_title")),
                                          YLI18n::localizedString(QStringLiteral("common_http_error_28_desc")),
                                          written.error().message));
            } else {
                postFailure(failureRecord(
                    DESIGN_UPLOAD_FAILURE_PARSE_ERROR,
                    YLI18n::localizedString(QStringLiteral("design_upload_flow_error_parse_title")),
                    formatted(QStringLiteral("design_upload_flow_error_parse_desc_artboard"), artboardName),
                    written.error().message));
            }
            return nullptr;
        }

        auto info = std::make_shared<YLModelArtboardInfo>();
        info->exportCount = 0;
        info->name = artboardName;
        info->artboardID = artboardID;
        info->clientID = clientID;
        info->content_hash = contentHash;
        info->dataURL = QString();
        info->imageURL = QString();
        info->backgroundColor = backgroundColor;
        info->size = size;
        info->exports = options.exports;
        info->parts = QList<YLModelLayerParts>();
        if (hasInfo) {
            info->pageID = infoEntry->pageID;
            info->pageName = infoEntry->pageName;
        }
        info->source = QStringLiteral("sketch");
        info->pluginVersion = m_param->pluginVersion;
        info->documentVersion = QStringLiteral("1.0");
        info->sliceScale = m_param->sliceScale;
        info->artboardScale = m_param->artboardScale;
        info->slicesCount = int(options.exports->size()) - 1;
        info->device = m_param->device;
        info->positionX = positionX;
        info->positionY = positionY;
        info->flows = *options.flows;
        info->isUploadHightQuality = m_param->isUploadHQDesign;
        return info;
    } catch (...) {
        const QString description = exceptionText(std::current_exception());
        YL_LOG(QStringLiteral("parse artboard error: %1").arg(description));
        postFailure(failureRecord(
            DESIGN_UPLOAD_FAILURE_PARSE_ERROR,
            YLI18n::localizedString(QStringLiteral("design_upload_flow_error_parse_title")),
            formatted(QStringLiteral("design_upload_flow_error_parse_desc_artboard"), artboardName), description));
        return nullptr;
    }
}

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
    if (detaches.isEmpty())
        return;
    // The hidden copy changes on the main thread only, and once per artboard: other walks go on
    // meanwhile, as each reads only its own artboard and the masters, which a detach leaves alone.
    YLMainQueue::runSync([&] {
        for (const YLModelPendingDetach& pending : detaches) {
            const std::shared_ptr<MSLayerGroup> detached =
                swapInDetached(pending.instance, pending.group, pending.exported);
            if (detached == pending.group)
                continue;
            YL_LOG(QStringLiteral("detach symbol instance failed: %1(%2)")
                       .arg(pending.instance->name(), pending.instance->objectID()));
            // The export job names whatever stands in the instance's place now.
            if (pending.job)
                pending.job->exportLayer = detached ? std::static_pointer_cast<MSLayer>(detached) : pending.instance;
        }
    });
}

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
    if (foreign != m_data->foreignSymbolInfos.constEnd()) {
        record->basic->libraryID = foreign->libraryID;
        record->basic->libraryName = foreign->libraryName;
    } else {
        record->basic->libraryID = m_data->documentID;
        const qsizetype extension = m_data->documentName.indexOf(QStringLiteral(".sketch"));
        record->basic->libraryName = extension < 0 ? m_data->documentName : m_data->documentName.left(extension);
    }

    try {
        if (m_layerCheck)
            m_layerCheck(*layer);
        YLModelLayerBound mask;
        if (options.maskBounds) {
            mask = *options.maskBounds;
        } else {
            mask.width = options.artboardBounds.width;
            mask.height = options.artboardBounds.height;
        }
        record->bounds = YLDesignUploadHelper::getLayerBounds(layer, options.artboardBounds, mask,
                                                              options.isMarkVisibleArea, m_document);
        YLDesignUploadParseHelper::parseLayerFlowInfo(layer, *record->bounds, options, m_data->documentName);
        record->slice = QString();
        record->text = YLDesignUploadParseHelper::parseLayerTextData(layer, options.swatches, m_param->isArm64);
        record->fill = YLDesignUploadParseHelper::parseLayerFillData(layer, options.swatches);
        record->stroke = YLDesignUploadParseHelper::parseLayerStrokeData(layer, options.swatches);
        record->effect = YLDesignUploadParseHelper::parseLayerEffectData(layer, options.swatches);
        record->sharedStyle = YLDesignUploadParseHelper::parseLayerSharedStyle(layer, m_document);
    } catch (...) {
        const QString description = exceptionText(std::current_exception());
        YL_LOG(QStringLiteral("parse layer(id: %1)(name: %2) data error!").arg(layer->objectID(), layer->name()) +
               u' ' + description);
        postFailure(layerFailure(layer->name(), description));
    }
    return record;
}

YLModelLayerDataPtr YLDesignUploadFlowParse::parseLayer(const std::shared_ptr<MSLayer>& layer,
                                                        const YLModelLayerParseOptions& options)
{
    bool ancestor = options.isSymbolInstanceAncestor;
    std::optional<QString> containerName = options.containerSourceName;
    const bool artboardOrMaster = isArtboardOrMaster(layer.get());

    YLModelLayerDataPtr record = getLayerData(layer, options);
    if (containerName && record->basic)
        record->basic->containerSourceName = containerName;
    if (isCancelled() || !layer)
        return record;

    try {
        YLModelLayerBound effectiveMask;
        effectiveMask.width = options.artboardBounds.width;
        effectiveMask.height = options.artboardBounds.height;
        if (options.maskBounds)
            effectiveMask = YLDesignUploadHelper::getMaskedBounds(*options.maskBounds, effectiveMask);

        const YLModelLayerBound bounds = record->bounds.value_or(YLModelLayerBound());
        YLModelLayerExportPtr job;
        const bool isInstance = YLCommonUtils::isSymbolInstance(layer.get());
        if ((YLCommonUtils::isSymbolMaster(layer.get()) ||
             (YLCommonUtils::isLayerExported(layer.get()) && !isInstance)) &&
            bounds.width > 0 && bounds.height > 0) {
            job = std::make_shared<YLModelLayerExport>();
            job->exportLayer = layer;
            if (m_param->isMarkVisibleArea && record->bounds)
                roundExportedBounds(*record->bounds);
        }

        std::shared_ptr<MSLayer> walked;
        if (isInstance) {
            const std::shared_ptr<MSSymbolMaster> master = YLCommonUtils::getSymbolMaster(m_document, layer.get());
            // An instance inside its own master would never end.
            if (master && options.masterChains.contains(master->objectID()))
                return nullptr;
            if (!containerName && master) {
                containerName = master->name();
                if (record->basic)
                    record->basic->containerSourceName = containerName;
            }
            bool exported = YLCommonUtils::isLayerExported(layer.get());
            const bool hasFormats = YLCommonUtils::isExportFormats(layer.get());
            if (!exported && master) {
                exported = m_data->foreignSymbolIDs.contains(master->objectID())
                               ? false
                               : YLCommonUtils::isLayerExported(master.get());
            }
            ancestor = true;
            if (master && record->basic)
                record->basic->name = master->name();

            // The detached group is built here, off the main thread: it is not part of the copy yet, and
            // reads as if in the instance's place until the main thread puts it there.
            std::shared_ptr<MSLayerGroup> detached = YLAdapterService::instance()->prepareDetach(layer);
            if (detached && !options.detaches) {
                YLMainQueue::runSync([&] { detached = swapInDetached(layer, std::move(detached), exported); });
            }
            if (!detached) {
                // Nothing takes the instance's place: no image to plan and nothing to walk.
                YL_LOG(QStringLiteral("detach symbol instance failed: %1(%2)").arg(layer->name(), layer->objectID()));
            } else {
                if (exported) {
                    job = std::make_shared<YLModelLayerExport>();
                    job->exportLayer = detached;
                    job->isCut = !hasFormats;
                }
                // Swapped in once the artboard is walked, in the order the walk met them.
                if (options.detaches)
                    options.detaches->append({layer, detached, exported, job});
                walked = detached;
            }
        } else if (walksChildren(layer.get(), true)) {
            walked = layer;
        }

        const QList<std::shared_ptr<MSLayer>> children =
            walked ? childrenToParse(walked.get()) : QList<std::shared_ptr<MSLayer>>();

        if (job) {
            const QString id = record->basic && record->basic->id ? *record->basic->id : QString();
            record->slice = id + QStringLiteral("_slice");
            if (artboardOrMaster) {
                record->URL = id + QStringLiteral("_URL");
                record->parts = id + QStringLiteral("_parts");
            }
            job->placeholder = id;
            job->artboardID = options.artboardID;
            job->isArtboard = artboardOrMaster;
            options.exports->append(job);
        }

        if (children.isEmpty())
            return record;

        QStringList chains = options.masterChains;
        if (record->basic && record->basic->symbolMasterId)
            chains.append(*record->basic->symbolMasterId);

        QList<YLModelLayerDataPtr> childRecords;
        for (int i = 0; i < children.size(); ++i) {
            const std::shared_ptr<MSLayer>& child = children[i];
            if (child->name() == kFixMarkerName)
                continue;
            if (YLCommonUtils::layerTypeOf(child.get(), QStringLiteral("MSArtboardGroup"))) {
                YLMainQueue::runSync([&] { child->removeFromParent(); });
                continue;
            }
            YLModelLayerParseOptions childOptions;
            childOptions.exports = options.exports;
            childOptions.flows = options.flows;
            childOptions.detaches = options.detaches;
            childOptions.masterChains = chains;
            childOptions.artboardID = options.artboardID;
            childOptions.sourceArtboardID = options.sourceArtboardID;
            childOptions.documentID = options.documentID;
            childOptions.containerSourceName = containerName;
            childOptions.artboardBounds = options.artboardBounds;
            childOptions.swatches = options.swatches;
            childOptions.isMarkVisibleArea = options.isMarkVisibleArea;
            childOptions.identifyByName = options.identifyByName;
            childOptions.isSymbolInstanceAncestor = ancestor;
            if (const std::shared_ptr<MSLayer> maskLayer = YLDesignUploadHelper::getLayerMask(children, i + 1)) {
                childOptions.maskBounds = YLDesignUploadHelper::getLayerBounds(
                    maskLayer, options.artboardBounds, effectiveMask, options.isMarkVisibleArea, m_document);
            }
            if (YLModelLayerDataPtr childRecord = parseLayer(child, childOptions))
                childRecords.append(std::move(childRecord));
        }
        std::reverse(childRecords.begin(), childRecords.end());
        const bool hasExtent =
            std::any_of(childRecords.begin(), childRecords.end(), [](const YLModelLayerDataPtr& child) {
                return !(child->basic && child->basic->type == QStringLiteral("mask"));
            });
        // Without a child that has bounds there is no extent to grow to.
        if (hasExtent && record->bounds) {
            YLSketchVersionHelper& version = YLSketchVersionHelper::instance();
            const QRectF extent = YLDesignUploadGetLayerBounds::getAbsoluteRectByChildren(childRecords);
            YLModelLayerBound& own = *record->bounds;
            if (version.isGreateAndEqual(kLayoutRelease) && !artboardOrMaster && m_param->isMarkVisibleArea) {
                if (extent.width() > float(own.width))
                    own.width = wholePoints(extent.width(), true);
                if (extent.height() > float(own.height))
                    own.height = wholePoints(extent.height(), true);
            } else if (version.isGreateAndEqual(kFramesRelease) && YLCommonUtils::isGroupLayer(layer.get()) &&
                       !static_cast<const MSLayerGroup*>(layer.get())->clipsContents()) {
                own.left = wholePoints(float(extent.x()), false);
                own.top = wholePoints(float(extent.y()), false);
                own.width = wholePoints(extent.width(), true);
                own.height = wholePoints(extent.height(), true);
            }
        }

        std::stable_partition(childRecords.begin(), childRecords.end(), [](const YLModelLayerDataPtr& child) {
            return child->basic && child->basic->realType == QStringLiteral("MSSliceLayer");
        });
        record->children = childRecords;
        return record;
    } catch (...) {
        const QString description = exceptionText(std::current_exception());
        YL_LOG(QStringLiteral("parse layer(id: %1)(name: %2) error!").arg(layer->objectID(), layer->name()) + u' ' +
               description);
        postFailure(layerFailure(layer->name(), description));
        return record;
    }
}
