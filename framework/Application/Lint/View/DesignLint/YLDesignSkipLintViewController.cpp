/*
 * Confirms skipping the lint step and then tells the opener to start the upload. Both buttons
 * close the dialog, but only the confirming one stores the check box and calls the delegate. The
 * opener is reached through the controller's general QObject delegate and has to implement the
 * delegate interface as well.
 */
#include "Application/Lint/View/DesignLint/YLDesignSkipLintViewController.h"

#include "Application/Design/Model/YLDesignCache.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignSkipLintViewController::YLDesignSkipLintViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLDesignSkipLintViewController"_s);
}

YLDesignSkipLintViewController::~YLDesignSkipLintViewController() = default;

void YLDesignSkipLintViewController::viewDidLoad()
{
    setFixedSize(280, 170);
    m_skipTipTextView =
        YLPageKit::label(this, u"skipTipTextView"_s, QRect(20, 20, 240, 60), Qt::AlignLeft | Qt::AlignTop, 13);
    m_skipTipTextView->setWordWrap(true);
    m_noPromptCheckboxView = new QCheckBox(this);
    m_noPromptCheckboxView->setObjectName(u"noPromptCheckboxView"_s);
    m_noPromptCheckboxView->setGeometry(20, 88, 240, 20);
    m_cancelBtnView = YLPageKit::linkButton(this, u"cancelBtnView"_s, QRect(80, 124, 86, 30));
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(174, 124, 86, 30));
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLDesignSkipLintViewController::closeSkipDialog);
    connect(m_okBtnView, &QPushButton::clicked, this, &YLDesignSkipLintViewController::skipDesignLint);
    YLViewController::viewDidLoad();
}

void YLDesignSkipLintViewController::updateLocalizedString()
{
    // Does nothing until viewDidLoad has made the widgets, of which this label is the first.
    if (!m_skipTipTextView)
        return;
    m_skipTipTextView->setText(YLI18n::localizedString(u"design_lint_view_skip_tips"_s));
    m_noPromptCheckboxView->setText(YLI18n::localizedString(u"design_lint_view_skip_no_prompt"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_sure"_s));
}

void YLDesignSkipLintViewController::skipDesignLint()
{
    // Only a ticked box writes the setting; an unticked one leaves the stored value as it is.
    if (m_noPromptCheckboxView->isChecked())
        YLDesignCache::setSkipLintTips(false);
    // Closed first: the upload replaces the page the dialog sits on.
    const QPointer<QObject> opener = delegate();
    // The opener was read before this call, and its QPointer turns null if closing deletes it.
    closeDialog(nullptr);
    // A cross-cast from QObject to the interface: a null opener, or one of another class, gives
    // null and no upload starts.
    if (auto* target = dynamic_cast<YLDesignSkipLintViewControllerDelegate*>(opener.data()))
        target->runUploadDesign();
}

void YLDesignSkipLintViewController::closeSkipDialog()
{
    // The check box is not read here, so a tick followed by cancel is forgotten.
    closeDialog(nullptr);
}
