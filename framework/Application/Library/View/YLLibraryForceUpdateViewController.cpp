/*
 * Tells the user that an update is required and opens its download address in the browser on a
 * click. The address comes from the router parameters, which viewDidLoad reads once and keeps for
 * downloadPlugin.
 */
#include "Application/Library/View/YLLibraryForceUpdateViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLibraryForceUpdateViewController::YLLibraryForceUpdateViewController(QWidget* parent) : YLViewController(parent) {}

YLLibraryForceUpdateViewController::~YLLibraryForceUpdateViewController() = default;

void YLLibraryForceUpdateViewController::viewDidLoad()
{
    setObjectName(u"YLLibraryForceUpdateViewController"_s);
    resize(520, 512);
    m_tipsView = YLPageKit::label(this, u"tipsView"_s, QRect(60, 180, 400, 60), Qt::AlignCenter, 15);
    m_updateBtn = YLPageKit::primaryButton(this, u"updateBtn"_s, QRect(190, 260, 140, 32));
    connect(m_updateBtn, &QPushButton::clicked, this, &YLLibraryForceUpdateViewController::downloadPlugin);
    // Runs after the label and button exist, so the base class works on a complete page.
    YLViewController::viewDidLoad();
    // Missing parameters or a missing key give an empty string. The click is connected earlier,
    // but it cannot arrive before this method returns to the event loop.
    m_downloadURL = viewRouterParams().value_or(QVariantMap()).value(u"downloadURL"_s).toString();
}

void YLLibraryForceUpdateViewController::updateLocalizedString()
{
    // A call that comes before viewDidLoad has no label or button to fill.
    if (!m_tipsView)
        return;
    m_tipsView->setText(YLI18n::localizedString(u"common_view_force_update_tips"_s));
    m_updateBtn->setText(YLI18n::localizedString(u"common_view_force_update_now"_s));
}

void YLLibraryForceUpdateViewController::downloadPlugin()
{
    YLCommonUtils::openUrlInBrowser(m_downloadURL);
}
