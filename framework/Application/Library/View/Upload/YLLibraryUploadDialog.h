#pragma once

#include "Application/Library/View/Upload/YLLibraryUploadDialogDelegate.h"
#include "YLCore/YLViewController.h"

// What the five upload dialogs share: their parameter and the page that opened them.
class YLLibraryUploadDialog : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryUploadDialog)

public:
    using YLViewController::YLViewController;

protected:
    // The step parameter the dialog was opened with; empty when it had none.
    YLLibraryUploadStepParam stepParam() const;
    // The opener, when it takes the dialogs' choices.
    YLLibraryUploadDialogDelegate* uploadDelegate() const;
    // Hands a step or a cancel to the opener and closes.
    void nextStep(const QString& step, const YLLibraryUploadStepParam& param);
    void cancelUpload();
};
