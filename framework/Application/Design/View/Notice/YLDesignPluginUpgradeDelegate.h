#pragma once

#include <QVariantMap>

// Asked by the small upgrade page to offer the newer plug-in it was handed.
class YLDesignPluginUpgradeDelegate
{
public:
    virtual ~YLDesignPluginUpgradeDelegate() = default;
    virtual void upgradePluginNow(const QVariantMap& versionInfo) = 0;
};
