/*
 * Shows why a design upload failed, or a warning in its place, with a button back to the home page
 * and a contact link. The title, description and kind come from the route's parameters, which
 * viewDidLoad puts into the view model after building the controls. The button captions are set
 * apart from that, in updateLocalizedString, so they can change with the language while the
 * failure texts stay.
 */
#include "Application/Design/View/YLDesignUploadFailureViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignUploadFailureViewController::YLDesignUploadFailureViewController(QWidget* parent) : YLViewController(parent) {}

YLDesignUploadFailureViewController::~YLDesignUploadFailureViewController() = default;

void YLDesignUploadFailureViewController::viewDidLoad()
{
    setObjectName(u"YLDesignUploadFailureViewController"_s);
    resize(300, 473);
    m_errorImageView = YLPageKit::label(this, u"errorImageView"_s, QRect(110, 90, 80, 80), Qt::AlignCenter, 44);
    m_errorImageView->setText(u"✕"_s);
    m_errorImageView->setStyleSheet(u"color: #f53f3f;"_s);
    // Takes the same place as the error sign; viewDidLoad shows one of the two and hides the
    // other.
    m_warnImageView = YLPageKit::label(this, u"warnImageView"_s, QRect(110, 90, 80, 80), Qt::AlignCenter, 44);
    m_warnImageView->setText(u"⚠"_s);
    m_warnImageView->setStyleSheet(u"color: #ff9a2e;"_s);
    m_failureTitleView = YLPageKit::label(this, u"failureTitleView"_s, QRect(20, 186, 260, 28), Qt::AlignCenter, 16);
    m_failureDescView =
        YLPageKit::label(this, u"failureDescView"_s, QRect(24, 220, 252, 96), Qt::AlignHCenter | Qt::AlignTop, 0);
    m_failureDescView->setWordWrap(true);
    m_backHomeBtnView = YLPageKit::primaryButton(this, u"backHomeBtnView"_s, QRect(70, 340, 160, 34));
    m_contactYalvoBtnView = YLPageKit::linkButton(this, u"contactYalvoBtnView"_s, QRect(110, 386, 80, 24));
    connect(m_backHomeBtnView, &QPushButton::clicked, this, &YLDesignUploadFailureViewController::goBackHome);
    connect(m_contactYalvoBtnView, &QPushButton::clicked, this, &YLDesignUploadFailureViewController::contactYalvo);
    YLViewController::viewDidLoad();

    // Without parameters the map is empty, and title and description come out as empty texts. It
    // is filled before isWarning is asked and the texts are read.
    m_viewModel.failureInfo = viewRouterParams().value_or(QVariantMap());
    const bool warning = m_viewModel.isWarning();
    m_errorImageView->setVisible(!warning);
    m_warnImageView->setVisible(warning);
    // Service text stays plain text (the labels never interpret it).
    m_failureTitleView->setText(m_viewModel.failureInfo.value(u"title"_s).toString());
    m_failureDescView->setText(m_viewModel.failureInfo.value(u"desc"_s).toString());
}

void YLDesignUploadFailureViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // Nothing to caption until viewDidLoad has built the controls.
    if (!m_backHomeBtnView)
        return;
    m_backHomeBtnView->setText(YLI18n::localizedString(u"design_view_upload_failure_back_home"_s));
    m_contactYalvoBtnView->setText(YLI18n::localizedString(u"design_view_upload_failure_contact_yalvo"_s));
    // The English link is 70 wide instead of 80. Moving it from 110 to 115 keeps its centre at
    // 150, the middle of the 300-pixel page.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setX(m_contactYalvoBtnView, 115);
        YLPageKit::setWidth(m_contactYalvoBtnView, 70);
    }
}

void YLDesignUploadFailureViewController::contactYalvo()
{
    m_viewModel.contactYalvo();
}

void YLDesignUploadFailureViewController::goBackHome()
{
    // Passes no parameters, so nothing of the failure travels back to the home page by this route.
    navigatorByPath(u"/design/home"_s, std::nullopt);
}
