#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowUploadDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelArtboardInfo.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerExport.h"

#include "Application/Common/YLResult.h"
#include "YLCore/YLWeakDelegate.h"

#include <QByteArray>
#include <QJsonArray>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;
class YLDesignUploadFlowApi;
struct YLDesignUploadData;
struct YLDesignUploadParam;

// The settings of a page mirror, carried from one new group to the next.
struct YLModelCreateGroupOptions
{
    QString appID;
    QString deviceSize;
    QString updateRemark;
    QString pluginVersion;
    bool isMarkVisibleArea = false;
    bool syncPagesOrder = false;
    int completeCount = 0;
};

// The publishing step of a design upload: writes the image addresses into each artboard's design data
// and uploads it, publishes the artboards as pages of the app (as a new or replaced state of one page, as
// one upload into the chosen group, or as a mirror of the document's pages as groups), attaches the
// source file when asked, and ends the run with its success record. Every reply is judged: a refusal of
// the service ends the run with the service's message.
//
// Made with std::make_shared: a pending request keeps the step alive while the client lives.
class YLDesignUploadFlowUpload : public std::enable_shared_from_this<YLDesignUploadFlowUpload>
{
public:
    YLDesignUploadFlowUpload(std::shared_ptr<YLDesignUploadData> data, std::shared_ptr<YLDesignUploadParam> param);
    ~YLDesignUploadFlowUpload();
    YLDesignUploadFlowUpload(const YLDesignUploadFlowUpload&) = delete;
    YLDesignUploadFlowUpload& operator=(const YLDesignUploadFlowUpload&) = delete;

    // Neither is owned; nothing is reported once a delegate that is a QObject has gone.
    void setDelegate(YLDesignUploadFlowUploadDelegate* delegate);
    void setUploadFlowApi(YLDesignUploadFlowApi* api);

    // The step, on the main thread; it ends the run with a success or a failure.
    void uploadAllArtboards();

    // The design data of one artboard with its placeholders replaced, in one pass over the text, by the
    // serialized results of its export jobs, and every "\/" written as "/".
    static QByteArray replacePlaceholders(const QByteArray& text, const QString& artboardID,
                                          const YLModelLayerExportList& exports);
    // The page record of one uploaded artboard.
    QJsonObject pageRecord(const YLModelArtboardInfo& artboard) const;

    QThreadPool* queue();

    // How many design-data files are read and prepared ahead of the one to send next.
    static constexpr int DesignDataAhead = 8;

private:
    // One artboard's design data, ready to send: its body, or why it could not be read.
    struct PreparedData
    {
        QByteArray body;
        std::optional<QString> error;
    };
    struct DesignData
    {
        QList<YLModelArtboardInfoPtr> artboards;
        std::shared_ptr<const YLModelLayerExportList> exports;
        QHash<int, PreparedData> prepared; // waiting for an earlier artboard
        int nextPrepared = 0;
        int nextSent = 0;
    };
    void prepareDesignData();
    void sendDesignData(int index, PreparedData prepared);

    bool isCancelled() const;
    bool isOnline() const;
    bool isEnglish() const;
    void reportProgress(const QString& step, int total, int count);
    // Logs the failing operation and ends the run with a request failure.
    void reportFailure(const QString& logFormat, const QString& subject, const YLError& error);
    // The error a reply carries when the service refused; nothing when it took the request.
    static std::optional<YLError> refusal(const QJsonValue& reply);

    void uploadComplete();
    void completeWithCoverState(const QJsonObject& record);
    void completeWithCreateState(const QJsonObject& record);
    void completeWithUploadPages(const QJsonArray& records);
    void transferSketchPageToGroup(const QJsonArray& records);
    void createGroupByPage(const QJsonArray& newGroups, std::function<void()> callback);
    void createGroupTask(const QJsonArray& newGroups, int index, std::shared_ptr<YLModelCreateGroupOptions> options,
                         std::function<void()> callback);
    void coverPagesOfPageID(const QJsonArray& groups, std::function<void()> callback);
    void uploadSourceFile();
    void finish();
    // The records in the order the service shows them: reversed unless the document's order is kept.
    QJsonArray orderedPages(const QJsonArray& records) const;
    void appendArtboardIDs(const QJsonValue& reply);

    std::shared_ptr<YLDesignUploadData> m_data;
    std::shared_ptr<YLDesignUploadParam> m_param;
    YLWeakDelegate<YLDesignUploadFlowUploadDelegate> m_delegate;
    QPointer<YLDesignUploadFlowApi> m_api;
    std::unique_ptr<QThreadPool> m_queue;
    int m_uploadedCount = 0;
    DesignData m_designData; // main thread
    bool m_failed = false;
    bool m_sourceFileStored = false;
};
