/*
 * Declares a page that keeps the download address it was opened with and hands it to the browser
 * on request.
 */
#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// "/lint/forceUpdate": the service requires a newer plug-in; the button opens its download address.
class YLLintForceUpdateViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintForceUpdateViewController)

public:
    explicit YLLintForceUpdateViewController(QWidget* parent = nullptr);
    ~YLLintForceUpdateViewController() override;

    void updateLocalizedString() override;
    void downloadPlugin();
    // Empty until viewDidLoad has read the router parameters.
    QString downloadURL() const { return m_downloadURL; }

protected:
    void viewDidLoad() override;

private:
    QString m_downloadURL;
    // These pointers do not own the widgets and turn null when one is destroyed.
    QPointer<QLabel> m_tipsView;
    QPointer<QPushButton> m_updateBtn;
};
