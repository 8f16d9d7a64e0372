#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The sheet shown when a sign-in attempt timed out; its retry button starts a new attempt through
// its opener (a YLLoginTimeoutDelegate).
class YLLoginTimeoutViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginTimeoutViewController)

public:
    explicit YLLoginTimeoutViewController(QWidget* parent = nullptr);

    void updateLocalizedString() override;
    void closeDialog();
    void retryLogin();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_retryTitleView;
    QPointer<QPushButton> m_clickRetryBtnView;
    QPointer<QPushButton> m_closeBtnView;
};
