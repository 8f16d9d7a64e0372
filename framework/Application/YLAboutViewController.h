#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The about page: the plug-in's name and version, and a button to the service's feedback page.
class YLAboutViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAboutViewController)

public:
    using YLViewController::YLViewController;

    void updateLocalizedString() override;
    // Opens the feedback page of the stored sign-in's address set in the browser.
    void feedbackIssues();

    // "Yalvo v<version>", or the private-deployment name and version in a private-deployment build.
    static QString versionText();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_titleView;
    QPointer<QLabel> m_pluginVersionView;
    QPointer<QPushButton> m_feedbackBtnView;
};
