#pragma once

#include "Application/Library/Model/YLLibraryInfo.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlowDelegate.h"

#include <QList>
#include <QString>

// What the upload dialogs ask of the page that opened them.
class YLLibraryUploadDialogDelegate
{
public:
    virtual ~YLLibraryUploadDialogDelegate() = default;
    // The user's choice leads to this step of the upload.
    virtual void libraryUploadNextStep(const QString& step, const YLLibraryUploadStepParam& param) = 0;
    virtual void cancelLibraryUpload() = 0;
    // The chosen team's cloud libraries.
    virtual QList<YLLibraryInfo> uploadLibraries() const = 0;
};
