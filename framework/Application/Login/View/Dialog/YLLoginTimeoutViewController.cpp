/*
 * Tells the user that the sign-in attempt timed out and offers a retry. The close button just
 * dismisses the sheet, while the retry button first calls YLLoginTimeoutDelegate::retryLogin on
 * the opener and then closes.
 */
#include "Application/Login/View/Dialog/YLLoginTimeoutViewController.h"

#include "Application/Login/View/Dialog/YLLoginTimeoutDelegate.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLoginTimeoutViewController::YLLoginTimeoutViewController(QWidget* parent) : YLViewController(parent) {}

void YLLoginTimeoutViewController::viewDidLoad()
{
    setObjectName(u"YLLoginTimeoutViewController"_s);
    setFixedSize(260, 150);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(232, 6, 22, 22));
    m_retryTitleView = YLPageKit::label(this, u"retryTitleView"_s, QRect(10, 40, 240, 30), Qt::AlignCenter, 14);
    m_clickRetryBtnView = YLPageKit::primaryButton(this, u"clickRetryBtnView"_s, QRect(100, 90, 60, 30));
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLLoginTimeoutViewController::closeDialog);
    connect(m_clickRetryBtnView, &QPushButton::clicked, this, &YLLoginTimeoutViewController::retryLogin);
    YLViewController::viewDidLoad();
}

void YLLoginTimeoutViewController::updateLocalizedString()
{
    // Nothing can be labelled until viewDidLoad has built the views.
    if (!m_retryTitleView)
        return;
    m_retryTitleView->setText(YLI18n::localizedString(u"login_view_login_timeout_title"_s));
    m_clickRetryBtnView->setText(YLI18n::localizedString(u"login_view_login_timeout_btn"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // The wider English button gets fixed values, not offsets, so a repeated call leaves it in
        // place: it spans 93 to 173 in the 260 wide sheet.
        YLPageKit::setX(m_clickRetryBtnView, 93);
        YLPageKit::setWidth(m_clickRetryBtnView, 80);
    }
}

void YLLoginTimeoutViewController::closeDialog()
{
    YLViewController::closeDialog(nullptr);
}

// If the delegate is not a YLLoginTimeoutDelegate, the cast gives null and the button acts like
// close.
void YLLoginTimeoutViewController::retryLogin()
{
    if (auto* opener = dynamic_cast<YLLoginTimeoutDelegate*>(delegate()))
        opener->retryLogin();
    YLViewController::closeDialog(nullptr);
}
