/*
 * Asks for confirmation with a cancel and a continue button, both of which end by closing the
 * dialog. Continue first calls the opener through Delegate::contimueLogin; cancel closes without
 * that call.
 */
#include "Application/Login/View/Dialog/YLLoginPdUserTipsViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLoginPdUserTipsViewController::YLLoginPdUserTipsViewController(QWidget* parent) : YLViewController(parent) {}

void YLLoginPdUserTipsViewController::viewDidLoad()
{
    setObjectName(u"YLLoginPdUserTipsViewController"_s);
    setFixedSize(280, 150);
    m_pdTipsTitleView = YLPageKit::label(this, u"pdTipsTitleView"_s, QRect(20, 24, 240, 44), Qt::AlignCenter, 13);
    m_cancelLoginBtnView = YLPageKit::linkButton(this, u"cancelLoginBtnView"_s, QRect(50, 100, 80, 30));
    m_continueLoginBtnView = YLPageKit::primaryButton(this, u"continueLoginBtnView"_s, QRect(150, 100, 78, 30));
    connect(m_cancelLoginBtnView, &QPushButton::clicked, this, &YLLoginPdUserTipsViewController::closeTipsDialog);
    connect(m_continueLoginBtnView, &QPushButton::clicked, this, &YLLoginPdUserTipsViewController::continueLogin);
    YLViewController::viewDidLoad();
}

void YLLoginPdUserTipsViewController::updateLocalizedString()
{
    if (!m_pdTipsTitleView)
        return;
    m_pdTipsTitleView->setText(YLI18n::localizedString(u"login_view_pdlogin_tips_title"_s));
    m_cancelLoginBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    m_continueLoginBtnView->setText(YLI18n::localizedString(u"login_view_pdlogin_tips_btn"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // Room for the longer English question and button text.
        YLPageKit::setHeight(m_pdTipsTitleView, m_pdTipsTitleView->height() + 32);
        // With the new height of 76, moving the top from 24 to 12 makes the title end at 88, still
        // above the buttons at 100.
        YLPageKit::setY(m_pdTipsTitleView, m_pdTipsTitleView->y() - 12);
        YLPageKit::setWidth(m_continueLoginBtnView, 90);
        // Moves left by the 12 pixels the button gained (78 to 90), so its right edge stays at
        // 228.
        YLPageKit::setX(m_continueLoginBtnView, m_continueLoginBtnView->x() - 12);
    }
}

void YLLoginPdUserTipsViewController::continueLogin()
{
    // The opener may destroy this dialog while it continues the sign-in, so this guarded pointer
    // is tested before closing. If the delegate is not of the expected type, the call is skipped
    // and the dialog still closes.
    QPointer<YLLoginPdUserTipsViewController> self(this);
    if (auto* opener = dynamic_cast<Delegate*>(delegate()))
        opener->contimueLogin();
    if (self)
        YLViewController::closeDialog(nullptr);
}

void YLLoginPdUserTipsViewController::closeTipsDialog()
{
    YLViewController::closeDialog(nullptr);
}
