#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;

// Who starts the upload once skipping the lint step was confirmed.
class YLDesignSkipLintViewControllerDelegate
{
public:
    virtual ~YLDesignSkipLintViewControllerDelegate() = default;
    virtual void runUploadDesign() = 0;
};

// Asks before an upload skips the lint step; its box stops the question from now on, but only
// when the skip is confirmed.
class YLDesignSkipLintViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSkipLintViewController)

public:
    explicit YLDesignSkipLintViewController(QWidget* parent = nullptr);
    ~YLDesignSkipLintViewController() override;

    void updateLocalizedString() override;
    void skipDesignLint();
    void closeSkipDialog();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_skipTipTextView;
    QPointer<QCheckBox> m_noPromptCheckboxView;
    QPointer<QPushButton> m_cancelBtnView;
    QPointer<QPushButton> m_okBtnView;
};
