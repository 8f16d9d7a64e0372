#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadParseOverrideDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerParseOptions.h"
#include "YLCore/YLWeakDelegate.h"

#include "model/MSDocument.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>

#include <memory>
#include <optional>

class MSLayer;
class MSSymbolMaster;
struct YLDesignUploadData;
struct YLDesignUploadParam;

// A depth-first walker like the parse step's, that does not descend into symbol instances (so it never
// changes the document) and caches the walks of symbol masters. Its fields are set by whoever makes it.
class YLDesignUploadParseOverride : public std::enable_shared_from_this<YLDesignUploadParseOverride>
{
public:
    QPointer<MSDocument> document;
    std::shared_ptr<const YLDesignUploadParam> uploadParam;
    std::shared_ptr<YLDesignUploadData> uploadData;
    YLWeakDelegate<YLDesignUploadParseOverrideDelegate> delegate;
    // Master object id to the master's child records; nothing is cached when absent.
    std::optional<QHash<QString, QList<YLModelLayerDataPtr>>> symbolMasters;

    YLModelLayerDataPtr parseLayer(const std::shared_ptr<MSLayer>& layer, const YLModelLayerParseOptions& options);
    YLModelLayerDataPtr getLayerData(const std::shared_ptr<MSLayer>& layer, const YLModelLayerParseOptions& options);
    // The children to walk, or nothing for a leaf.
    std::optional<QList<std::shared_ptr<MSLayer>>> getNeedParseLayer(const std::shared_ptr<MSLayer>& layer) const;
    // Whether the layer gets an export job; rounds the record's bounds when it does.
    bool isLayerSlice(const std::shared_ptr<MSLayer>& layer, YLModelLayerData& layerData) const;
    // An instance has no children here.
    QList<YLModelLayerDataPtr> parseSymbolInstance(const std::shared_ptr<MSLayer>& layer) const;
    // The master's child records, walked once.
    std::optional<QList<YLModelLayerDataPtr>> parseSymbolMaster(const std::shared_ptr<MSSymbolMaster>& master,
                                                                const YLModelLayerParseOptions& options);

private:
    bool isCancelled() const;
    void postFailure(const QVariantMap& failure);
    QList<YLModelLayerDataPtr> walkChildren(const QList<std::shared_ptr<MSLayer>>& children,
                                            const YLModelLayerParseOptions& options);

    QRecursiveMutex m_lock;
};
