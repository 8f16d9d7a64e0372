/*
 * Shows a language selector with back and help buttons, and turns the user's choice into the
 * stored language. viewDidLoad builds the widgets, creates the view model and connects the
 * selector last. After a choice the page navigates to its own route, so the new texts come from
 * loading the page again.
 */
#include "Application/Login/View/YLLoginSettingViewController.h"

#include "Application/Common/YLRequest.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLI18n.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLoginSettingViewController::YLLoginSettingViewController(QWidget* parent) : YLViewController(parent) {}

YLLoginSettingViewController::~YLLoginSettingViewController() = default;

void YLLoginSettingViewController::buildViews()
{
    setObjectName(u"YLLoginSettingViewController"_s);
    QWidget* content = YLPageKit::box(this, u"contentView"_s, QRect(0, 0, 300, 260));
    m_langLabelView =
        YLPageKit::label(content, u"langLabelView"_s, QRect(40, 96, 100, 28), Qt::AlignLeft | Qt::AlignVCenter);
    m_langSelector = new QComboBox(content);
    m_langSelector->setObjectName(u"langSelector"_s);
    // These texts must equal the two choices defined in YLLoginViewModel.cpp exactly:
    // getCurrentLang returns one of them for the selection, and changeLang ignores any other text.
    m_langSelector->addItems({u"中文"_s, u"English"_s});
    m_langSelector->setGeometry(150, 96, 110, 28);
    m_langTipsView = YLPageKit::label(content, u"langTipsView"_s, QRect(30, 136, 240, 40));
    m_langTipsView->setStyleSheet(u"color: palette(mid);"_s);

    m_backBtnView = YLPageKit::linkButton(nullptr, u"backBtnView"_s, QRect(0, 0, 60, 24));
    m_helpBtnView = YLPageKit::linkButton(nullptr, u"helpBtnView"_s, QRect(0, 0, 60, 24));
    YLPageKit::bottomBar(this, m_backBtnView, m_helpBtnView);

    connect(m_backBtnView, &QPushButton::clicked, this, &YLLoginSettingViewController::openOnlineLogin);
    connect(m_helpBtnView, &QPushButton::clicked, this, &YLLoginSettingViewController::getLoginHelp);
}

void YLLoginSettingViewController::viewDidLoad()
{
    buildViews();
    YLViewController::viewDidLoad();
    m_viewModel = new YLLoginViewModel(YLLoginApi(request()), this);
    // The combo box is not editable, so this selects the entry with the same text. With no
    // language stored, getCurrentLang gives the Chinese one.
    m_langSelector->setCurrentText(YLLoginViewModel::getCurrentLang());
    // Connected after the selection is set, so that only the user's choice acts.
    connect(m_langSelector, &QComboBox::activated, this, &YLLoginSettingViewController::changeUserLang);
    YLPageKit::layOutPage(this, YLLoginScenes::windowSize(this));
}

void YLLoginSettingViewController::updateLocalizedString()
{
    // The labels are created in viewDidLoad, so a call before that has nothing to translate.
    if (!m_langLabelView)
        return;
    m_langLabelView->setText(YLI18n::localizedString(u"login_view_setting_lang_label"_s));
    m_langTipsView->setText(YLI18n::localizedString(u"login_view_setting_lang_tips"_s));
    m_backBtnView->setText(YLI18n::localizedString(u"login_view_setting_btn_back"_s));
    m_helpBtnView->setText(YLI18n::localizedString(u"login_view_setting_btn_help"_s));
    // English moves the label from 40 to 30 and the selector from 150 to 162, which widens the
    // distance between their left edges from 110 to 132.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setX(m_langLabelView, 30);
        YLPageKit::setX(m_langSelector, 162);
    }
}

void YLLoginSettingViewController::changeUserLang()
{
    // The language has to change before navigating, since the reloaded page takes its texts from
    // the current language. An unknown choice changes nothing, but the page is still loaded again.
    YLLoginViewModel::changeLang(m_langSelector->currentText());
    navigatorByPath(u"/login/setting"_s, std::nullopt);
}

void YLLoginSettingViewController::openOnlineLogin()
{
    // Unlike the private-deployment page's method of the same name, this leaves the stored login
    // type alone.
    navigatorByPath(u"/login/online"_s, std::nullopt);
}

void YLLoginSettingViewController::getLoginHelp()
{
    m_viewModel->loginHelp();
}
