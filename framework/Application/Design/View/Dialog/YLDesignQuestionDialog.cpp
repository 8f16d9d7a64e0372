/*
 * Carries a dialog's answer back to its opener and then closes the dialog. The opener is tried
 * first through the C++ protocol and, failing that, as a QObject whose meta-object lists a method
 * with the right signature. With neither, the answer is dropped and the dialog just closes.
 */
#include "Application/Design/View/Dialog/YLDesignQuestionDialog.h"

#include "Application/Design/View/Dialog/YLDesignUploadDialogDelegate.h"

using namespace Qt::Literals::StringLiterals;

QVariant YLDesignQuestionDialog::dialogParam() const
{
    return viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s);
}

YLDesignUploadDialogDelegate* YLDesignQuestionDialog::uploadDelegate() const
{
    // A cross-cast from the opener's QObject side; it gives null for no opener or one without the
    // protocol.
    return dynamic_cast<YLDesignUploadDialogDelegate*>(delegate());
}

void YLDesignQuestionDialog::answerContinue(const QString& key, const QVariant& param)
{
    if (YLDesignUploadDialogDelegate* opener = uploadDelegate())
        opener->continueUpload(key, param);
    else if (QObject* opener = delegate(); answers(opener, "continueUpload(QString,QVariant)"))
        QMetaObject::invokeMethod(opener, "continueUpload", Q_ARG(QString, key), Q_ARG(QVariant, param));
    closeDialog(nullptr);
}

void YLDesignQuestionDialog::answerCancel(const QString& key)
{
    if (YLDesignUploadDialogDelegate* opener = uploadDelegate())
        opener->cancelUpload(key);
    else if (QObject* opener = delegate(); answers(opener, "cancelUpload(QString)"))
        QMetaObject::invokeMethod(opener, "cancelUpload", Q_ARG(QString, key));
    closeDialog(nullptr);
}

// The signature must be in Qt's normalized form, without spaces and with const references written
// as plain types, or indexOfMethod gives -1.
bool YLDesignQuestionDialog::answers(const QObject* opener, const char* signature)
{
    // An opener may take the answers as invokable operations instead of the protocol.
    return opener && opener->metaObject()->indexOfMethod(signature) >= 0;
}
