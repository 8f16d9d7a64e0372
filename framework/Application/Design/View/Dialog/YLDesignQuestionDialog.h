#pragma once

#include "YLCore/YLViewController.h"

class YLDesignUploadDialogDelegate;

// What the upload's question dialogs share: they answer their opener once and close.
class YLDesignQuestionDialog : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignQuestionDialog)

public:
    using YLViewController::YLViewController;

protected:
    // The parameter the dialog was opened with.
    QVariant dialogParam() const;
    // The opener, when it takes the answers.
    YLDesignUploadDialogDelegate* uploadDelegate() const;
    // Each answers the opener (when there is one) and closes the dialog.
    void answerContinue(const QString& key, const QVariant& param = {});
    void answerCancel(const QString& key);

private:
    static bool answers(const QObject* opener, const char* signature);
};
