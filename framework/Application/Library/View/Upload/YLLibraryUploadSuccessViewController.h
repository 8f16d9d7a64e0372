/*
 * Declares the closing page of the upload dialog, which keeps guarded pointers to just the two
 * widgets whose text depends on the language; backHome is the click target that closes it.
 */
#pragma once

#include "Application/Library/View/Upload/YLLibraryUploadDialog.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The upload ended well.
class YLLibraryUploadSuccessViewController final : public YLLibraryUploadDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryUploadSuccessViewController)

public:
    explicit YLLibraryUploadSuccessViewController(QWidget* parent = nullptr);
    ~YLLibraryUploadSuccessViewController() override;

    void updateLocalizedString() override;
    void backHome();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_titleView;
    QPointer<QPushButton> m_backBtnView;
};
