/*
 * Reports a failed upload and offers two ways on: going back closes the dialog, while contacting
 * opens a web page and leaves the dialog open. Neither calls the upload delegate.
 */
#include "Application/Library/View/Upload/YLLibraryUploadFailureViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLibraryUploadFailureViewController::YLLibraryUploadFailureViewController(QWidget* parent)
    : YLLibraryUploadDialog(parent)
{
}

YLLibraryUploadFailureViewController::~YLLibraryUploadFailureViewController() = default;

void YLLibraryUploadFailureViewController::viewDidLoad()
{
    setObjectName(u"YLLibraryUploadFailureViewController"_s);
    setFixedSize(360, 180);
    // The sign is the same in every language, so its label is not kept for
    // updateLocalizedString().
    YLPageKit::label(this, u"failureIconView"_s, QRect(160, 24, 40, 40), Qt::AlignCenter, 26)->setText(u"✕"_s);
    m_titleView = YLPageKit::label(this, u"titleView"_s, QRect(20, 72, 320, 28), Qt::AlignCenter, 15);
    m_contactYalvoBtnView = new QPushButton(this);
    m_contactYalvoBtnView->setObjectName(u"contactYalvoBtnView"_s);
    m_contactYalvoBtnView->setGeometry(110, 124, 110, 32);
    m_backBtnView = YLPageKit::primaryButton(this, u"backBtnView"_s, QRect(230, 124, 110, 32));
    connect(m_backBtnView, &QPushButton::clicked, this, &YLLibraryUploadFailureViewController::backHome);
    connect(m_contactYalvoBtnView, &QPushButton::clicked, this, &YLLibraryUploadFailureViewController::contactYalvo);
    YLViewController::viewDidLoad();
}

void YLLibraryUploadFailureViewController::updateLocalizedString()
{
    // A null title means viewDidLoad() has not built the views yet; the buttons used below would
    // be null as well.
    if (!m_titleView)
        return;
    m_titleView->setText(YLI18n::localizedString(u"library_view_dialog_failure_title"_s));
    m_backBtnView->setText(YLI18n::localizedString(u"library_view_dialog_failure_button_back"_s));
    m_contactYalvoBtnView->setText(YLI18n::localizedString(u"library_view_dialog_failure_button_contact"_s));
    // In English the contact button spans 145 to 215 instead of 110 to 220, which keeps it clear
    // of the back button at 230.
    if (YLI18n::language() == I18N_LANG_EN_US)
        m_contactYalvoBtnView->setGeometry(145, m_contactYalvoBtnView->y(), 70, m_contactYalvoBtnView->height());
}

// Unlike nextStep() and cancelUpload() of the base class, this closes without telling the opener.
void YLLibraryUploadFailureViewController::backHome()
{
    closeDialog(nullptr);
}

void YLLibraryUploadFailureViewController::contactYalvo()
{
    // The page address depends on the user's language, domain and login type. An unset language is
    // passed as an empty string.
    const YLURLSet urls = YLURLConfig::getURLs(YLLoginCache::userLang().value_or(QString()), YLLoginCache::userDomain(),
                                               YLLoginCache::loginType() == LOGIN_TYPE_PD);
    YLCommonUtils::openUrlInBrowser(urls.value(u"feedback"_s));
}
