/*
 * Builds the page shown after a successful upload and passes its buttons on. viewDidLoad creates
 * the widgets, wires them and then copies the app id, groups and ids from the route parameters
 * into the view model. The look and notify buttons act through that model, while the back button
 * navigates home directly.
 */
#include "Application/Design/View/YLDesignUploadSuccessViewController.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignUploadSuccessViewController::YLDesignUploadSuccessViewController(QWidget* parent) : YLViewController(parent) {}

YLDesignUploadSuccessViewController::~YLDesignUploadSuccessViewController() = default;

void YLDesignUploadSuccessViewController::viewDidLoad()
{
    setObjectName(u"YLDesignUploadSuccessViewController"_s);
    resize(300, 473);
    QLabel* icon = YLPageKit::label(this, u"successImageView"_s, QRect(110, 100, 80, 80), Qt::AlignCenter, 48);
    icon->setText(u"✓"_s);
    icon->setStyleSheet(u"color: #1fb36b;"_s);
    m_uploadSuccessTitleView =
        YLPageKit::label(this, u"uploadSuccessTitleView"_s, QRect(20, 196, 260, 28), Qt::AlignCenter, 16);
    m_lookAppBtnView = YLPageKit::primaryButton(this, u"lookAppBtnView"_s, QRect(70, 260, 160, 34));
    m_notifyMemberBtnView = YLPageKit::linkButton(this, u"notifyMemberBtnView"_s, QRect(110, 306, 80, 24));
    m_backHomeBtnView = YLPageKit::linkButton(this, u"backHomeBtnView"_s, QRect(110, 420, 80, 24));
    connect(m_lookAppBtnView, &QPushButton::clicked, this, &YLDesignUploadSuccessViewController::lookDesignApp);
    connect(m_notifyMemberBtnView, &QPushButton::clicked, this, &YLDesignUploadSuccessViewController::notifyAppMember);
    connect(m_backHomeBtnView, &QPushButton::clicked, this, &YLDesignUploadSuccessViewController::goBackHome);
    YLViewController::viewDidLoad();

    // A missing parameter leaves an empty string or list in the view model. The values are in
    // place before a click can be handled, since clicks arrive only after this method returns to
    // the event loop.
    const QVariantMap params = viewRouterParams().value_or(QVariantMap());
    m_viewModel.appID = params.value(u"appID"_s).toString();
    m_viewModel.groups = params.value(u"groups"_s).toList();
    m_viewModel.ids = params.value(u"ids"_s).toStringList();
}

// May run before viewDidLoad: the title is then still null and no text is set. The buttons are not
// checked one by one because viewDidLoad creates them together with the title. The scope guard
// runs on the early return too.
void YLDesignUploadSuccessViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    if (!m_uploadSuccessTitleView)
        return;
    m_uploadSuccessTitleView->setText(YLI18n::localizedString(u"design_view_upload_success_title"_s));
    m_lookAppBtnView->setText(YLI18n::localizedString(u"design_view_upload_success_look_app"_s));
    m_notifyMemberBtnView->setText(YLI18n::localizedString(u"design_view_upload_success_notify_member"_s));
    m_backHomeBtnView->setText(YLI18n::localizedString(u"common_view_btn_back"_s));
    // The English text needs a wider button. The frame grows to both sides, so its centre stays in
    // the middle of the 300 wide page: 110 + 80 / 2 = 150 before, 99 + 102 / 2 = 150 after.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setX(m_notifyMemberBtnView, 99);
        YLPageKit::setWidth(m_notifyMemberBtnView, 102);
    }
}

void YLDesignUploadSuccessViewController::lookDesignApp()
{
    m_viewModel.goAppDesignByIDs();
}

void YLDesignUploadSuccessViewController::notifyAppMember()
{
    m_viewModel.notifyAppMember();
}

void YLDesignUploadSuccessViewController::goBackHome()
{
    navigatorByPath(u"/design/home"_s, std::nullopt);
}
