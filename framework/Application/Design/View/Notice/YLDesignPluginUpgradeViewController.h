#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>
#include <QVariantMap>

class QPushButton;

// A small page with one button that hands the newer plug-in's details to its delegate
// (a YLDesignPluginUpgradeDelegate). No route opens it.
class YLDesignPluginUpgradeViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignPluginUpgradeViewController)

public:
    explicit YLDesignPluginUpgradeViewController(QWidget* parent = nullptr);
    ~YLDesignPluginUpgradeViewController() override;

    QVariantMap versionInfo() const { return m_versionInfo; }
    void updateLocalizedString() override;
    void upgradePlugin();

protected:
    void viewDidLoad() override;

private:
    QVariantMap m_versionInfo;
    QPointer<QPushButton> m_upgradeBtnView;
};
