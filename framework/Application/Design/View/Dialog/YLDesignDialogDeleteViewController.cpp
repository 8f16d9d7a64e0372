/*
 * Puts a yes/no question about deletion and hands the answer to the opener under the key "delete".
 * viewDidLoad builds the controls in fixed frames, wires the three buttons, runs the base load and
 * then writes the number into the title. The two answer buttons go on with the upload and pass a
 * bool, while the close button cancels it; either way the base class closes the dialog after the
 * answer.
 */
#include "Application/Design/View/Dialog/YLDesignDialogDeleteViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignDialogDeleteViewController::YLDesignDialogDeleteViewController(QWidget* parent) : YLDesignQuestionDialog(parent)
{
}

YLDesignDialogDeleteViewController::~YLDesignDialogDeleteViewController() = default;

void YLDesignDialogDeleteViewController::viewDidLoad()
{
    setObjectName(u"YLDesignDialogDeleteViewController"_s);
    setFixedSize(268, 160);
    m_titleView = YLPageKit::label(this, u"titleView"_s, QRect(20, 30, 228, 64), Qt::AlignCenter, 13);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(240, 8, 20, 20));
    m_noBtnView = new QPushButton(this);
    m_noBtnView->setObjectName(u"noBtnView"_s);
    m_noBtnView->setGeometry(20, 110, 110, 30);
    m_yesBtnView = YLPageKit::primaryButton(this, u"yesBtnView"_s, QRect(138, 110, 110, 30));
    // The button titled yes gives consent to delete in the cloud; each is wired by what it says.
    connect(m_yesBtnView, &QPushButton::clicked, this, &YLDesignDialogDeleteViewController::noBtnClick);
    connect(m_noBtnView, &QPushButton::clicked, this, &YLDesignDialogDeleteViewController::okBtnClick);
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLDesignDialogDeleteViewController::cancelUpload);
    YLDesignQuestionDialog::viewDidLoad();

    // A parameter that is not a number gives 0. With 3, each %d in the localized title becomes 3.
    // The title is set here and not in updateLocalizedString, so it needs the fitting pass below.
    const int count = dialogParam().toInt();
    m_titleView->setText(YLI18n::localizedString(u"design_view_delete_artboard_auto_sync_title"_s)
                             .replace(u"%d"_s, QString::number(count)));
    YLPageKit::fitTexts(this);
}

void YLDesignDialogDeleteViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // Before viewDidLoad there are no buttons to label. The guard above still fits the texts on
    // this early return.
    if (!m_yesBtnView)
        return;
    m_yesBtnView->setText(YLI18n::localizedString(u"common_view_btn_yes"_s));
    m_noBtnView->setText(YLI18n::localizedString(u"common_view_btn_no"_s));
}

void YLDesignDialogDeleteViewController::okBtnClick()
{
    // False is an answer, not a stop: the upload goes on, unlike in cancelUpload.
    answerContinue(u"delete"_s, false);
}

void YLDesignDialogDeleteViewController::noBtnClick()
{
    answerContinue(u"delete"_s, true);
}

void YLDesignDialogDeleteViewController::cancelUpload()
{
    answerCancel(u"delete"_s);
}
