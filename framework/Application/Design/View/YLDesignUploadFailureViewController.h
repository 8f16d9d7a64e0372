/*
 * A page controller that holds its view model by value, so the model lives exactly as long as the
 * page. Labels and buttons sit in QPointers, which turn null when Qt deletes the widgets.
 */
#pragma once

#include "Application/Design/ViewModel/YLDesignUploadFailureViewModel.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// "/design/upload/failure": why the upload ended, a warning for a stop and an error otherwise.
class YLDesignUploadFailureViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignUploadFailureViewController)

public:
    explicit YLDesignUploadFailureViewController(QWidget* parent = nullptr);
    ~YLDesignUploadFailureViewController() override;

    void updateLocalizedString() override;
    void contactYalvo();
    void goBackHome();

    // The reference points into the page itself, so a caller must not keep it after the page is
    // deleted.
    const YLDesignUploadFailureViewModel& viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_errorImageView;
    QPointer<QLabel> m_warnImageView;
    QPointer<QLabel> m_failureTitleView;
    QPointer<QLabel> m_failureDescView;
    QPointer<QPushButton> m_backHomeBtnView;
    QPointer<QPushButton> m_contactYalvoBtnView;
    YLDesignUploadFailureViewModel m_viewModel;
};
