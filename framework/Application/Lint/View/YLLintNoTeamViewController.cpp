/*
 * Shows two tips, the stored user's name and two ways on: the homepage in the browser, or signing
 * in as someone else. The widgets are made first, then the base class loads, and the name is
 * filled in last from the login cache.
 */
#include "Application/Lint/View/YLLintNoTeamViewController.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/Model/YLUserInfo.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLintNoTeamViewController::YLLintNoTeamViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLLintNoTeamViewController"_s);
}

YLLintNoTeamViewController::~YLLintNoTeamViewController() = default;

void YLLintNoTeamViewController::viewDidLoad()
{
    resize(400, 600);
    m_tips1TextView = YLPageKit::label(this, u"tips1TextView"_s, QRect(30, 200, 340, 28), Qt::AlignCenter, 16);
    m_tips2TextView = YLPageKit::label(this, u"tips2TextView"_s, QRect(30, 232, 340, 44), Qt::AlignCenter);
    m_lookDetailBtnView = YLPageKit::primaryButton(this, u"lookDetailBtnView"_s, QRect(125, 300, 150, 36));
    m_userNameView =
        YLPageKit::label(this, u"userNameView"_s, QRect(16, 568, 250, 20), Qt::AlignLeft | Qt::AlignVCenter);
    m_changeUserBtnView = YLPageKit::linkButton(this, u"changeUserBtnView"_s, QRect(290, 568, 94, 20));
    connect(m_lookDetailBtnView, &QPushButton::clicked, this, &YLLintNoTeamViewController::viewDetail);
    connect(m_changeUserBtnView, &QPushButton::clicked, this, &YLLintNoTeamViewController::changeUser);
    YLViewController::viewDidLoad();
    // The name comes from the stored user record, so this page needs no main view model.
    m_userNameView->setText(YLUserInfo::fromRecord(YLLoginCache::userInfo()).name);
}

void YLLintNoTeamViewController::updateLocalizedString()
{
    // A call before viewDidLoad finds no label and returns; the other widgets are made in that
    // same method.
    if (!m_tips1TextView)
        return;
    m_tips1TextView->setText(YLI18n::localizedString(u"lint_view_noteam_tips1"_s));
    m_tips2TextView->setText(YLI18n::localizedString(u"lint_view_noteam_tips2"_s));
    m_lookDetailBtnView->setText(YLI18n::localizedString(u"lint_view_noteam_button_detail"_s));
    m_changeUserBtnView->setText(YLI18n::localizedString(u"lint_view_header_menu_switch_user"_s));
}

void YLLintNoTeamViewController::viewDetail()
{
    // The address is looked up at each click and not kept in the page.
    YLCommonUtils::openUrlInBrowser(YLLintScenes::storedUrl(u"homepage"_s));
}

void YLLintNoTeamViewController::changeUser()
{
    // The shared routine signs out, drops the view model kept by the window and then navigates to
    // the sign-in page.
    YLLintScenes::changeUser(this);
}
