/*
 * Builds a small question dialog with a title and two buttons, and hands the user's choice to the
 * base class as a continue or a cancel. viewDidLoad makes the children and connects them before it
 * calls the base version, then puts the artboard's name into the title. updateLocalizedString
 * fills only the buttons and makes room for the longer English title.
 */
#include "Application/Design/View/Dialog/YLDesignBigArtboardViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignBigArtboardViewController::YLDesignBigArtboardViewController(QWidget* parent) : YLDesignQuestionDialog(parent)
{
}

YLDesignBigArtboardViewController::~YLDesignBigArtboardViewController() = default;

void YLDesignBigArtboardViewController::viewDidLoad()
{
    setObjectName(u"YLDesignBigArtboardViewController"_s);
    setFixedSize(268, 150);
    m_titleTextView = YLPageKit::label(this, u"titleTextView"_s, QRect(20, 20, 228, 64), Qt::AlignCenter, 13);
    m_cancelBtnView = new QPushButton(this);
    m_cancelBtnView->setObjectName(u"cancelBtnView"_s);
    m_cancelBtnView->setGeometry(20, 100, 110, 30);
    m_continueBtnView = YLPageKit::primaryButton(this, u"continueBtnView"_s, QRect(138, 100, 110, 30));
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLDesignBigArtboardViewController::cancelUplaod);
    connect(m_continueBtnView, &QPushButton::clicked, this, &YLDesignBigArtboardViewController::continueUpload);
    YLDesignQuestionDialog::viewDidLoad();

    m_name = dialogParam().toString();
    // The artboard's name comes from the document and is shown as plain text.
    m_titleTextView->setText(YLI18n::localizedString(u"design_view_big_artboard_title"_s).replace(u"%@"_s, m_name));
}

void YLDesignBigArtboardViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // The title is the first child made, so while it is null there are no buttons to fill either.
    // The guard above still runs on this return.
    if (!m_titleTextView)
        return;
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    m_continueBtnView->setText(YLI18n::localizedString(u"common_view_btn_continue_upload"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // Longer English text: the sheet grows and the title takes three lines.
        setFixedSize(width(), height() + 32);
        YLPageKit::setHeight(m_titleTextView, 96);
        YLPageKit::setY(m_cancelBtnView, m_cancelBtnView->y() + 32);
        YLPageKit::setY(m_continueBtnView, m_continueBtnView->y() + 32);
    }
}

void YLDesignBigArtboardViewController::continueUpload()
{
    answerContinue(u"big_artboard"_s);
}

void YLDesignBigArtboardViewController::cancelUplaod()
{
    answerCancel(u"big_artboard"_s);
}
