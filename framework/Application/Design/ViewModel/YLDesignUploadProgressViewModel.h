#pragma once

#include "Application/Common/YLCommonApi.h"
#include "Application/Design/Model/YLDesignApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDelegate.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "YLCore/YLPageViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class YLDesignUploadFlow;

// The key with which the progress view model asks its page to show the progress again.
inline const QString DESIGN_UPDATE_VIEW_PROGRESS = QStringLiteral("design_update_view_progress");
// The page message that tells how many artboards go up.
inline const QString DESIGN_UPLOAD_ARTBOARD_NUMBER_TIPS_ID = QStringLiteral("uoload_artboard_number_tips");

// The view model of the upload progress page. It takes the hand-over of the home page (or of the
// lint step), makes the upload run for the open document, fills its settings, checks network, team
// and app rights, starts the run, turns its reports into one percentage with texts, asks its page
// for the question dialogs, hands the answers back, and leads to the success or failure page.
// Going away, for any reason, cancels the run and cleans up after it.
class YLDesignUploadProgressViewModel final : public YLPageViewModel, public YLDesignUploadFlowDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignUploadProgressViewModel)

public:
    // The hand-over's keys.
    static const QString HomeViewModelKey;

    // Resets the progress and sets the step weights for the source-file option.
    explicit YLDesignUploadProgressViewModel(bool isUploadSourceFile, YLRequest& request, QObject* parent = nullptr);
    ~YLDesignUploadProgressViewModel() override;

    const QVariantMap& viewRouterParams() const { return m_viewRouterParams; }
    void setViewRouterParams(const QVariantMap& params) { m_viewRouterParams = params; }
    YLDesignHomeViewModel* homeViewModel() const { return m_homeViewModel; }
    void setHomeViewModel(YLDesignHomeViewModel* homeViewModel) { m_homeViewModel = homeViewModel; }

    int progress() const { return m_progress; }
    QString progressTips() const { return m_progressTips; }
    QString waitTips() const { return m_waitTips; }
    QString abstractText() const { return m_abstractText; }
    const QVariantMap& progressInfo() const { return m_progressInfo; }
    const QVariantMap& progressWeight() const { return m_progressWeight; }
    // The run, once startDesignUpload made it.
    YLDesignUploadFlow* uploadFlow() const { return m_uploadFlow.get(); }
    // The settings the run gets, once startDesignUpload filled them.
    const std::optional<YLDesignUploadParam>& designUploadParam() const { return m_param; }

    void resetProgressWeight(bool isUploadSourceFile);
    // Makes the run for the open document, fills its settings, and starts it once the checks pass.
    // While this view model's run lives a second call does nothing.
    void startDesignUpload();
    void cancelDesignUploadFlow();
    // A dialog's answer ("big_artboard", "continue", "cover", "delete", "uploaded_tips"); others are ignored.
    void continueUpload(const QString& key, const QVariant& param = {});
    // A tip text of the current language, without the product's own name.
    QString getAbstractText();

    // The run's answer key for a dialog's answer key; nothing for a key no question has.
    static std::optional<QString> runAnswerKey(const QString& answerKey);
    void handleUploadProgress(const QString& step, int total, int count);

    // --- The run's reports ---
    void uploadProgress(const QString& step, int total, int count) override;
    void uploadArtboardNumber(int addNumber, int coverNumber) override;
    void artboardExceedLimit(const std::optional<QString>& message) override;
    void whetherContinueUpload() override;
    void bigArtboardContinueUpload(const QString& artboardName) override;
    void chooseUploadCover(const QVariantMap& info) override;
    void whetherSyncDeleteArtboards(int count) override;
    void uploadFailure(const QVariantMap& failure) override;
    void uploadSuccess(const QVariantMap& success) override;

private:
    YLDesignUploadParam fillParam() const;
    void designUploadPreCheck();
    void checkTeamRights();
    void checkAppRights();
    QString selectedTeamID() const;
    QString selectedAppID() const;
    QVariant selectedTeamRecord() const;

    YLCommonApi m_commonApi;
    YLDesignApi m_designApi;
    QVariantMap m_viewRouterParams;
    QPointer<YLDesignHomeViewModel> m_homeViewModel;
    std::unique_ptr<YLDesignUploadFlow> m_uploadFlow;
    std::optional<YLDesignUploadParam> m_param;
    int m_progress = 0;
    QString m_progressTips;
    QString m_waitTips;
    QString m_abstractText;
    QVariantMap m_progressInfo;
    QVariantMap m_progressWeight;
};
