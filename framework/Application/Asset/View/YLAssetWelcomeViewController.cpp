/*
 * Shows the invitation to create a first library and leaves for the home page once libraries
 * exist. It shares the home view model kept by the window, so the avatar and team data carry over
 * between pages. Changes in that model arrive as keys in updateView, which redraws the avatar or
 * navigates.
 */
#include "Application/Asset/View/YLAssetWelcomeViewController.h"

#include "Application/Asset/View/YLAssetHomeViewController.h"
#include "Application/Asset/View/YLAssetScenes.h"
#include "Application/Asset/View/YLAssetWindow.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLAssetWelcomeViewController::YLAssetWelcomeViewController(QWidget* parent) : YLViewController(parent) {}

YLAssetWelcomeViewController::~YLAssetWelcomeViewController() = default;

void YLAssetWelcomeViewController::viewDidLoad()
{
    setObjectName(u"YLAssetWelcomeViewController"_s);
    if (width() < 100)
        resize(YLAssetWindow::PanelSize);
    // With an 800 wide page left is 180. The button then runs from 310 to 490, centred at 400 like
    // the labels.
    const int left = (width() - 440) / 2;
    m_userAvatarView = new QPushButton(this);
    m_userAvatarView->setObjectName(u"userAvatarView"_s);
    m_userAvatarView->setGeometry(width() - 44, 10, 28, 28);
    m_userAvatarView->setIconSize(QSize(24, 24));
    m_userAvatarView->setStyleSheet(u"QPushButton { border: 1.5px solid white; border-radius: 10px; }"_s);
    m_welcomeTitleView = YLPageKit::label(this, u"welcomeTitleView"_s, QRect(left, 200, 440, 30), Qt::AlignCenter, 18);
    m_welcomeTipsView = YLPageKit::label(this, u"welcomeTipsView"_s, QRect(left, 238, 440, 48), Qt::AlignCenter);
    m_welcomeTipsView->setWordWrap(true);
    m_createLibraryBtnView = YLPageKit::primaryButton(this, u"createLibraryBtnView"_s, QRect(left + 130, 304, 180, 32));
    connect(m_userAvatarView, &QPushButton::clicked, this, &YLAssetWelcomeViewController::showMoreMenu);
    connect(m_createLibraryBtnView, &QPushButton::clicked, this, &YLAssetWelcomeViewController::createLibrary);

    bool created = false;
    // The avatar button must exist by now, since updateView may draw on it before this method
    // ends.
    m_homeViewModel = YLAssetHomeViewController::windowViewModel(this, &created);
    bindViewModel(m_homeViewModel);
    // A new model has no avatar yet and must load one; a model kept from an earlier page is drawn
    // at once from what it holds.
    if (created)
        m_homeViewModel->loadUserAvatar();
    else
        updateView(ASSET_UPDATE_VIEW_HOME_USERAVATAR, QVariant());
    m_accountMenu = YLAssetHomeViewController::createAccountMenu(this, m_homeViewModel);

    const QString role = m_homeViewModel->roleInTeam();
    // Only these two roles are barred. Any other value, an empty role included, leaves the button
    // enabled, and the tooltip gives the reason only when it is disabled.
    const bool mayCreate = role != u"guest"_s && role != u"observer"_s;
    m_createLibraryBtnView->setEnabled(mayCreate);
    m_createLibraryBtnView->setToolTip(mayCreate ? QString() : YLI18n::localizedString(u"asset_tips_no_auth"_s));
    YLViewController::viewDidLoad();
}

void YLAssetWelcomeViewController::updateLocalizedString()
{
    if (!m_welcomeTitleView)
        return;
    m_welcomeTitleView->setText(YLI18n::localizedString(u"asset_view_welcome_title"_s));
    m_welcomeTipsView->setText(YLI18n::localizedString(u"asset_view_welcome_tips"_s));
    m_createLibraryBtnView->setText(YLI18n::localizedString(u"asset_view_welcome_button_new_library"_s));
}

void YLAssetWelcomeViewController::updateView(const QString& key, const QVariant&)
{
    // The pointer becomes null when the model is destroyed, and is also null before viewDidLoad
    // has fetched it.
    if (!m_homeViewModel)
        return;
    if (key == ASSET_UPDATE_VIEW_HOME_USERAVATAR)
        m_userAvatarView->setIcon(QIcon(QPixmap::fromImage(m_homeViewModel->userAvatar())));
    else if (key == ASSET_UPDATE_VIEW_HOME_LIBRARIES && !m_homeViewModel->libraries().isEmpty())
        navigatorByPath(u"/asset/home"_s, std::nullopt);
}

void YLAssetWelcomeViewController::showMoreMenu()
{
    // The menu opens at the avatar's top left corner, and popup() returns without waiting for a
    // choice.
    m_accountMenu->popup(m_userAvatarView->mapToGlobal(QPoint(0, 0)));
}

void YLAssetWelcomeViewController::createLibrary()
{
    openDialog(YLAssetScenes::Storyboard, u"YLAssetCreateLibraryViewController"_s);
}

void YLAssetWelcomeViewController::changeTeam()
{
    openDialog(YLAssetScenes::Storyboard, u"YLAssetChangeTeamViewController"_s);
}

void YLAssetWelcomeViewController::changeUser()
{
    YLAssetHomeViewController::changeUserFrom(this);
}
