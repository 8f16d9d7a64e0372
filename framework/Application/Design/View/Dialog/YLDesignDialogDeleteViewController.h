#pragma once

#include "Application/Design/View/Dialog/YLDesignQuestionDialog.h"

#include <QPointer>

class QLabel;
class QPushButton;

// Asks whether the artboards gone from the document are deleted in the cloud too; the parameter
// is their number.
class YLDesignDialogDeleteViewController final : public YLDesignQuestionDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignDialogDeleteViewController)

public:
    explicit YLDesignDialogDeleteViewController(QWidget* parent = nullptr);
    ~YLDesignDialogDeleteViewController() override;

    void updateLocalizedString() override;
    // Keep the cloud artboards (answers no).
    void okBtnClick();
    // Delete them in the cloud (answers yes).
    void noBtnClick();
    void cancelUpload();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_titleView;
    QPointer<QPushButton> m_yesBtnView;
    QPointer<QPushButton> m_noBtnView;
    QPointer<QPushButton> m_closeBtnView;
};
