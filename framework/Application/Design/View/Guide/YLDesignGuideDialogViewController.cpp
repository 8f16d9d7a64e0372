/*
 * Shows a short invitation with a single button that starts the guide. A click asks the delegate
 * for step 0 and then closes this sheet, so the scenes themselves are shown by the delegate and
 * not from here.
 */
#include "Application/Design/View/Guide/YLDesignGuideDialogViewController.h"

#include "Application/Design/View/Guide/YLDesignGuideDelegate.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignGuideDialogViewController::YLDesignGuideDialogViewController(QWidget* parent) : YLViewController(parent) {}

YLDesignGuideDialogViewController::~YLDesignGuideDialogViewController() = default;

void YLDesignGuideDialogViewController::viewDidLoad()
{
    setObjectName(u"YLDesignGuideDialogViewController"_s);
    setFixedSize(268, 150);
    m_guideTitleView = YLPageKit::label(this, u"guideTitleView"_s, QRect(20, 30, 228, 32), Qt::AlignCenter, 14);
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(84, 96, 100, 30));
    connect(m_okBtnView, &QPushButton::clicked, this, &YLDesignGuideDialogViewController::beginViewGuide);
    YLViewController::viewDidLoad();
}

void YLDesignGuideDialogViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // The controls exist only after viewDidLoad; an earlier call has nothing to fill in.
    if (!m_guideTitleView)
        return;
    m_guideTitleView->setText(YLI18n::localizedString(u"design_view_guide_dialog_title"_s));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_sure"_s));
    // English gets a taller title. From the frame built in viewDidLoad it goes to y 40 with height
    // 48 and ends at 88, above the button at 96.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setHeight(m_guideTitleView, 48);
        YLPageKit::setY(m_guideTitleView, m_guideTitleView->y() + 10);
    }
}

void YLDesignGuideDialogViewController::beginViewGuide()
{
    // A delegate that does not implement the protocol gives null: no step starts, but the sheet
    // still closes.
    if (auto* home = dynamic_cast<YLDesignGuideDelegate*>(delegate()))
        home->nextStepGuide(0);
    closeDialog(nullptr);
}
