#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowSliceDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerExport.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerParts.h"

#include "Application/Common/YLResult.h"

#include "model/MSDocument.h"
#include "YLCore/YLWeakDelegate.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class MSDocumentData;
class MSLayer;
class QThreadPool;
class YLDesignUploadFlowApi;
struct YLDesignUploadData;
struct YLDesignUploadParam;

// The counter of one huge artboard: its tiles and its quarter-size image, done or failed.
struct YLDesignUploadHugeImageUploadInfo
{
    int total = 0; // tiles + 1
    int count = 0;
    // The tile records, which the job's result and the artboard share once each tile has its address.
    QList<YLModelLayerParts> parts;
};

// One image file waiting to be uploaded.
struct YLDesignUploadImageUploadTask
{
    enum Type : quint64 { LayerSlice = 1, ArtboardImage = 2, HugeTile = 3, HugeQuarter = 4 };

    quint64 imageUploadType = LayerSlice;
    // The image's content hash, which names its file.
    QString imageName;
    QString format;
    // The real size in points (slices and artboard images).
    QSizeF size;
    YLModelLayerExportPtr exportInfo;
    YLModelLayerExportOption option;
    // The tile's place among the huge artboard's parts.
    int part = -1;
    std::shared_ptr<YLDesignUploadHugeImageUploadInfo> partUploadInfo;
};

// The image step of a design upload: exports every image of the plan through the host's exporter, several
// at once on the process's export threads, writes each to a file named by its content, and uploads the
// files through the run's client, at most ten at a time and first in, first out. Artboards larger than
// 3000 points are cut into tiles, which go with a quarter-size image. Results are taken in on the main
// thread in the order of the plan, so uploads start and images are counted as if exported one after another. Each
// finished image is merged into its export job and counted; when the count reaches the run's exportCount
// the callback runs. Images with the same content are uploaded once.
//
// Workers read the hidden copy, which nothing changes during the step, under its leases, and the
// artboards from an immutable snapshot of the user's document taken when the step starts; the live
// document itself is read on the main thread only.
//
// Made with std::make_shared: a running operation or a pending upload keeps the step alive.
class YLDesignUploadFlowSlice : public std::enable_shared_from_this<YLDesignUploadFlowSlice>
{
public:
    using Callback = std::function<void()>;
    // Writes an image file; a failure carries the system's error number as its code (28: disk full).
    using FileWriter = std::function<YLResult<void>(const QString& path, const QByteArray& bytes)>;
    // Renders a layer in a format at the first scale, or only its part within `area` (in the layer's own
    // coordinates); empty when the host gives nothing. Runs on the step's workers.
    using Exporter =
        std::function<QByteArray(const std::shared_ptr<MSLayer>& layer, MSDocument* document, const QString& format,
                                 const QList<double>& scales, const std::optional<QRectF>& area)>;

    static constexpr int MaxUploadsInFlight = 10;
    // Exports run side by side on at most this many workers (fewer on a machine with fewer cores).
    static constexpr int MaxExportsAtOnce = 8;
    // Artboards wider or taller than this are tiled.
    static constexpr float HugeArtboardSide = 3000;
    // Where the images of online accounts in English are read when the service gives a path.
    static QString defaultInternationalImageHost();

    YLDesignUploadFlowSlice(std::shared_ptr<YLDesignUploadData> data, std::shared_ptr<YLDesignUploadParam> param);
    ~YLDesignUploadFlowSlice();
    YLDesignUploadFlowSlice(const YLDesignUploadFlowSlice&) = delete;
    YLDesignUploadFlowSlice& operator=(const YLDesignUploadFlowSlice&) = delete;

    // Neither is owned; nothing is reported once a delegate that is a QObject has gone.
    void setDelegate(YLDesignUploadFlowSliceDelegate* delegate);
    void setUploadFlowApi(YLDesignUploadFlowApi* api);
    MSDocument* document() const { return m_document; }

    // The step, on the main thread: `document` is the hidden copy that slices and tiles come from.
    void sliceImageAndUpload(MSDocument* document, Callback callback);
    // With a task: queues it; without: an upload finished. Starts the next waiting upload when a slot is free.
    void runImageUploadTask(std::optional<YLDesignUploadImageUploadTask> task);

    // "<artboard or page>/<outermost group>/.../<layer>/"; the artboard's name and "/" for an artboard.
    static QString layerPath(const MSLayer& layer, bool isArtboard);

    int sliceAndUploadProgress() const;
    int imageUploadTaskRunNo() const { return m_imageUploadTaskRunNo; }
    // The most uploads that were in flight at one time.
    int maxImageUploadTaskRunNo() const { return m_maxImageUploadTaskRunNo; }
    QString imageFilePath() const { return m_imageFilePath; }
    // Reads the image files of the uploads.
    QThreadPool* queue();
    // No export worker and no file read of the step is running or waiting.
    bool workersIdle() const;

    void setInternationalImageHost(const QString& host) { m_internationalImageHost = host; }
    // How many images are exported at once; 0 (the default) for one per core, up to MaxExportsAtOnce.
    void setExportWidth(int width) { m_exportWidth = width; }
    int exportWidth() const;
    // Test seams: how image files are written and how layers are rendered.
    void setFileWriterForTesting(FileWriter writer) { m_fileWriter = std::move(writer); }
    void setExporterForTesting(Exporter exporter) { m_exporter = std::move(exporter); }
    // Runs on the exporting thread after each layer of a slice's render was read.
    void setLayerReadForTesting(std::function<void(const MSLayer&)> layerRead) { m_layerRead = std::move(layerRead); }

private:
    struct Job
    {
        YLModelLayerExportPtr exportInfo;
        YLModelLayerExportOption option;
    };
    // One content uploaded once for every task that carries it.
    struct SharedUpload
    {
        bool done = false;
        QString address;
        QList<YLDesignUploadImageUploadTask> followers;
    };

    // One image to draw: a tile or the quarter image of a huge artboard, an artboard image or a slice.
    struct ExportItem
    {
        enum Kind { Tile, Quarter, Artboard, Slice };
        Kind kind = Slice;
        Job job;
        // What is drawn: a layer of the copy, or an artboard of the snapshot; nothing gives an empty image.
        std::shared_ptr<MSLayer> layer;
        QRectF area; // a tile, in the artboard's coordinates
        double scale = 1;
        int part = -1;
        std::shared_ptr<YLDesignUploadHugeImageUploadInfo> info;
    };
    // A drawn image: its file name (its content hash), empty when nothing was drawn.
    struct ExportResult
    {
        QString imageName;
        QSizeF size;
    };

    bool isCancelled() const;
    void reportFailure(const QVariantMap& failure);
    // The tile records of a huge artboard, and its tiles and quarter image added to the plan (main thread).
    void planHugeArtboard(const YLModelLayerExportPtr& job, QList<ExportItem>* items);
    // Starts the workers; each takes the next image of the plan until none is left, a cancel or a failure.
    void startExports(const std::shared_ptr<const QList<ExportItem>>& items);
    // On a worker: draws and writes one image; nullopt after a cancel or a failure.
    std::optional<ExportResult> exportItem(const ExportItem& item);
    // Main thread: takes in the results in the order of the plan.
    void takeResult(int index, const ExportResult& result);
    void finishExport(const ExportItem& item, const ExportResult& result);
    // Writes the image under its content hash; false after reporting a failure.
    bool writeImage(const QByteArray& data, const QString& format, QString* name);
    void uploadImage(const YLDesignUploadImageUploadTask& task);
    void sendImage(const YLDesignUploadImageUploadTask& task, const QByteArray& data, const QString& path);
    void uploadSucceeded(const YLDesignUploadImageUploadTask& task, const QString& address);
    void uploadFailed(const YLDesignUploadImageUploadTask& task, const YLError& error);
    // Records one finished image (merge, address) and counts it; main thread.
    void finishTask(const YLDesignUploadImageUploadTask& task, const QString& address);
    void finishHugePart(const YLDesignUploadImageUploadTask& task);
    void emptyArtboardImage(const Job& job);
    void checkUploadProgress();
    // The user's document was closed before its artboard images were drawn.
    QVariantMap documentClosedFailure() const;
    // The disk-full texts are for a failed image file write only.
    QVariantMap imageFailure(const YLError& error, bool noSpace) const;

    std::shared_ptr<YLDesignUploadData> m_data;
    std::shared_ptr<YLDesignUploadParam> m_param;
    YLWeakDelegate<YLDesignUploadFlowSliceDelegate> m_delegate;
    QPointer<YLDesignUploadFlowApi> m_api;
    QPointer<MSDocument> m_document;
    Callback m_callback;
    std::unique_ptr<QThreadPool> m_queue;
    std::atomic<int> m_exportWorkers = 0;
    FileWriter m_fileWriter;
    Exporter m_exporter;
    std::function<void(const MSLayer&)> m_layerRead;
    QString m_imageFilePath;
    QString m_internationalImageHost;
    std::atomic<bool> m_failed = false;
    int m_exportWidth = 0;
    std::shared_ptr<const MSDocumentData> m_snapshot;
    // Main thread only: the plan and the results that wait for an earlier one.
    std::shared_ptr<const QList<ExportItem>> m_items;
    QHash<int, ExportResult> m_results;
    int m_nextResult = 0;

    mutable QMutex m_progressLock; // the count of finished images
    int m_sliceAndUploadProgress = 0;
    // Main thread only.
    int m_imageUploadTaskRunNo = 0;
    int m_maxImageUploadTaskRunNo = 0;
    QList<YLDesignUploadImageUploadTask> m_imageUploadTasks;
    QHash<QString, SharedUpload> m_uploads; // by file name
};
