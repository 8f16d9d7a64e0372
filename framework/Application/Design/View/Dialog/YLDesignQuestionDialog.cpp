#include "Application/Design/View/Dialog/YLDesignQuestionDialog.h"

#include "Application/Design/View/Dialog/YLDesignUploadDialogDelegate.h"

using namespace Qt::Literals::StringLiterals;

QVariant YLDesignQuestionDialog::dialogParam() const
{
    return viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s);
}

YLDesignUploadDialogDelegate* YLDesignQuestionDialog::uploadDelegate() const
{
    return dynamic_cast<YLDesignUploadDialogDelegate*>(delegate());
}

void YLDesignQuestionDialog::answerContinue(const QString& key, const QVariant& param)
{
    if (YLDesignUploadDialogDelegate* opener = uploadDelegate())
        opener->continueUpload(key, param);
    closeDialog(nullptr);
}

void YLDesignQuestionDialog::answerCancel(const QString& key)
{
    if (YLDesignUploadDialogDelegate* opener = uploadDelegate())
        opener->cancelUpload(key);
    closeDialog(nullptr);
}
