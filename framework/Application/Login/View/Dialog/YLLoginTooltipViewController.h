#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// A short explanation of the server address field, shown as a sheet over the private-deployment page.
class YLLoginTooltipViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginTooltipViewController)

public:
    explicit YLLoginTooltipViewController(QWidget* parent = nullptr);

    void updateLocalizedString() override;
    // The OK button: dismisses the sheet.
    void closeDialog();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_tooltipTitleView;
    QPointer<QPushButton> m_okBtnView;
};
