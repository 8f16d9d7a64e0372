#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The sheet that invites the user to the guide.
class YLDesignGuideDialogViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignGuideDialogViewController)

public:
    explicit YLDesignGuideDialogViewController(QWidget* parent = nullptr);
    ~YLDesignGuideDialogViewController() override;

    void updateLocalizedString() override;
    // Starts the first step and closes.
    void beginViewGuide();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_guideTitleView;
    QPointer<QPushButton> m_okBtnView;
};
