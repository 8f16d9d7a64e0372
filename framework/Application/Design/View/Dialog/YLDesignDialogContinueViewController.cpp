/*
 * Asks a plain yes or no question about going on with an upload and passes the choice to the base
 * class under the key "continue". It reads no parameter, so its whole text comes from the
 * translations. viewDidLoad makes and connects the children before it calls the base version, and
 * updateLocalizedString fills them.
 */
#include "Application/Design/View/Dialog/YLDesignDialogContinueViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignDialogContinueViewController::YLDesignDialogContinueViewController(QWidget* parent)
    : YLDesignQuestionDialog(parent)
{
}

YLDesignDialogContinueViewController::~YLDesignDialogContinueViewController() = default;

void YLDesignDialogContinueViewController::viewDidLoad()
{
    setObjectName(u"YLDesignDialogContinueViewController"_s);
    setFixedSize(268, 150);
    m_continueUploadTitleView =
        YLPageKit::label(this, u"continueUploadTitleView"_s, QRect(20, 20, 228, 64), Qt::AlignCenter, 13);
    m_cancelBtnView = new QPushButton(this);
    m_cancelBtnView->setObjectName(u"cancelBtnView"_s);
    m_cancelBtnView->setGeometry(20, 100, 110, 30);
    // The two buttons and their margins fill the width of 268 exactly: 20 + 110 + 8 + 110 + 20. A
    // wider button needs a wider dialog.
    m_continueUploadBtnView = YLPageKit::primaryButton(this, u"continueUploadBtnView"_s, QRect(138, 100, 110, 30));
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLDesignDialogContinueViewController::cancelUpload);
    connect(m_continueUploadBtnView, &QPushButton::clicked, this,
            &YLDesignDialogContinueViewController::continueUpload);
    YLDesignQuestionDialog::viewDidLoad();
}

void YLDesignDialogContinueViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // viewDidLoad makes this label before the buttons, so while it is null none of the three can
    // be filled. The guard above still runs on this return.
    if (!m_continueUploadTitleView)
        return;
    m_continueUploadTitleView->setText(YLI18n::localizedString(u"design_view_continue_upload_title"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    m_continueUploadBtnView->setText(YLI18n::localizedString(u"common_view_btn_continue_upload"_s));
}

void YLDesignDialogContinueViewController::continueUpload()
{
    answerContinue(u"continue"_s);
}

void YLDesignDialogContinueViewController::cancelUpload()
{
    // Must carry the same key as continueUpload, since both answer the same question.
    answerCancel(u"continue"_s);
}
