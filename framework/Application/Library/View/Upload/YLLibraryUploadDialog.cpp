/*
 * Connects an upload dialog to its opener: it reads the step parameter from the router and reports
 * the user's choice through the delegate. The opener is told before the dialog closes; without
 * one, the dialog just closes.
 */
#include "Application/Library/View/Upload/YLLibraryUploadDialog.h"

#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"

using namespace Qt::Literals::StringLiterals;

YLLibraryUploadStepParam YLLibraryUploadDialog::stepParam() const
{
    return viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s).value<YLLibraryUploadStepParam>();
}

YLLibraryUploadDialogDelegate* YLLibraryUploadDialog::uploadDelegate() const
{
    // Gives null when the delegate is absent or does not implement the interface.
    return dynamic_cast<YLLibraryUploadDialogDelegate*>(delegate());
}

void YLLibraryUploadDialog::nextStep(const QString& step, const YLLibraryUploadStepParam& param)
{
    if (YLLibraryUploadDialogDelegate* opener = uploadDelegate())
        opener->libraryUploadNextStep(step, param);
    closeDialog(nullptr);
}

void YLLibraryUploadDialog::cancelUpload()
{
    if (YLLibraryUploadDialogDelegate* opener = uploadDelegate())
        opener->cancelLibraryUpload();
    closeDialog(nullptr);
}
