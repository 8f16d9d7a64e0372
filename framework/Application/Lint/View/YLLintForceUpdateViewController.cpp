/*
 * Builds a page with a tip and one button, takes the download address from the router parameters
 * when it loads, and opens that address in the browser on a click.
 */
#include "Application/Lint/View/YLLintForceUpdateViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLintForceUpdateViewController::YLLintForceUpdateViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLLintForceUpdateViewController"_s);
}

YLLintForceUpdateViewController::~YLLintForceUpdateViewController() = default;

void YLLintForceUpdateViewController::viewDidLoad()
{
    resize(400, 600);
    m_tipsView = YLPageKit::label(this, u"tipsView"_s, QRect(40, 230, 320, 60), Qt::AlignCenter, 14);
    m_updateBtn = YLPageKit::primaryButton(this, u"updateBtn"_s, QRect(125, 310, 150, 36));
    connect(m_updateBtn, &QPushButton::clicked, this, &YLLintForceUpdateViewController::downloadPlugin);
    YLViewController::viewDidLoad();
    // Without router parameters, or without the key, the address stays empty.
    if (viewRouterParams())
        m_downloadURL = viewRouterParams()->value(u"downloadURL"_s).toString();
}

void YLLintForceUpdateViewController::updateLocalizedString()
{
    // The widgets exist only once viewDidLoad has made them, so an earlier call must return here.
    // The button is made right after the label, so one check covers both.
    if (!m_tipsView)
        return;
    m_tipsView->setText(YLI18n::localizedString(u"common_view_force_update_tips"_s));
    m_updateBtn->setText(YLI18n::localizedString(u"common_view_force_update_now"_s));
}

void YLLintForceUpdateViewController::downloadPlugin()
{
    YLCommonUtils::openUrlInBrowser(m_downloadURL);
}
