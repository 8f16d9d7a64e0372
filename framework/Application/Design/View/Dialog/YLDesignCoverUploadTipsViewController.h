/*
 * Declares a notice dialog with two labels and one button. The children are held by QPointer,
 * which reads as null until viewDidLoad has made them, and updateLocalizedString relies on that to
 * return early.
 */
#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// Explains the cover question: covering a state, or adding one.
class YLDesignCoverUploadTipsViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignCoverUploadTipsViewController)

public:
    explicit YLDesignCoverUploadTipsViewController(QWidget* parent = nullptr);
    ~YLDesignCoverUploadTipsViewController() override;

    void updateLocalizedString() override;
    void closeCoverUploadTips();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_coverTips1TextView;
    QPointer<QLabel> m_coverTips2TextView;
    QPointer<QPushButton> m_okBtnView;
};
