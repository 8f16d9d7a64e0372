/*
 * Turns a run's artboards into layer records, export jobs and content hashes on a background
 * queue, then stores the results in the run's data on the main thread. parseArtboards starts one
 * queue task that takes the artboards in turn. For each, parseArtboard checks the size, has
 * parseArtboardLayer build the record tree level by level, and hashes it. parseSubLayer handles
 * one layer: its record, its export job and its children, with symbol instances wrapped and
 * detached in the document on the way. The options are copied from layer to layer but lead to one
 * exports list, which carries the jobs back to parseArtboard.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParseNew.h"

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseArtboardHeader.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseWalkRules.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadParseHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLAdapterService.h"
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLMainQueue.h"
#include "Application/Common/YLSketchVersionHelper.h"

#include "model/MSArtboardGroup.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"

#include <QThreadPool>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

using namespace YLDesignParseWalkRules;

namespace {

// The largest artboard the service takes.
constexpr double kMaxArtboardWidth = 40000;
constexpr double kMaxArtboardHeight = 25000;

// This step's texts are fixed, not localised.
const QString kArtboardFailedTitle = u"解析画板失败"_s;
// The limits are spelled out in this text as well as in the constants above, so a change to one
// needs the other. filled() puts the artboard's name into the text.
const QString kArtboardTooLarge = u"画板(%@)尺寸不能超过 40000*25000。"_s;
const QString kArtboardFailed = u"解析画板(%@)失败。"_s;
// Shared title of both layer failures: kLayerFailed is reported by parseSubLayer, kLayerDataFailed
// by getLayerData.
const QString kLayerFailedTitle = u"解析图层失败"_s;
const QString kLayerFailed = u"解析图层(%@)失败。"_s;
const QString kLayerDataFailed = u"解析图层信息(%@)失败。"_s;

} // namespace

YLDesignUploadFlowParseNew::YLDesignUploadFlowParseNew(std::shared_ptr<YLDesignUploadData> data,
                                                       std::shared_ptr<const YLDesignUploadParam> param)
    : m_data(std::move(data)), m_param(std::move(param))
{
}

// Destroying a QThreadPool waits for its running tasks, so a worker that dropped the last
// reference to this object would wait for itself. parseArtboards hands its reference back to the
// main thread for that reason.
YLDesignUploadFlowParseNew::~YLDesignUploadFlowParseNew() = default;

void YLDesignUploadFlowParseNew::setDelegate(YLDesignUploadFlowParseNewDelegate* delegate)
{
    m_delegate.set(delegate);
}

// Read from the worker between artboards and layers, and again on the main thread inside posted
// blocks, since a cancel can arrive while a block is queued.
bool YLDesignUploadFlowParseNew::isCancelled() const
{
    return m_data->isCancel.load();
}

// Creates the pool on the first call, without a lock, and returns the same one afterwards. The ten
// threads are only a ceiling: parseArtboards starts a single task, so its artboards are walked one
// after another.
QThreadPool* YLDesignUploadFlowParseNew::queue()
{
    if (!m_queue) {
        m_queue = std::make_unique<QThreadPool>();
        m_queue->setMaxThreadCount(10);
    }
    return m_queue.get();
}

// Callable from the worker. The delegate is tested twice: here to avoid a pointless post, and
// again on the main thread, where it may have gone or the run may have been cancelled meanwhile.
// shared_from_this needs the object to be owned by a shared_ptr.
void YLDesignUploadFlowParseNew::postFailure(const QVariantMap& failure)
{
    if (!m_delegate.isSet())
        return;
    YLMainQueue::post([self = shared_from_this(), failure] {
        if (!self->isCancelled() && self->m_delegate)
            self->m_delegate->uploadFailure(failure);
    });
}

// The callback runs only when every artboard has delivered a result. With three artboards and the
// second refused, the delegate gets progress 1 of 3 and the failure, the loop stops, and neither
// the callback nor the assignment to artboardInfos happens.
void YLDesignUploadFlowParseNew::parseArtboards(MSDocument* document, Callback callback)
{
    m_document = document;
    MSDocument* target = document;
    queue()->start([self = shared_from_this(), target, callback = std::move(callback)]() mutable {
        const QList<std::shared_ptr<MSLayer>> artboards =
            YLDesignUploadParseHelper::queryAllArtboardsByID(target, self->m_param->artboards);
        struct Progress
        {
            int done = 0;
            QList<YLModelArtboardInfoPtr> results;
        };
        // Shared by the posted blocks and touched only on the main thread, so it needs no lock.
        // The worker creates it and afterwards just passes the pointer on.
        auto progress = std::make_shared<Progress>();
        const int total = int(artboards.size());
        // Nothing found: the run goes on at once rather than waiting for results that never come.
        if (total == 0) {
            YLMainQueue::post([self, callback] {
                if (self->isCancelled())
                    return;
                self->m_data->artboardInfos.clear();
                if (callback)
                    callback();
            });
        }
        for (const std::shared_ptr<MSLayer>& artboard : artboards) {
            if (self->isCancelled())
                break;
            YLModelArtboardInfoPtr info = self->parseArtboard(artboard);
            if (!info)
                break;
            YLMainQueue::post([self, progress, info, total, callback] {
                if (self->isCancelled())
                    return;
                progress->results.append(info);
                progress->done += 1;
                if (self->m_delegate)
                    self->m_delegate->uploadProgress(DESIGN_UPLOAD_PROGRESS_STEP_PARSE, total, progress->done);
                // The list is published in one assignment with the last artboard, so artboardInfos
                // never holds a partly parsed run.
                if (progress->done == total) {
                    self->m_data->artboardInfos = progress->results;
                    if (callback)
                        callback();
                }
            });
        }
        // The step (and its queue) must be released on the main thread, never by its own worker.
        YLMainQueue::post([self = std::move(self)] {});
    });
}

YLModelArtboardInfoPtr YLDesignUploadFlowParseNew::parseArtboard(const std::shared_ptr<MSLayer>& artboard)
{
    if (!artboard)
        return nullptr;
    const QString artboardID = artboard->objectID();
    const QString artboardName = artboard->name();
    YL_LOG(u"parse artboard: %1(%2)"_s.arg(artboardName, artboardID));
    const MSRect frame = artboard->frame();
    // Each side has its own limit and the limit itself still passes: 40000 by 25000 is accepted,
    // while 25000 by 40000 is refused for its height.
    if (frame.width() > kMaxArtboardWidth || frame.height() > kMaxArtboardHeight) {
        YL_LOG(u"artboard size exceeding limit: "_s + artboardName);
        postFailure(failureRecord(DESIGN_UPLOAD_FAILURE_DISCONTINUE, kArtboardFailedTitle,
                                  filled(kArtboardTooLarge, artboardName)));
        return nullptr;
    }

    YLModelArtboardInfoPtr info;
    try {
        const QString clientID =
            YLCommonUtils::formartIdWithIdentify(m_data->documentName, artboardID, m_param->identifyByName);
        YLModelLayerParseOptions options =
            artboardParseOptions(*artboard, YLAdapterService::instance()->getSwatches(m_document),
                                 m_param->identifyByName, m_param->isMarkVisibleArea);
        YLDesignParseArtboardHeader header = artboardHeader(*artboard, clientID);

        YLModelArtboardData data;
        data.layers = parseArtboardLayer(artboard, options);
        info = std::make_shared<YLModelArtboardInfo>();
        // The flows are read after parseArtboardLayer has returned, so that whatever the walk
        // collected is in them, and before fill() passes the header on to the data.
        header.flows = *options.flows;
        header.fill(data);
        // These flags must be set before the hash is taken, because the digest covers the data as
        // it stands at that moment.
        data.isUploadHDDesign = m_param->isUploadHQDesign;
        data.isUploadHightQualitySlice = m_param->isUploadHDSlice;
        data.markExtraArea = m_param->isMarkVisibleArea;
        // The hashed form, as the walk writes it: the copy without ids, non-ASCII text escaped.
        info->content_hash = YLCommonUtils::asciiHashDigest(data.toHashedJSONString());
        info->artboardID = artboardID;
        info->exports = options.exports;
        info->clientID = clientID;
        info->size = header.size;
        return info;
    } catch (...) {
        const QString description = exceptionText(std::current_exception());
        YL_LOG(u"parse artboard error: %1"_s.arg(description));
        postFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR, kArtboardFailedTitle,
                                  filled(kArtboardFailed, artboardName), description));
        return info;
    }
}

YLDesignParseArtboardHeader YLDesignUploadFlowParseNew::artboardHeader(const MSLayer& artboard,
                                                                       const QString& clientID) const
{
    // This walk places the artboard by its own frame and page, and counts no slices.
    YLDesignParseArtboardHeader header;
    header.artboardID = artboard.objectID();
    header.clientID = clientID;
    // An artboard without a parent page keeps the header's default page fields.
    if (const MSPage* page = artboard.parentPage()) {
        header.pageID = page->objectID();
        header.pageName = page->name();
    }
    header.name = artboard.name();
    const MSRect frame = artboard.frame();
    header.setRun(*m_param, frame.width(), frame.height());
    header.positionX = float(frame.x());
    header.positionY = float(frame.y());
    header.backgroundColor = artboardBackgroundColor(artboard);
    return header;
}

// Walks breadth first: each round parses the children of one level and gathers those that have
// children of their own for the next. A root that yields nothing gives an empty record, so the
// caller never gets a null pointer.
YLModelLayerDataPtr YLDesignUploadFlowParseNew::parseArtboardLayer(const std::shared_ptr<MSLayer>& artboard,
                                                                   const YLModelLayerParseOptions& options)
{
    std::optional<YLDesignParseNewLayerInfo> root = parseSubLayer(artboard, options);
    if (!root)
        return std::make_shared<YLModelLayerData>();
    const YLModelLayerDataPtr rootRecord = root->layerData;
    if (!root->subLayers || root->subLayers->isEmpty())
        return rootRecord;

    // The list holds copies of the nodes, but layerData is a shared pointer, so children attached
    // through a copy show up in the tree under rootRecord.
    QList<YLDesignParseNewLayerInfo> level{*root};
    while (!level.isEmpty()) {
        QList<YLDesignParseNewLayerInfo> next;
        for (const YLDesignParseNewLayerInfo& parent : level) {
            // On a cancel the tree is returned as far as it was built; the blocks posted to the
            // main thread check the flag again and drop the result.
            if (isCancelled())
                return rootRecord;
            const YLModelLayerBound clip = childrenClip(parent.options);
            // This walk detaches nothing and names no container.
            ChildWalk walk;
            // Carries the master ids met on the way down, so that parseSubLayer can stop endless
            // nesting. If the records above carry masters A and then B, the chain is A, B, and an
            // instance of A below them is left out.
            walk.masterChains = parent.options.masterChains;
            if (parent.layerData->basic && parent.layerData->basic->symbolMasterId)
                walk.masterChains.append(*parent.layerData->basic->symbolMasterId);
            walk.isSymbolInstanceAncestor = parent.options.isSymbolInstanceAncestor;

            const QList<std::shared_ptr<MSLayer>> subLayers =
                parent.subLayers.value_or(QList<std::shared_ptr<MSLayer>>());
            QList<YLModelLayerDataPtr> childRecords;
            // The index counts in the full child list, skipped artboards included, because
            // childOptions receives that same list together with the position.
            for (int i = 0; i < subLayers.size(); ++i) {
                const std::shared_ptr<MSLayer>& child = subLayers[i];
                // Nested artboards stay in the document but are not parsed.
                if (YLCommonUtils::layerTypeOf(child.get(), u"MSArtboardGroup"_s))
                    continue;
                std::optional<YLDesignParseNewLayerInfo> node =
                    parseSubLayer(child, childOptions(parent.options, walk, subLayers, i, clip, m_document));
                // A child without a node is dropped with its whole subtree, since it never enters
                // the next level.
                if (!node)
                    continue;
                childRecords.append(node->layerData);
                if (node->subLayers && !node->subLayers->isEmpty())
                    next.append(*node);
            }
            // When no child yields a record, the children field is left untouched rather than set
            // to an empty list.
            if (!childRecords.isEmpty()) {
                orderChildren(childRecords);
                parent.layerData->children = childRecords;
            }
        }
        level = next;
    }
    return rootRecord;
}

// Covers masters and exported layers other than instances, whose job parseSubLayer makes from the
// wrapper. The size is tested on the bounds before rounding, and a layer without a positive width
// and height gets no job and keeps its bounds unrounded.
YLModelLayerExportPtr YLDesignUploadFlowParseNew::ownExportJob(const std::shared_ptr<MSLayer>& layer,
                                                               YLModelLayerData& record)
{
    const bool isInstance = YLCommonUtils::isSymbolInstance(layer.get());
    const YLModelLayerBound bounds = record.bounds.value_or(YLModelLayerBound());
    const bool exported =
        YLCommonUtils::isSymbolMaster(layer.get()) || (YLCommonUtils::isLayerExported(layer.get()) && !isInstance);
    if (!exported || !(bounds.width > 0 && bounds.height > 0))
        return nullptr;
    auto job = std::make_shared<YLModelLayerExport>();
    job->exportLayer = layer;
    record.slice = u"true"_s;
    if (record.bounds)
        roundExportedBounds(*record.bounds);
    return job;
}

// Puts the instance into a new group at the same place, then detaches it there. Both results are
// null when the layer has no parent or document data; the second alone can be null when only the
// detach fails. The worker blocks until the main thread has done this, so the main thread must
// never wait for the worker.
std::pair<std::shared_ptr<MSLayerGroup>, std::shared_ptr<MSLayerGroup>>
YLDesignUploadFlowParseNew::wrapAndDetach(const std::shared_ptr<MSLayer>& layer, bool exported)
{
    std::shared_ptr<MSLayerGroup> wrapper;
    std::shared_ptr<MSLayerGroup> detached;
    // The hidden copy changes on the main thread only.
    YLMainQueue::runSync([&] {
        MSLayerGroup* parent = layer->parentGroup();
        MSDocumentData* documentData = layer->documentData();
        if (!parent || !documentData)
            return;
        // Taken before the tree changes. For index 2 among 5 layers, adding the wrapper makes 6,
        // removing the instance 5 and lifting the wrapper out 4; it then goes back in at 2, the
        // instance's old place.
        const int index = layer->indexInParent();
        const QRectF frame = layer->frame().rect();
        wrapper = MSLayerGroup::groupWithFrame(*documentData, frame);
        if (!wrapper)
            return;
        parent->addLayer(wrapper);
        wrapper->setName(layer->name());
        if (layer->shouldBreakMaskChain())
            wrapper->setShouldBreakMaskChain(true);
        const std::shared_ptr<MSLayer> keep = layer;
        parent->removeLayer(layer.get());
        wrapper->addLayer(keep);
        // The wrapper took over the instance's frame, so the instance moves to its origin. One at
        // (30, 40) sized 100 by 50 becomes (0, 0) with the same size and stays where it was on the
        // page.
        keep->setFrame(QRectF(0, 0, frame.width(), frame.height()));
        parent->removeLayer(wrapper.get());
        parent->insertLayer(wrapper, std::min(index, parent->count()));
        detached = YLAdapterService::instance()->detach(keep, false);
        YLCommonUtils::setSliceExportOptions(wrapper);
        if (exported)
            YLDesignParseWalkRules::exportAtOneX(*wrapper);
    });
    return {wrapper, detached};
}

// Returns nothing for a null layer, for an instance of an enclosing master, and after an
// exception. The options are taken by value, so changes made here reach this layer's subtree
// through the returned node but not its siblings.
std::optional<YLDesignParseNewLayerInfo>
YLDesignUploadFlowParseNew::parseSubLayer(const std::shared_ptr<MSLayer>& layer, YLModelLayerParseOptions options)
{
    if (!layer)
        return std::nullopt;
    try {
        // The record has to be read before wrapAndDetach, which moves an instance's frame to (0,
        // 0) and would hide its real position.
        YLModelLayerDataPtr record = getLayerData(layer, options);
        const bool artboardOrMaster = isArtboardOrMaster(layer.get());
        const bool isInstance = YLCommonUtils::isSymbolInstance(layer.get());
        YLModelLayerExportPtr job = ownExportJob(layer, *record);

        std::shared_ptr<MSLayer> walked;
        if (isInstance) {
            const std::shared_ptr<MSSymbolMaster> master = YLCommonUtils::getSymbolMaster(m_document, layer.get());
            // Tested before anything is wrapped, so an instance that is left out does not change
            // the document.
            if (master && options.masterChains.contains(master->objectID()))
                return std::nullopt;
            // Asks the instance alone, whereas the export decision below falls back to its master.
            // Both are read before the detach replaces the instance.
            const bool hasFormats = YLCommonUtils::isExportFormats(layer.get());
            bool exported = YLCommonUtils::isLayerExported(layer.get());
            if (!exported && master)
                exported = YLCommonUtils::isLayerExported(master.get());
            // Set after the instance's own record was read, so it affects only the layers below.
            options.isSymbolInstanceAncestor = true;
            if (master && record->basic)
                record->basic->name = master->name();

            const auto [wrapper, detached] = wrapAndDetach(layer, exported);
            if (wrapper && exported) {
                job = std::make_shared<YLModelLayerExport>();
                job->exportLayer = wrapper;
                job->isCut = !hasFormats;
            }
            if (!detached)
                YL_LOG(u"detach symbol instance failed: %1(%2)"_s.arg(layer->name(), layer->objectID()));
            // If the detach failed, this stays null: the instance keeps its record and any job,
            // but has no children to walk.
            walked = detached;
        } else if (walksChildren(layer.get(), true)) {
            walked = layer;
        }

        std::optional<QList<std::shared_ptr<MSLayer>>> subLayers;
        if (walked)
            subLayers = childrenToParse(walked.get());

        // One place adds the job, whichever branch made it, so a layer contributes at most one.
        // Since levels are walked from the top, a parent's job comes before those of its
        // descendants.
        if (job) {
            job->artboardID = options.artboardID;
            job->isArtboard = artboardOrMaster;
            options.exports->append(job);
        }
        return YLDesignParseNewLayerInfo{layer, record, subLayers, options};
    } catch (...) {
        const QString description = exceptionText(std::current_exception());
        YL_LOG(u"parse layer(id: %1)(name: %2) error!"_s.arg(layer->objectID(), layer->name()) + u' ' + description);
        postFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR, kLayerFailedTitle,
                                  filled(kLayerFailed, layer->name()), description));
        return std::nullopt;
    }
}

// Never returns null. A cancelled run or a null layer gives an empty record without basic info,
// which is why callers test basic before using it. After an exception the record holds whatever
// was filled in before it.
YLModelLayerDataPtr YLDesignUploadFlowParseNew::getLayerData(const std::shared_ptr<MSLayer>& layer,
                                                             const YLModelLayerParseOptions& options)
{
    auto record = std::make_shared<YLModelLayerData>();
    if (isCancelled() || !layer)
        return record;
    try {
        record->basic =
            YLDesignUploadParseHelper::parseLayerBasicInfo(layer, m_document, options, m_data->documentName);
        fillLayerRecord(*record, layer, options, m_document, m_data->documentName, m_param->isArm64);
    } catch (...) {
        const QString description = exceptionText(std::current_exception());
        YL_LOG(u"parse layer(id: %1)(name: %2) data error!"_s.arg(layer->objectID(), layer->name()) + u' ' +
               description);
        postFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR, kLayerFailedTitle,
                                  filled(kLayerDataFailed, layer->name()), description));
    }
    return record;
}
