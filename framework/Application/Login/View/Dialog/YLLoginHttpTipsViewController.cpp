/*
 * Shows a small notice with a title, a text and one OK button that closes it. viewDidLoad builds
 * the views, and updateLocalizedString fills in their texts and makes room for the longer English
 * ones. The dialog reports nothing to its opener.
 */
#include "Application/Login/View/Dialog/YLLoginHttpTipsViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLoginHttpTipsViewController::YLLoginHttpTipsViewController(QWidget* parent) : YLViewController(parent) {}

void YLLoginHttpTipsViewController::viewDidLoad()
{
    setObjectName(u"YLLoginHttpTipsViewController"_s);
    setFixedSize(280, 160);
    m_httpTipsTitleView = YLPageKit::label(this, u"httpTipsTitleView"_s, QRect(20, 20, 240, 24), Qt::AlignCenter, 14);
    m_httpTipsTextView = YLPageKit::label(this, u"httpTipsTextView"_s, QRect(20, 52, 240, 50));
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(100, 114, 80, 30));
    connect(m_okBtnView, &QPushButton::clicked, this, &YLLoginHttpTipsViewController::closeTipsDialog);
    YLViewController::viewDidLoad();
}

void YLLoginHttpTipsViewController::updateLocalizedString()
{
    // The labels exist only after viewDidLoad has built them, so an earlier call has nothing to
    // fill in.
    if (!m_httpTipsTitleView)
        return;
    m_httpTipsTitleView->setText(YLI18n::localizedString(u"login_view_http_tips_title"_s));
    m_httpTipsTextView->setText(YLI18n::localizedString(u"login_view_http_tips_text"_s));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_sure"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // English needs more room for the text: the dialog and its text grow, the button keeps its place below.
        setFixedSize(width(), height() + 40);
        // From the built sizes, the text grows from 50 to 90 and ends at 142, and the button moves
        // from 114 to 154, which keeps the 12 pixel gap between them.
        YLPageKit::setHeight(m_httpTipsTextView, m_httpTipsTextView->height() + 40);
        YLPageKit::setY(m_okBtnView, m_okBtnView->y() + 40);
    }
}

void YLLoginHttpTipsViewController::closeTipsDialog()
{
    YLViewController::closeDialog(nullptr);
}
