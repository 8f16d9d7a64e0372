/*
 * Declares a page whose viewDidLoad builds the widgets and whose updateLocalizedString fills in
 * their texts separately.
 */
#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// "/asset/forceUpdate": the service requires a newer plug-in; the button opens its download.
class YLAssetForceUpdateViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetForceUpdateViewController)

public:
    explicit YLAssetForceUpdateViewController(QWidget* parent = nullptr);
    ~YLAssetForceUpdateViewController() override;

    void updateLocalizedString() override;
    void downloadPlugin();
    QString downloadURL() const { return m_downloadURL; }

protected:
    void viewDidLoad() override;

private:
    // Both are null until viewDidLoad creates them as children of the page.
    QPointer<QLabel> m_tipsView;
    QPointer<QPushButton> m_updateBtn;
    // Empty until viewDidLoad runs, and still empty when the route parameters lack the key.
    QString m_downloadURL;
};
