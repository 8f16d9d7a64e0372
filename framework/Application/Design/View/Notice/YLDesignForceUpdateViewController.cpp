/*
 * Shows an update notice with one button that opens the download link. The address is read once
 * from the router parameters in viewDidLoad and kept until downloadPlugin passes it on. There is
 * no close button here, and a click leaves the page as it is.
 */
#include "Application/Design/View/Notice/YLDesignForceUpdateViewController.h"

#include "Application/Design/View/Notice/YLDesignNoticeKit.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignForceUpdateViewController::YLDesignForceUpdateViewController(QWidget* parent) : YLViewController(parent) {}

YLDesignForceUpdateViewController::~YLDesignForceUpdateViewController() = default;

void YLDesignForceUpdateViewController::viewDidLoad()
{
    setObjectName(u"YLDesignForceUpdateViewController"_s);
    resize(300, 473);
    // Read from the top level of the parameters and not from a nested dialogParam map. Without
    // parameters or without the key it is an empty string.
    m_downloadURL = viewRouterParams().value_or(QVariantMap()).value(u"downloadURL"_s).toString();
    m_tipsView = YLPageKit::label(this, u"tipsView"_s, QRect(20, 170, 260, 48), Qt::AlignCenter, 14);
    m_updateBtn = YLPageKit::primaryButton(this, u"updateBtn"_s, QRect(80, 240, 140, 32));
    connect(m_updateBtn, &QPushButton::clicked, this, &YLDesignForceUpdateViewController::downloadPlugin);
    YLViewController::viewDidLoad();
}

void YLDesignForceUpdateViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // The label and the button are made together in viewDidLoad, so testing the label is enough
    // for both.
    if (!m_tipsView)
        return;
    m_tipsView->setText(YLI18n::localizedString(u"common_view_force_update_tips"_s));
    m_updateBtn->setText(YLI18n::localizedString(u"common_view_force_update_now"_s));
}

void YLDesignForceUpdateViewController::downloadPlugin()
{
    YLDesignNoticeKit::openServiceLink(this, m_downloadURL);
}
