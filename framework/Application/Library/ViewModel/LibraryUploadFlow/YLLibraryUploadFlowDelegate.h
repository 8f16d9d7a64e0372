#pragma once

#include "Application/Library/Model/YLLibraryInfo.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadParam.h"

#include <QString>

#include <memory>
#include <optional>

class YLLibraryUploadFlow;

// Stages of an upload between the flow, the dialogs and the view model.
inline const QString LIBRARY_UPLOAD_STEP_COVER = QStringLiteral("library_upload_step_cover");
inline const QString LIBRARY_UPLOAD_STEP_NAME = QStringLiteral("library_upload_step_name");
inline const QString LIBRARY_UPLOAD_STEP_PROGRESS = QStringLiteral("library_upload_step_progress");
inline const QString LIBRARY_UPLOAD_STEP_SUCCESS = QStringLiteral("library_upload_step_success");
inline const QString LIBRARY_UPLOAD_STEP_FAILURE = QStringLiteral("library_upload_step_failure");

// What a step hands the user: the matching cloud library (cover step only) and the shared parameters.
struct YLLibraryUploadStepParam
{
    std::optional<YLLibraryInfo> library;
    std::shared_ptr<YLLibraryUploadParam> uploadParam;
};

// How a library upload reports, always on the main thread. Every call names its flow, so that a
// late call of an earlier flow can be told apart. After an error, a cancel or the end, the flow
// reports nothing more.
class YLLibraryUploadFlowDelegate
{
public:
    virtual ~YLLibraryUploadFlowDelegate() = default;
    // A step needs the user (LIBRARY_UPLOAD_STEP_COVER or LIBRARY_UPLOAD_STEP_NAME).
    virtual void libraryUploadFlow(YLLibraryUploadFlow* flow, const QString& step,
                                   const YLLibraryUploadStepParam& param) = 0;
    // Channel "file", "parse" or "info"; percent 0 to 100.
    virtual void libraryUploadProgress(YLLibraryUploadFlow* flow, const QString& channel, int progress) = 0;
    // Channel "file", "http" or "parse", with a fixed message.
    virtual void libraryUploadError(YLLibraryUploadFlow* flow, const QString& channel, const QString& message) = 0;
    virtual void libraryUploadCancel(YLLibraryUploadFlow* flow, const QString& message) = 0;
    virtual void libraryUploadDone(YLLibraryUploadFlow* flow) = 0;
};
