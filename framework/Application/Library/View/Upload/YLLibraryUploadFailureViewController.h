#pragma once

#include "Application/Library/View/Upload/YLLibraryUploadDialog.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The upload failed; no detail is shown. The contact button opens the feedback page.
class YLLibraryUploadFailureViewController final : public YLLibraryUploadDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryUploadFailureViewController)

public:
    explicit YLLibraryUploadFailureViewController(QWidget* parent = nullptr);
    ~YLLibraryUploadFailureViewController() override;

    void updateLocalizedString() override;
    void backHome();
    void contactYalvo();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_titleView;
    QPointer<QPushButton> m_backBtnView;
    QPointer<QPushButton> m_contactYalvoBtnView;
};
