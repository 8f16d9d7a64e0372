/*
 * Shows a centred message and a button for a required plug-in update. The address comes from the
 * route parameters, is stored once when the page loads, and goes to the browser on a click.
 */
#include "Application/Asset/View/YLAssetForceUpdateViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Asset/View/YLAssetWindow.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLAssetForceUpdateViewController::YLAssetForceUpdateViewController(QWidget* parent) : YLViewController(parent) {}

YLAssetForceUpdateViewController::~YLAssetForceUpdateViewController() = default;

void YLAssetForceUpdateViewController::viewDidLoad()
{
    setObjectName(u"YLAssetForceUpdateViewController"_s);
    if (width() < 100)
        resize(YLAssetWindow::PanelSize);
    // Centres a column of 400 in the page: at a width of 900, left is 250, and the button spans
    // 380 to 520, with the same middle (450) as the label.
    const int left = (width() - 400) / 2;
    m_tipsView = YLPageKit::label(this, u"tipsView"_s, QRect(left, 220, 400, 60), Qt::AlignCenter, 15);
    m_tipsView->setWordWrap(true);
    m_updateBtn = YLPageKit::primaryButton(this, u"updateBtn"_s, QRect(left + 130, 300, 140, 32));
    connect(m_updateBtn, &QPushButton::clicked, this, &YLAssetForceUpdateViewController::downloadPlugin);
    YLViewController::viewDidLoad();
    m_downloadURL = viewRouterParams().value_or(QVariantMap()).value(u"downloadURL"_s).toString();
}

void YLAssetForceUpdateViewController::updateLocalizedString()
{
    // The label and button are built together in viewDidLoad, so one test covers both when texts
    // are requested earlier.
    if (!m_tipsView)
        return;
    m_tipsView->setText(YLI18n::localizedString(u"common_view_force_update_tips"_s));
    m_updateBtn->setText(YLI18n::localizedString(u"common_view_force_update_now"_s));
}

void YLAssetForceUpdateViewController::downloadPlugin()
{
    YLCommonUtils::openUrlInBrowser(m_downloadURL);
}
