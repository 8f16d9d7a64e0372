#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Library/Model/YLLibraryInfo.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryCloudData.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUplaodData.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlowDelegate.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadParam.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadParse.h"

#include "model/MSDocument.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class MSDocumentData;
class MSLayer;
class YLCommonApi;
class YLLibraryApi;

// A symbol image waiting for its upload: its SVG file and the component that receives the address.
struct YLLibraryImageUploadTask
{
    QString filePath;
    std::shared_ptr<YLLibraryComponentData> component;
};

// Publishes the document open in the host, used as a library, to a service team's design system:
// decides with the delegate whether to replace a cloud library or create one, saves the document,
// uploads its file and (for a new library) a cover image, writes the library record, parses the
// document's shared resources with their symbol images, and sends the four resource lists. One flow
// serves one upload and is never reused; everything but the parse runs on the main thread. The parse
// reads its own copy of the saved file, never the open document; closing that document stops the
// upload as a cancel does.
class YLLibraryUploadFlow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryUploadFlow)

public:
    // Image uploads in flight at most.
    static constexpr int MaxImageUploads = 10;
    // An exporter of a symbol's SVG image; empty data when it fails.
    using SymbolExporter = std::function<QByteArray(const std::shared_ptr<MSLayer>& layer, MSDocument* document)>;

    explicit YLLibraryUploadFlow(YLRequest& request, QObject* parent = nullptr);
    ~YLLibraryUploadFlow() override;

    void setDelegate(YLLibraryUploadFlowDelegate* delegate) { m_delegate = delegate; }
    // Set by the starter before checkLibraryInfo; shared with the dialogs.
    void setUploadParam(std::shared_ptr<YLLibraryUploadParam> param) { m_uploadParam = std::move(param); }
    std::shared_ptr<YLLibraryUploadParam> uploadParam() const { return m_uploadParam; }

    // The first step: identifies the document and asks the delegate for the user's choice.
    void checkLibraryInfo(const QList<YLLibraryInfo>& libraries);
    // Starts the upload proper once the user has chosen.
    void uploadLibrary();
    // The user cancelled: nothing more is sent; a library this flow created is deleted.
    void cancelUploadFlow();

    // A cloud type's groups as entries with their "fullPath".
    static QJsonArray handleLibraryData(const QJsonArray& groups);
    // The resource list bodies' records, with the nulls the service expects.
    static QJsonArray fontStyleResources(const QJsonArray& records);
    static QJsonArray layerStyleResources(const QJsonArray& records);
    // Exports every component's symbol as SVG, several at once, writes each image once under its
    // content hash in `folder`, and drops the components' layers. Gives one file path per component,
    // in order, empty where the export gave nothing; stops early when `cancelled` is set. Raises
    // YLLibraryParseError when an image cannot be written. With a snapshot of the document, each symbol
    // is drawn as the snapshot holds it (nothing when it is not there), never from the open document.
    static QStringList sliceSymbolImages(const QList<std::shared_ptr<YLLibraryComponentData>>& components,
                                         MSDocument* document, const SymbolExporter& exporter, const QString& folder,
                                         const std::atomic<bool>& cancelled,
                                         const std::shared_ptr<const MSDocumentData>& snapshot = nullptr);
    // The cover scale of a layer of that size: its shorter side at most 238 points.
    static double coverScale(double width, double height);

    bool isCancel() const { return *m_isCancel; }
    bool isParsed() const { return m_isParsed; }
    bool isCreated() const { return m_isCreated; }
    MSDocument* document() const { return m_document; }
    const YLLibraryCloudData& cloudData() const { return m_cloudData; }
    std::shared_ptr<YLLibraryUplaodData> parseData() const { return m_parseData; }
    // This flow's own folder of symbol images, under "yalvo-design-data/library/".
    QString imageFilePath() const { return m_imageFilePath; }
    // Image uploads sent and not yet answered.
    int imageUploadsInFlight() const { return m_imageUploadsInFlight; }

    // Test seams: where the document comes from and how symbols are exported.
    void setDocumentProviderForTesting(std::function<MSDocument*()> provider)
    {
        m_documentProvider = std::move(provider);
    }
    void setSymbolExporterForTesting(SymbolExporter exporter) { m_symbolExporter = std::move(exporter); }
    // Waits for the parse to finish (tests and teardown).
    void waitForQueue();

private:
    // The host is closing the document being published: the upload stops with a message.
    void documentRemoved(MSDocument* document);
    void saveDocument();
    void uploadLibraryFile();
    void uploadLibraryInfo();
    void parseLibraryInfo();
    void runUploadSymbolImage();
    void uploadSymbolImage(const YLLibraryImageUploadTask& task);
    void symbolFinished(const std::shared_ptr<YLLibraryComponentData>& component);
    void uploadParseData();
    QByteArray coverImage() const;

    void reportProgress(const QString& channel, int progress);
    void reportError(const QString& channel, const QString& message);
    void reportCancel(const QString& message);
    void reportDone();
    // Runs on the main thread later, while this flow lives.
    void post(std::function<void()> work);

    QThreadPool m_queue;
    YLCommonApi* m_commonApi;   // child
    YLLibraryApi* m_libraryApi; // child
    YLLibraryUploadFlowDelegate* m_delegate = nullptr;
    QPointer<MSDocument> m_document;
    std::shared_ptr<YLLibraryUploadParam> m_uploadParam;
    YLLibraryCloudData m_cloudData;
    std::shared_ptr<YLLibraryUplaodData> m_parseData;
    // Shared with the parse, which may still run when the flow goes away.
    std::shared_ptr<std::atomic<bool>> m_isCancel;
    bool m_ended = false;
    bool m_isParsed = false;
    bool m_isCreated = false;
    bool m_uploadFileDone = false;
    bool m_uploadCoverDone = false;
    bool m_parseDataSent = false;
    qint32 m_symbolCoverTotal = 0;
    qint32 m_symbolCoverComplete = 0;
    int m_acceptedLists = 0;
    int m_imageUploadsInFlight = 0;
    QString m_imageFilePath;
    QList<YLLibraryImageUploadTask> m_imageUploadTasks;
    std::function<MSDocument*()> m_documentProvider;
    SymbolExporter m_symbolExporter;
};
