#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What an upload run tells its owner (the upload progress view model). Every call arrives on the main
// thread. A run sends at most one ending (artboardExceedLimit, uploadFailure, uploadSuccess) and nothing
// after it; it has cleaned up before the ending arrives, so the receiver may drop the run at once.
class YLDesignUploadFlowDelegate
{
public:
    virtual ~YLDesignUploadFlowDelegate() = default;
    // Progress of a step: "copy", "parse", "slice", "project" or "source_file", with its total and count.
    virtual void uploadProgress(const QString& step, int total, int count) = 0;
    // Information only: chosen artboards new to the app, and the changed ones the app already has.
    virtual void uploadArtboardNumber(int addNumber, int coverNumber) = 0;
    // Ending: the team's plan refuses the upload; the service's message when it sent one.
    virtual void artboardExceedLimit(const std::optional<QString>& message) = 0;
    // Question: nothing changed; answered with DESIGN_COTINUE_UPLOAD_STEP_CHECK_COVER_STATE or a cancel.
    virtual void whetherContinueUpload() = 0;
    // Question: an artboard has a side of 20000 or more; answered with
    // DESIGN_COTINUE_UPLOAD_STEP_CHECK_BIG_ARTBOARD or a cancel.
    virtual void bigArtboardContinueUpload(const QString& artboardName) = 0;
    // Question: {"states": the cloud page's states, "artboardName"}; answered with
    // DESIGN_COTINUE_UPLOAD_STEP_CHECK_DEL_ARTBOARD and {"pageID", "stateName", "stateMethod"}, or a cancel.
    virtual void chooseUploadCover(const QVariantMap& info) = 0;
    // Question: this many cloud artboards are gone locally; answered with
    // DESIGN_COTINUE_UPLOAD_STEP_SYNC_LOCAL_TO_CLOUD and a number (non-zero: delete them).
    virtual void whetherSyncDeleteArtboards(int count) = 0;
    // Ending: {"type", "title", "desc", optional "error"}.
    virtual void uploadFailure(const QVariantMap& failure) = 0;
    // Ending: {"ids": published page ids, "groups": groups created}.
    virtual void uploadSuccess(const QVariantMap& success) = 0;
};
