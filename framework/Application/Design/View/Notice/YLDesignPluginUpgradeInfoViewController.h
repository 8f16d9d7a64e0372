#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The newer plug-in: its version, its change log and the download. Its parameter is the
// upgrade check's payload.
class YLDesignPluginUpgradeInfoViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignPluginUpgradeInfoViewController)

public:
    explicit YLDesignPluginUpgradeInfoViewController(QWidget* parent = nullptr);
    ~YLDesignPluginUpgradeInfoViewController() override;

    void updateLocalizedString() override;
    // Opens the download in the browser; the dialog stays.
    void upgradePlugin();
    void cancelUpgrade();

protected:
    void viewDidLoad() override;

private:
    QVariantMap m_versionInfo;
    QPointer<QLabel> m_updateVersionView;
    QPointer<QPlainTextEdit> m_updateLogView;
    QPointer<QLabel> m_updateTipsView;
    QPointer<QPushButton> m_upgradeBtnView;
    QPointer<QPushButton> m_cancelBtnView;
};
