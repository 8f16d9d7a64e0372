/*
 * Tells the user that the upload has finished and offers one button to leave the dialog.
 * viewDidLoad builds the labels and the button, updateLocalizedString fills in their texts, and a
 * click goes through backHome to closeDialog.
 */
#include "Application/Library/View/Upload/YLLibraryUploadSuccessViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLibraryUploadSuccessViewController::YLLibraryUploadSuccessViewController(QWidget* parent)
    : YLLibraryUploadDialog(parent)
{
}

YLLibraryUploadSuccessViewController::~YLLibraryUploadSuccessViewController() = default;

void YLLibraryUploadSuccessViewController::viewDidLoad()
{
    setObjectName(u"YLLibraryUploadSuccessViewController"_s);
    setFixedSize(360, 180);
    // The check mark is the same in every language, so its label is not kept for
    // updateLocalizedString.
    YLPageKit::label(this, u"successIconView"_s, QRect(160, 24, 40, 40), Qt::AlignCenter, 26)->setText(u"✓"_s);
    m_titleView = YLPageKit::label(this, u"titleView"_s, QRect(20, 72, 320, 28), Qt::AlignCenter, 15);
    m_backBtnView = YLPageKit::primaryButton(this, u"backBtnView"_s, QRect(120, 124, 120, 32));
    connect(m_backBtnView, &QPushButton::clicked, this, &YLLibraryUploadSuccessViewController::backHome);
    YLViewController::viewDidLoad();
}

void YLLibraryUploadSuccessViewController::updateLocalizedString()
{
    // The title stands for the whole page here: while it is null, the button has not been built
    // either.
    if (!m_titleView)
        return;
    m_titleView->setText(YLI18n::localizedString(u"library_view_dialog_success_title"_s));
    m_backBtnView->setText(YLI18n::localizedString(u"library_view_dialog_success_button_back"_s));
}

void YLLibraryUploadSuccessViewController::backHome()
{
    closeDialog(nullptr);
}
