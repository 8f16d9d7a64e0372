/*
 * Fills a small page with one button and, on a click, passes the version details to the page's
 * delegate. The route parameters as a whole are the details here, with no "dialogParam" layer
 * around them. viewDidLoad keeps them in m_versionInfo, and upgradePlugin hands on that map.
 */
#include "Application/Design/View/Notice/YLDesignPluginUpgradeViewController.h"

#include "Application/Design/View/Notice/YLDesignPluginUpgradeDelegate.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignPluginUpgradeViewController::YLDesignPluginUpgradeViewController(QWidget* parent) : YLViewController(parent) {}

YLDesignPluginUpgradeViewController::~YLDesignPluginUpgradeViewController() = default;

void YLDesignPluginUpgradeViewController::viewDidLoad()
{
    setObjectName(u"YLDesignPluginUpgradeViewController"_s);
    setFixedSize(80, 32);
    m_versionInfo = viewRouterParams().value_or(QVariantMap());
    m_upgradeBtnView = YLPageKit::primaryButton(this, u"upgradeBtnView"_s, QRect(0, 4, 80, 24));
    connect(m_upgradeBtnView, &QPushButton::clicked, this, &YLDesignPluginUpgradeViewController::upgradePlugin);
    YLViewController::viewDidLoad();
}

void YLDesignPluginUpgradeViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    if (!m_upgradeBtnView)
        return;
    m_upgradeBtnView->setText(YLI18n::localizedString(u"design_view_upgrade_plugin_button_upgrade_now"_s));
    if (YLI18n::language() != I18N_LANG_EN_US)
        return;
    // For English, page and button both grow from 80 to 96, so the button still spans the full
    // width.
    setFixedSize(96, height());
    YLPageKit::setWidth(m_upgradeBtnView, 96);
}

void YLDesignPluginUpgradeViewController::upgradePlugin()
{
    // With no delegate, or one that lacks the interface, the cast gives null and the click does
    // nothing.
    if (auto* owner = dynamic_cast<YLDesignPluginUpgradeDelegate*>(delegate()))
        owner->upgradePluginNow(m_versionInfo);
}
