#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCheckDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopyDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopyNewDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParseDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParseNewDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowSliceDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowUploadDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDelegate.h"

#include "Application/Common/YLRequest.h"
#include "YLCore/YLWeakDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class MSDocument;
class MSPluginBundle;
class YLDesignUploadFlowApi;
class YLDesignUploadFlowCopy;
class YLDesignUploadFlowParse;
class YLDesignUploadFlowSlice;
struct YLDesignUploadData;
struct YLDesignUploadParam;

// One design upload run: carries the chosen artboards of one open document through the steps (service
// checks, hidden copy, parse, change detection and questions, images, publishing) into an app of the
// service. Every step is done by a fresh worker that reports to the run; the run passes the reports on
// to its delegate, takes the delegate's answers, and cleans up on a cancel and before every ending.
// While a run is active the host's other plug-ins are switched off.
//
// Lives on the main thread. Only one run is active at a time; a run that is destroyed is cancelled
// first, and no completion of its workers reaches anyone afterwards.
class YLDesignUploadFlow final : public QObject,
                                 public YLDesignUploadFlowCopyDelegate,
                                 public YLDesignUploadFlowParseDelegate,
                                 public YLDesignUploadFlowCheckDelegate,
                                 public YLDesignUploadFlowSliceDelegate,
                                 public YLDesignUploadFlowUploadDelegate,
                                 public YLDesignUploadFlowCopyNewDelegate,
                                 public YLDesignUploadFlowParseNewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignUploadFlow)

public:
    // The plug-in's own identifiers, which a run never switches off.
    static const QString PluginIdentifier;
    static const QString BetaPluginIdentifier;

    // A run for the document: its id and file name are taken now.
    explicit YLDesignUploadFlow(MSDocument* document, YLRequest& request, QObject* parent = nullptr);
    ~YLDesignUploadFlow() override;

    // Not owned; nothing reaches a delegate that is a QObject once it has gone.
    void setDelegate(YLDesignUploadFlowDelegate* delegate);
    YLDesignUploadFlowDelegate* delegate() const;

    const std::shared_ptr<YLDesignUploadParam>& uploadParam() const { return m_uploadParam; }
    const std::shared_ptr<YLDesignUploadData>& uploadData() const { return m_uploadData; }
    YLDesignUploadFlowApi* uploadFlowApi() const { return m_uploadFlowApi; }

    // Starts the run with these settings; a run starts once. While another run is active this one ends
    // at once with a failure and touches nothing the other uses.
    void uploadStart(const YLDesignUploadParam& param);
    // The delegate's answer to a question (answer keys in YLDesignUploadFlowDefines.h); other keys are ignored.
    void continueUpload(const QString& key, const QVariant& param = {});
    // Cancels and cleans up: closes the hidden copy, deletes the temporary files, switches the plug-ins on
    // again. Also the clean-up of every ending; may be called more than once.
    void cancelUpload();
    // The step dispatcher: performs the step of that key; unknown keys do nothing.
    void uploadFlow(const QString& step);

    // Collects the host's enabled plug-ins other than this one, and switches the collected ones off or on.
    void initAllPlugins();
    void setPluginsEnable(bool enabled);
    QList<MSPluginBundle*> plugins() const;

    // The active run, if any.
    static YLDesignUploadFlow* activeFlow();
    bool isEnded() const { return m_ended; }

    // Reports of the workers, passed on (the three endings after the clean-up).
    void uploadProgress(const QString& step, int total, int count) override;
    void uploadArtboardNumber(int addNumber, int coverNumber) override;
    void artboardExceedLimit(const std::optional<QString>& message) override;
    void whetherContinueUpload() override;
    void bigArtboardContinueUpload(const QString& artboardName) override;
    void chooseUploadCover(const QVariantMap& info) override;
    void whetherSyncDeleteArtboards(int count) override;
    void uploadFailure(const QVariantMap& failure) override;
    void uploadSuccess(const QVariantMap& success) override;

    // Test seams: a look at each copy and parse worker before it starts.
    void setCopyStepSetupForTesting(std::function<void(YLDesignUploadFlowCopy&)> setup);
    void setParseStepSetupForTesting(std::function<void(YLDesignUploadFlowParse&)> setup);
    void setSliceStepSetupForTesting(std::function<void(YLDesignUploadFlowSlice&)> setup);

    // The temporary places of a run.
    static QString jsonFolderPath();
    static QString imageFolderPath();
    static QString copyFilePath();

private:
    void performCheckStep(const QString& step);
    void performCopyStep();
    void performParseStep(bool afterQuestion);
    // Step 9: images are exported and uploaded.
    void performSliceStep();
    // Step 10: the design data is uploaded and the pages are published.
    void performUploadStep();
    // The completion a worker calls: the next step, only while this run lives and is not cancelled.
    std::function<void()> next(const QString& step);
    bool canReport() const;
    void endWith(const std::function<void(YLDesignUploadFlowDelegate&)>& ending);

    std::shared_ptr<YLDesignUploadParam> m_uploadParam;
    std::shared_ptr<YLDesignUploadData> m_uploadData;
    YLDesignUploadFlowApi* m_uploadFlowApi; // a child
    YLWeakDelegate<YLDesignUploadFlowDelegate> m_delegate;
    QList<QPointer<MSPluginBundle>> m_plugins;
    bool m_started = false;
    // Whether this run holds the one active slot, and with it the temporary files and the plug-ins.
    bool m_active = false;
    bool m_ended = false;
    // The answer key of the question that waits, if any.
    QString m_waitingFor;
    std::function<void(YLDesignUploadFlowCopy&)> m_copySetup;
    std::function<void(YLDesignUploadFlowParse&)> m_parseSetup;
    std::function<void(YLDesignUploadFlowSlice&)> m_sliceSetup;
};
