#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseArtboardHeader.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignParseWalkRules.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParseDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardInfo.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerParseOptions.h"

#include "Application/Common/YLResult.h"

#include "model/MSDocument.h"
#include "YLCore/YLWeakDelegate.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class MSLayer;
class MSLayerGroup;
class QThreadPool;
struct YLModelArtboardData;
class YLDesignParseArtboardScheduler;
struct YLDesignUploadData;
struct YLDesignUploadParam;

// The parse step of a design upload: refuses artboards that are too large, asks about very large ones,
// then walks the chosen artboards of the hidden copy, several at once on the step's queue, each into a
// design-data file, its export jobs and a content hash. Results (in the artboards' order), progress and
// failures reach the delegate on the main thread; the main thread never waits for the walks.
//
// Made with std::make_shared: a running operation keeps its step alive.
class YLDesignUploadFlowParse : public std::enable_shared_from_this<YLDesignUploadFlowParse>
{
public:
    using Callback = std::function<void()>;
    // Writes a design-data file; a failure carries the system's error number as its code (28: disk full).
    using FileWriter = std::function<YLResult<void>(const QString& path, const QByteArray& bytes)>;

    YLDesignUploadFlowParse(std::shared_ptr<YLDesignUploadData> data, std::shared_ptr<const YLDesignUploadParam> param);
    ~YLDesignUploadFlowParse();
    YLDesignUploadFlowParse(const YLDesignUploadFlowParse&) = delete;
    YLDesignUploadFlowParse& operator=(const YLDesignUploadFlowParse&) = delete;

    // Not owned; reports stop once a delegate that is a QObject has gone away.
    void setDelegate(YLDesignUploadFlowParseDelegate* delegate);
    MSDocument* document() const { return m_document; }
    void setDocument(MSDocument* document) { m_document = document; }

    // The first pass, on the main thread: size gates over the run's artboards, then the walk. The callback
    // runs once, on the main thread, when every artboard was parsed.
    void parseArtboards(MSDocument* document, Callback callback);
    // Walks the artboards on the step's queue without any gate (also the continuation after the question).
    void continueParseArtboards(const QList<std::shared_ptr<MSLayer>>& artboards, Callback callback);
    // One artboard, on the calling worker: its result, or nothing when it is refused or fails. Its
    // detached groups are in the copy when it returns.
    YLModelArtboardInfoPtr parseArtboard(const std::shared_ptr<MSLayer>& artboard);

    // The layer walk: a layer's record with its subtree (nothing for an instance of an enclosing master),
    // and a layer's own record without children.
    YLModelLayerDataPtr parseLayer(const std::shared_ptr<MSLayer>& layer, const YLModelLayerParseOptions& options);
    YLModelLayerDataPtr getLayerData(const std::shared_ptr<MSLayer>& layer, const YLModelLayerParseOptions& options);

    QThreadPool* queue();

    // Test seams: how files are written, and a check that runs on every layer before its record is read.
    void setFileWriterForTesting(FileWriter writer) { m_fileWriter = std::move(writer); }
    void setLayerCheckForTesting(std::function<void(const MSLayer&)> check) { m_layerCheck = std::move(check); }

    // Writes bytes to a file atomically (the step's default writer).
    static YLResult<void> writeFile(const QString& path, const QByteArray& bytes);

private:
    bool isCancelled() const;
    // Posts a failure to the delegate through the main queue.
    void postFailure(const QVariantMap& failure);
    void reportFailure(const QVariantMap& failure);
    QVariantMap layerFailure(const QString& layerName, const QString& error) const;
    std::optional<QString> jsonFilePath(const QString& artboardID) const;
    // Puts a detached group in its instance's place in the copy (main thread); nullptr when it cannot.
    static std::shared_ptr<MSLayerGroup> swapInDetached(const std::shared_ptr<MSLayer>& instance,
                                                        std::shared_ptr<MSLayerGroup> prepared, bool exported);
    // The groups an artboard's walk read, put in place in one visit to the main thread.
    static void swapInDetached(const QList<YLModelPendingDetach>& detaches);
    // What a layer's walk decided for its children: their walk, whose children they are and its export.
    struct LayerWalk
    {
        YLDesignParseWalkRules::ChildWalk child;
        std::shared_ptr<MSLayer> walked;
        YLModelLayerExportPtr job;
    };
    // The export job of a master or an exported layer that is not an instance, with its bounds on whole points.
    YLModelLayerExportPtr ownExportJob(const std::shared_ptr<MSLayer>& layer, YLModelLayerData& record) const;
    // An instance: its master's name, its detached group to walk and export; false for an instance of an
    // enclosing master, which is left out.
    bool walkSymbolInstance(const std::shared_ptr<MSLayer>& layer, const YLModelLayerParseOptions& options,
                            YLModelLayerData& record, LayerWalk& walk);
    // Names the layer's images in its record and adds the job to the artboard's exports.
    static void planExport(const YLModelLayerExportPtr& job, YLModelLayerData& record,
                           const YLModelLayerParseOptions& options, bool artboardOrMaster);
    QList<YLModelLayerDataPtr> parseChildren(const QList<std::shared_ptr<MSLayer>>& children,
                                             const YLModelLayerParseOptions& options,
                                             const YLDesignParseWalkRules::ChildWalk& walk);
    // A group's bounds grown to its children where the host version and the settings ask for it.
    void growToChildren(const MSLayer& layer, YLModelLayerData& record, const QList<YLModelLayerDataPtr>& children,
                        bool artboardOrMaster) const;
    // A walker's loop: artboards in the scheduler's order until none is left, one fails or the run is cancelled.
    void walkArtboards(const QList<std::shared_ptr<MSLayer>>& artboards,
                       const std::shared_ptr<YLDesignParseArtboardScheduler>& scheduler,
                       const std::shared_ptr<Callback>& done);
    // Main thread: one artboard's result, the progress, and the end of the step once all are in.
    void addArtboardResult(YLDesignParseArtboardScheduler& scheduler, int index, const YLModelArtboardInfoPtr& info,
                           const Callback& done);
    // The fields of an artboard's design data and result that do not wait for its walk.
    YLDesignParseArtboardHeader artboardHeader(const MSLayer& artboard) const;
    // Writes an artboard's design-data file; its content hash, or nothing (the failure reported) when
    // the file could not be written.
    std::optional<QString> writeArtboardData(const YLModelArtboardData& data, const QString& artboardID,
                                             const QString& artboardName);
    // Walks an artboard into its design data and writes its file, completing the header with what the walk
    // found and handing the detached groups to the caller; the content hash, or nothing when the file
    // could not be written.
    std::optional<QString> walkArtboard(const std::shared_ptr<MSLayer>& artboard,
                                        const YLModelLayerParseOptions& options, YLDesignParseArtboardHeader& header,
                                        QList<YLModelPendingDetach>* detaches);
    // An artboard's parse result, once its design data is written.
    YLModelArtboardInfoPtr artboardResult(const YLDesignParseArtboardHeader& header,
                                          const YLModelLayerParseOptions& options, const QString& contentHash) const;
    // One artboard, leaving its detached groups to swap in to the caller.
    YLModelArtboardInfoPtr parseArtboard(const std::shared_ptr<MSLayer>& artboard,
                                         QList<YLModelPendingDetach>* detaches);

    std::shared_ptr<YLDesignUploadData> m_data;
    std::shared_ptr<const YLDesignUploadParam> m_param;
    YLWeakDelegate<YLDesignUploadFlowParseDelegate> m_delegate;
    QPointer<MSDocument> m_document;
    std::unique_ptr<QThreadPool> m_queue;
    FileWriter m_fileWriter;
    std::function<void(const MSLayer&)> m_layerCheck;
};
