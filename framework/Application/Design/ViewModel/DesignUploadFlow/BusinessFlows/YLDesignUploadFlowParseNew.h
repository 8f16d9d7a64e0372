#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseArtboardHeader.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseNewLayerInfo.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParseNewDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardInfo.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerExport.h"

#include "model/MSDocument.h"
#include "YLCore/YLWeakDelegate.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class MSLayer;
class MSLayerGroup;
class QThreadPool;
struct YLDesignUploadData;
struct YLDesignUploadParam;

// A second form of the parse step: finds the artboards by id in the document, asks no question, walks
// each artboard level by level and keeps only its client id, content hash, size and export jobs; it
// writes no file. Made with std::make_shared: a running operation keeps its step alive.
class YLDesignUploadFlowParseNew : public std::enable_shared_from_this<YLDesignUploadFlowParseNew>
{
public:
    using Callback = std::function<void()>;

    YLDesignUploadFlowParseNew(std::shared_ptr<YLDesignUploadData> data,
                               std::shared_ptr<const YLDesignUploadParam> param);
    ~YLDesignUploadFlowParseNew();
    YLDesignUploadFlowParseNew(const YLDesignUploadFlowParseNew&) = delete;
    YLDesignUploadFlowParseNew& operator=(const YLDesignUploadFlowParseNew&) = delete;

    void setDelegate(YLDesignUploadFlowParseNewDelegate* delegate);
    MSDocument* document() const { return m_document; }

    // Parses the settings' artboards of the document on the step's queue; returns at once.
    void parseArtboards(MSDocument* document, Callback callback);
    YLModelArtboardInfoPtr parseArtboard(const std::shared_ptr<MSLayer>& artboard);
    // The artboard's root record with every descendant.
    YLModelLayerDataPtr parseArtboardLayer(const std::shared_ptr<MSLayer>& artboard,
                                           const YLModelLayerParseOptions& options);
    std::optional<YLDesignParseNewLayerInfo> parseSubLayer(const std::shared_ptr<MSLayer>& layer,
                                                           YLModelLayerParseOptions options);
    YLModelLayerDataPtr getLayerData(const std::shared_ptr<MSLayer>& layer, const YLModelLayerParseOptions& options);

    QThreadPool* queue();

private:
    bool isCancelled() const;
    void postFailure(const QVariantMap& failure);
    // The fields of an artboard's design data and result that do not wait for its walk.
    YLDesignParseArtboardHeader artboardHeader(const MSLayer& artboard, const QString& clientID) const;
    // The export job of a master or an exported layer that is not an instance, marking its record's slice.
    static YLModelLayerExportPtr ownExportJob(const std::shared_ptr<MSLayer>& layer, YLModelLayerData& record);
    // On the main thread: puts the instance into a group of its own frame in its place and detaches it
    // there; the group and the detached instance, either null when that failed.
    static std::pair<std::shared_ptr<MSLayerGroup>, std::shared_ptr<MSLayerGroup>>
    wrapAndDetach(const std::shared_ptr<MSLayer>& layer, bool exported);

    std::shared_ptr<YLDesignUploadData> m_data;
    std::shared_ptr<const YLDesignUploadParam> m_param;
    YLWeakDelegate<YLDesignUploadFlowParseNewDelegate> m_delegate;
    QPointer<MSDocument> m_document;
    std::unique_ptr<QThreadPool> m_queue;
};
