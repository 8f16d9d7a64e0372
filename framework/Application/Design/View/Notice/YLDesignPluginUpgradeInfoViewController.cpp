/*
 * Shows the version, change log and tips of a newer plug-in in a fixed-size dialog, with one
 * button for the download and one to close. viewDidLoad copies the "dialogParam" route parameter
 * into m_versionInfo. updateLocalizedString takes the version and log from that map, and
 * upgradePlugin reads the address from it at each click, so the map has to be filled before either
 * is of use.
 */
#include "Application/Design/View/Notice/YLDesignPluginUpgradeInfoViewController.h"

#include "Application/Design/View/Notice/YLDesignNoticeKit.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignPluginUpgradeInfoViewController::YLDesignPluginUpgradeInfoViewController(QWidget* parent)
    : YLViewController(parent)
{
}

YLDesignPluginUpgradeInfoViewController::~YLDesignPluginUpgradeInfoViewController() = default;

void YLDesignPluginUpgradeInfoViewController::viewDidLoad()
{
    setObjectName(u"YLDesignPluginUpgradeInfoViewController"_s);
    const QVariant param = viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s);
    // The payload may come as a QJsonObject or as a QVariantMap, and both end as one map. Without
    // a parameter the map is empty and the later lookups give empty strings.
    m_versionInfo =
        param.metaType() == QMetaType::fromType<QJsonObject>() ? param.toJsonObject().toVariantMap() : param.toMap();
    setFixedSize(268, 300);
    m_updateVersionView =
        YLPageKit::label(this, u"updateVersionView"_s, QRect(20, 16, 228, 24), Qt::AlignLeft | Qt::AlignVCenter, 14);
    // The change log is the service's text: shown as it is, never as markup.
    m_updateLogView = new QPlainTextEdit(this);
    m_updateLogView->setObjectName(u"updateLogView"_s);
    m_updateLogView->setReadOnly(true);
    m_updateLogView->setGeometry(20, 48, 228, 150);
    m_updateTipsView =
        YLPageKit::label(this, u"updateTipsView"_s, QRect(20, 204, 228, 36), Qt::AlignLeft | Qt::AlignTop);
    m_cancelBtnView = new QPushButton(this);
    m_cancelBtnView->setObjectName(u"cancelBtnView"_s);
    m_cancelBtnView->setGeometry(20, 250, 110, 30);
    m_upgradeBtnView = YLPageKit::primaryButton(this, u"upgradeBtnView"_s, QRect(138, 250, 110, 30));
    connect(m_upgradeBtnView, &QPushButton::clicked, this, &YLDesignPluginUpgradeInfoViewController::upgradePlugin);
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLDesignPluginUpgradeInfoViewController::cancelUpgrade);
    // Called last, so the base finds the widgets built and the version data in place.
    YLViewController::viewDidLoad();
}

void YLDesignPluginUpgradeInfoViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // Before viewDidLoad there are no labels to fill. The guard above still runs fitTexts on this
    // early return.
    if (!m_updateVersionView)
        return;
    // The version takes the place of "%@" in the translated text: "Version %@" with 2.1.0 would
    // read "Version 2.1.0".
    m_updateVersionView->setText(YLI18n::localizedString(u"design_view_upgrade_plugin_version_title"_s)
                                     .replace(u"%@"_s, m_versionInfo.value(u"version"_s).toString()));
    m_updateLogView->setPlainText(m_versionInfo.value(u"updateLog"_s).toString());
    m_updateTipsView->setText(YLI18n::localizedString(u"design_view_upgrade_plugin_tips_text"_s));
    m_upgradeBtnView->setText(YLI18n::localizedString(u"design_view_upgrade_plugin_button_upgrade"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
}

void YLDesignPluginUpgradeInfoViewController::upgradePlugin()
{
    YLDesignNoticeKit::openServiceLink(this, m_versionInfo.value(u"downloadURL"_s).toString());
}

void YLDesignPluginUpgradeInfoViewController::cancelUpgrade()
{
    closeDialog(nullptr);
}
