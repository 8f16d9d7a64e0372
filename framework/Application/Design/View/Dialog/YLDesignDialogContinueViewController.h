/*
 * Declares a question dialog with two answers, each a method of its own that its button calls. The
 * base class takes the answer, so this class keeps no state beyond guarded pointers to its three
 * child widgets.
 */
#pragma once

#include "Application/Design/View/Dialog/YLDesignQuestionDialog.h"

#include <QPointer>

class QLabel;
class QPushButton;

// Asks whether the upload goes on.
class YLDesignDialogContinueViewController final : public YLDesignQuestionDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignDialogContinueViewController)

public:
    explicit YLDesignDialogContinueViewController(QWidget* parent = nullptr);
    ~YLDesignDialogContinueViewController() override;

    void updateLocalizedString() override;
    void continueUpload();
    void cancelUpload();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_continueUploadTitleView;
    QPointer<QPushButton> m_cancelBtnView;
    QPointer<QPushButton> m_continueUploadBtnView;
};
