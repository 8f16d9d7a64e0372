/*
 * Turns a layer tree into a tree of records, depth first. parseLayer takes the layer's own record
 * from getLayerData, queues an export job when isLayerSlice agrees, then has walkChildren call
 * parseLayer for each child and attaches the ordered result on the way back up. An exception is
 * caught at the layer where it arises, logged and posted to the delegate, so the siblings are
 * still walked. The cancel flag in the shared upload data is read again at each layer.
 * parseSymbolMaster runs the same walk over a master's layers under a lock and keeps the result by
 * object id.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadParseOverride.h"

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseWalkRules.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignUploadParseHelper.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLMainQueue.h"

#include "model/MSLayer.h"
#include "model/MSLayerGroup.h"
#include "model/MSSymbolMaster.h"

using namespace Qt::Literals::StringLiterals;

using namespace YLDesignParseWalkRules;

namespace {

// This walker's texts are fixed, not localised.
const QString kLayerFailedTitle = u"解析图层失败"_s;
const QString kLayerFailed = u"解析图层(%@)失败。"_s;
const QString kLayerDataFailed = u"解析图层信息(%@)失败。"_s;

} // namespace

bool YLDesignUploadParseOverride::isCancelled() const
{
    // Without upload data nothing can cancel the walk.
    return uploadData && uploadData->isCancel.load();
}

void YLDesignUploadParseOverride::postFailure(const QVariantMap& failure)
{
    if (!delegate.isSet())
        return;
    // The task captures copies of the delegate and the failure, not this, so the walker may be
    // gone when it runs. The delegate may be gone by then too, hence the second test inside.
    YLMainQueue::post([target = delegate, failure] {
        if (target)
            target->uploadFailure(failure);
    });
}

std::optional<QList<std::shared_ptr<MSLayer>>>
YLDesignUploadParseOverride::getNeedParseLayer(const std::shared_ptr<MSLayer>& layer) const
{
    // The list returned below may itself be empty; parseLayer treats that like nullopt, as a leaf.
    if (!layer || !walksChildren(layer.get(), false))
        return std::nullopt;
    return childrenToParse(layer.get());
}

bool YLDesignUploadParseOverride::isLayerSlice(const std::shared_ptr<MSLayer>& layer, YLModelLayerData& layerData) const
{
    const MSLayer* host = layer.get();
    const YLModelLayerBound bounds = layerData.bounds.value_or(YLModelLayerBound());
    // A symbol master counts as exported whatever isLayerExported says, and a symbol instance does
    // not even when isLayerExported holds for it. Both still need a width and height above zero.
    const bool exported = YLCommonUtils::isSymbolMaster(host) ||
                          (YLCommonUtils::isLayerExported(host) && !YLCommonUtils::isSymbolInstance(host));
    if (!exported || !(bounds.width > 0 && bounds.height > 0))
        return false;
    // This changes the caller's record, so it must come after the size test: a layer that is
    // refused keeps its unrounded bounds.
    if (layerData.bounds)
        roundExportedBounds(*layerData.bounds);
    return true;
}

QList<YLModelLayerDataPtr> YLDesignUploadParseOverride::parseSymbolInstance(const std::shared_ptr<MSLayer>&) const
{
    return {};
}

QList<YLModelLayerDataPtr> YLDesignUploadParseOverride::walkChildren(const QList<std::shared_ptr<MSLayer>>& children,
                                                                     const YLModelLayerParseOptions& options)
{
    // The clip depends only on the parent's options, so one value serves all the children.
    const YLModelLayerBound clip = childrenClip(options);
    // Overrides keep no master chain and detach nothing.
    ChildWalk walk;
    walk.isSymbolInstanceAncestor = options.isSymbolInstanceAncestor;
    QList<YLModelLayerDataPtr> records;
    for (int i = 0; i < children.size(); ++i) {
        const std::shared_ptr<MSLayer>& child = children[i];
        // Nested artboards are not parsed, and stay where they are.
        if (YLCommonUtils::layerTypeOf(child.get(), u"MSArtboardGroup"_s))
            continue;
        // The index counts skipped artboards too, because childOptions receives it together with
        // the full list.
        records.append(parseLayer(child, childOptions(options, walk, children, i, clip, document)));
    }
    return records;
}

YLModelLayerDataPtr YLDesignUploadParseOverride::parseLayer(const std::shared_ptr<MSLayer>& layer,
                                                            const YLModelLayerParseOptions& options)
{
    // Never null, even for a null layer or after a cancel, so the record can be dereferenced below
    // without a test. getLayerData catches its own exceptions, which is why it stands outside the
    // try.
    YLModelLayerDataPtr record = getLayerData(layer, options);
    if (isCancelled() || !layer)
        return record;
    try {
        // isLayerSlice comes first because it also rounds the record's bounds; with the operands
        // swapped, a walk without an export list would leave them unrounded.
        if (isLayerSlice(layer, *record) && options.exports) {
            auto job = std::make_shared<YLModelLayerExport>();
            job->exportLayer = layer;
            job->artboardID = options.artboardID;
            job->isArtboard = isArtboardOrMaster(layer.get());
            // Appended before the children are walked, so the job stays queued even if a later
            // step of this layer throws.
            options.exports->append(job);
        }
        // Returning here keeps getNeedParseLayer from being asked about an instance, so its record
        // never gets children.
        if (YLCommonUtils::isSymbolInstance(layer.get())) {
            parseSymbolInstance(layer);
            return record;
        }
        const std::optional<QList<std::shared_ptr<MSLayer>>> children = getNeedParseLayer(layer);
        if (!children || children->isEmpty())
            return record;
        QList<YLModelLayerDataPtr> records = walkChildren(*children, options);
        if (records.isEmpty())
            return record;
        orderChildren(records);
        // Assigned last, so an exception in any earlier step leaves the children unset rather than
        // half filled or unordered.
        record->children = records;
    } catch (...) {
        // Nested parseLayer calls handle their own exceptions, so what arrives here comes from
        // this layer's own steps and is not reported again by each ancestor. The record with the
        // layer's own data is still returned.
        const QString description = exceptionText(std::current_exception());
        YL_LOG(u"parse layer(id: %1)(name: %2) error!"_s.arg(layer->objectID(), layer->name()) + u": "_s + description);
        postFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR, kLayerFailedTitle,
                                  filled(kLayerFailed, layer->name()), description));
    }
    return record;
}

YLModelLayerDataPtr YLDesignUploadParseOverride::getLayerData(const std::shared_ptr<MSLayer>& layer,
                                                              const YLModelLayerParseOptions& options)
{
    auto record = std::make_shared<YLModelLayerData>();
    if (isCancelled() || !layer)
        return record;
    const QString documentName = uploadData ? uploadData->documentName : QString();
    try {
        record->basic = YLDesignUploadParseHelper::parseLayerBasicInfo(layer, document, options, documentName);
        // The basic info is already stored by now, so a throw in this call still leaves it in the
        // returned record. Without upload parameters the isArm64 argument is false.
        fillLayerRecord(*record, layer, options, document, documentName, uploadParam && uploadParam->isArm64);
    } catch (...) {
        const QString description = exceptionText(std::current_exception());
        YL_LOG(u"parse layer(id: %1)(name: %2) data error!"_s.arg(layer->objectID(), layer->name()) + u": "_s +
               description);
        // Same failure code as in parseLayer; only the message text tells a fault in the layer's
        // data from one in its walk.
        postFailure(failureRecord(DESIGN_UPLOAD_FAILURE_PARSE_ERROR, kLayerFailedTitle,
                                  filled(kLayerDataFailed, layer->name()), description));
    }
    return record;
}

std::optional<QList<YLModelLayerDataPtr>>
YLDesignUploadParseOverride::parseSymbolMaster(const std::shared_ptr<MSSymbolMaster>& master,
                                               const YLModelLayerParseOptions& options)
{
    if (!master)
        return std::nullopt;
    // Held for the whole walk, so a second thread asking for the same master waits and then finds
    // the cached records instead of walking again. The mutex is recursive, so the thread that
    // holds it may enter again.
    QMutexLocker locker(&m_lock);
    const QString masterID = master->objectID();
    if (symbolMasters) {
        const auto cached = symbolMasters->constFind(masterID);
        // The key is the master's id alone: a hit returns the records made with the first caller's
        // options, and all callers share the same record objects. It is looked up before the
        // cancel test, so a finished walk is still served after a cancel.
        if (cached != symbolMasters->constEnd())
            return *cached;
    }
    if (isCancelled())
        return std::nullopt;
    // The walk starts at the master's layers, so the master itself gets no record. An empty master
    // gives an empty list, which is distinct from nullopt.
    QList<YLModelLayerDataPtr> records = walkChildren(master->layers(), options);
    orderChildren(records);
    if (symbolMasters)
        symbolMasters->insert(masterID, records);
    return records;
}
