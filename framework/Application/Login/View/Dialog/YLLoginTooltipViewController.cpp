/*
 * Shows one explanatory text with an OK button inside a sheet that its page provides. Unlike a
 * dialog with a delegate, it closes by closing the QDialog that is its parent widget.
 */
#include "Application/Login/View/Dialog/YLLoginTooltipViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLoginTooltipViewController::YLLoginTooltipViewController(QWidget* parent) : YLViewController(parent) {}

void YLLoginTooltipViewController::viewDidLoad()
{
    setObjectName(u"YLLoginTooltipViewController"_s);
    setFixedSize(260, 140);
    m_tooltipTitleView = YLPageKit::label(this, u"tooltipTitleView"_s, QRect(16, 16, 228, 64));
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(90, 96, 80, 30));
    connect(m_okBtnView, &QPushButton::clicked, this, &YLLoginTooltipViewController::closeDialog);
    YLViewController::viewDidLoad();
}

void YLLoginTooltipViewController::updateLocalizedString()
{
    if (!m_tooltipTitleView)
        return;
    m_tooltipTitleView->setText(YLI18n::localizedString(u"login_view_pdlogin_tooltip_title"_s));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_sure"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // From the built sizes, the sheet grows from 140 to 156 and the text from 64 to 80, so the
        // text ends at 96. The button moves from 96 to 116 and ends at 146, inside the sheet.
        setFixedSize(width(), height() + 16);
        YLPageKit::setHeight(m_tooltipTitleView, m_tooltipTitleView->height() + 16);
        YLPageKit::setY(m_okBtnView, m_okBtnView->y() + 20);
    }
}

// The direct parent must be a QDialog; with another parent, or none, the click does nothing.
void YLLoginTooltipViewController::closeDialog()
{
    // Presented by its page as a plain sheet, not as a dialog with a delegate.
    if (auto* sheet = qobject_cast<QDialog*>(parentWidget()))
        sheet->close();
}
