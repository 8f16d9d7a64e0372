/*
 * Declares a dialog that fetches an image when it loads and shows it in a button until it is
 * closed.
 */
#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QPushButton;
class YLDesignDialogViewModel;

// Shows one state's image; its parameter: {"imageURL": the image's address}.
class YLDesignDialogPreviewImageViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignDialogPreviewImageViewController)

public:
    explicit YLDesignDialogPreviewImageViewController(QWidget* parent = nullptr);
    ~YLDesignDialogPreviewImageViewController() override;

    // Null until viewDidLoad has created the button.
    QPushButton* thumPreviewView() const;
    void closePreviewDialog();

protected:
    void viewDidLoad() override;

private:
    // Made in viewDidLoad as a child of the dialog, which deletes it.
    QPointer<YLDesignDialogViewModel> m_viewModel;
    QPointer<QPushButton> m_thumPreviewView;
    QPointer<QPushButton> m_closeBtnView;
};
