/*
 * Lays out a page of fixed size with a title, a tip and a recheck button, then attaches the view
 * model and the result header. The controls are created in viewDidLoad, and a click on the button
 * leads through reCheck to the progress dialog.
 */
#include "Application/Lint/View/CheckResult/YLLintCheckPassViewController.h"

#include "Application/Lint/View/CheckResult/YLLintResultHeaderView.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLintCheckPassViewController::YLLintCheckPassViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLLintCheckPassViewController"_s);
}

YLLintCheckPassViewController::~YLLintCheckPassViewController() = default;

void YLLintCheckPassViewController::viewDidLoad()
{
    resize(400, 600);
    m_passTitleView = YLPageKit::label(this, u"passTitleView"_s, QRect(0, 200, 400, 32), Qt::AlignCenter, 20);
    m_passTipsView = YLPageKit::label(this, u"passTipsView"_s, QRect(40, 240, 320, 44), Qt::AlignCenter);
    // With x 125 and width 150, 125 remain on the right of the 400 wide page, so the button is
    // centred.
    m_recheckBtnView = YLPageKit::primaryButton(this, u"recheckBtnView"_s, QRect(125, 310, 150, 36));
    connect(m_recheckBtnView, &QPushButton::clicked, this, &YLLintCheckPassViewController::reCheck);
    YLViewController::viewDidLoad();
    m_viewModel = YLLintScenes::mainViewModel(this);
    bindViewModel(m_viewModel);
    // TypePass hides the header's view pop-up but leaves its recheck button. The header's
    // navigation and dialogs do nothing until setViewController has given it this page.
    m_headerView = new YLLintResultHeaderView(YLLintResultHeaderView::TypePass, this);
    m_headerView->setViewController(this);
    m_passTitleView->setText(YLI18n::localizedString(u"lint_view_pass_title"_s));
    m_passTipsView->setText(YLI18n::localizedString(u"lint_view_pass_tips"_s));
    m_recheckBtnView->setText(YLI18n::localizedString(u"lint_view_pass_button_recheck"_s));
}

void YLLintCheckPassViewController::reCheck()
{
    openDialog(YLLintScenes::Storyboard, u"YLLintCheckProgressViewController"_s);
}
