#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The notice that plain http is allowed only for a server given by its numeric address.
class YLLoginHttpTipsViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginHttpTipsViewController)

public:
    explicit YLLoginHttpTipsViewController(QWidget* parent = nullptr);

    void updateLocalizedString() override;
    void closeTipsDialog();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_httpTipsTitleView;
    QPointer<QLabel> m_httpTipsTextView;
    QPointer<QPushButton> m_okBtnView;
};
