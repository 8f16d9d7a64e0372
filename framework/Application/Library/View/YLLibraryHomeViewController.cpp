/*
 * Builds the library home page in code, hands its clicks to the view model and redraws the parts
 * whose data has changed. viewDidLoad makes the widgets, then the view model, the list and the
 * menus, since the later steps use what the earlier ones made. Fresh data comes in through
 * updateView, where a key tells which part of the page to refill from the view model. An upload
 * runs as dialogs that the view model asks for by signal; the page opens them, relays their
 * answers and keeps hold of the progress dialog to feed and close it.
 */
#include "Application/Library/View/YLLibraryHomeViewController.h"

#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLRequest.h"
#include "Application/Library/View/YLLibraryHomeListView.h"
#include "Application/Library/View/YLLibraryScenes.h"
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUploadFlow.h"
#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPlainText.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QString text(const QString& key)
{
    return YLI18n::localizedString(key);
}

} // namespace

YLLibraryHomeViewController::YLLibraryHomeViewController(QWidget* parent) : YLViewController(parent) {}

YLLibraryHomeViewController::~YLLibraryHomeViewController() = default;

// Lays the widgets out at fixed places in a 520 by 512 page and wires their signals. The slots use
// the view model, which viewDidLoad makes only afterwards, so nothing here may set one off.
void YLLibraryHomeViewController::buildViews()
{
    setObjectName(u"YLLibraryHomeViewController"_s);
    resize(520, 512);
    m_teamSelectorView = new QComboBox(this);
    m_teamSelectorView->setObjectName(u"teamSelectorView"_s);
    m_teamSelectorView->setGeometry(20, 10, 220, 28);
    m_refreshView = YLPageKit::linkButton(this, u"refreshBtnView"_s, QRect(246, 12, 24, 24));
    m_refreshView->setText(u"↻"_s);
    m_moreMenuView = YLPageKit::linkButton(this, u"moreMenuView"_s, QRect(434, 10, 28, 28));
    m_moreMenuView->setText(u"⋯"_s);
    m_userAvatarView = new QPushButton(this);
    m_userAvatarView->setObjectName(u"userAvatarView"_s);
    m_userAvatarView->setGeometry(472, 10, 28, 28);
    m_userAvatarView->setIconSize(QSize(24, 24));
    // Round, clipped, with a white border.
    m_userAvatarView->setStyleSheet(u"QPushButton { border: 1.5px solid white; border-radius: 10px; }"_s);
    m_pluginVersionView =
        YLPageKit::label(this, u"pluginVersionView"_s, QRect(20, 482, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, 0);
    m_pluginVersionView->setWordWrap(false);
    m_uploadBtnView = YLPageKit::primaryButton(this, u"library_upload_btn"_s, QRect(380, 478, 120, 28));

    // The empty state over the list's place.
    QWidget* empty = YLPageKit::box(this, u"library_list_empty"_s, QRect(20, 42, 480, 420));
    YLPageKit::label(empty, u"emptyTitleView"_s, QRect(40, 140, 400, 26), Qt::AlignCenter, 15);
    YLPageKit::label(empty, u"emptyContentView"_s, QRect(40, 172, 400, 44), Qt::AlignCenter, 0);
    QPushButton* emptyUpload = YLPageKit::primaryButton(empty, u"emptyUploadBtnView"_s, QRect(170, 230, 140, 30));

    // Refilling the box emits this signal too, so m_fillingTeams separates a refill from a user's
    // pick. An emptied box reports index -1, which is no team and is dropped.
    connect(m_teamSelectorView, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_fillingTeams && index >= 0)
            changeTeam(index);
    });
    connect(m_refreshView, &QPushButton::clicked, this, &YLLibraryHomeViewController::homeRefresh);
    connect(m_moreMenuView, &QPushButton::clicked, this, &YLLibraryHomeViewController::viewMoreMenu);
    connect(m_userAvatarView, &QPushButton::clicked, this, &YLLibraryHomeViewController::viewUserInfo);
    connect(m_uploadBtnView, &QPushButton::clicked, this, &YLLibraryHomeViewController::uploadLibrary);
    connect(emptyUpload, &QPushButton::clicked, this, &YLLibraryHomeViewController::uploadLibrary);
}

void YLLibraryHomeViewController::viewDidLoad()
{
    buildViews();
    YLViewController::viewDidLoad();
    m_teamSelectorView->clear();

    // Bound and connected before the first load below, so that an answer finds its listener in
    // place.
    m_viewModel = new YLLibraryHomeViewModel(request(), this);
    bindViewModel(m_viewModel);
    connect(m_viewModel, &YLLibraryHomeViewModel::dialogRequested, this,
            &YLLibraryHomeViewController::openUploadDialog);
    connect(m_viewModel, &YLLibraryHomeViewModel::progressDialogCloseRequested, this,
            &YLLibraryHomeViewController::closeProgressDialog);
    // The dialog gets its type and value as a map under an empty key. With no progress dialog open
    // the value is dropped.
    connect(
        m_viewModel, &YLLibraryHomeViewModel::uploadProgressChanged, this, [this](const QString& type, double value) {
            if (m_progressViewController)
                m_progressViewController->updateView(QString(), QVariantMap{{u"type"_s, type}, {u"value"_s, value}});
        });
    m_viewModel->loadUserAvatar();
    m_viewModel->getTeamsAndDefaultTeam();

    m_listView = new YLLibraryHomeListView(this, request());
    m_listView->createListView(this);

    // The user menu reads the account from the view model, so this has to follow its creation.
    createMenuView();
    m_viewModel->getPluginLastVersion();

    // An unknown version leaves just "Library " with nothing after it; a version 1.2.3 gives
    // "Library 1.2.3". For Pd the localized plug-in name and a space go in front.
    QString version = u"Library %1"_s.arg(YLPluginConfigs::pluginVersion().value_or(QString()));
    if (YLPluginConfigs::isPd())
        version = u"%1 %2"_s.arg(text(u"common_view_pd_plugin_name"_s), version);
    m_pluginVersionView->setText(version);
    QFont font = m_pluginVersionView->font();
    font.setPointSize(13);
    m_pluginVersionView->setFont(font);
    // Measured with the font just set on the label, so the width fits the text as drawn, with 2
    // pixels to spare.
    YLPageKit::setWidth(m_pluginVersionView, QFontMetrics(font).horizontalAdvance(version) + 2);
}

// Both menus are made once, from viewDidLoad, and popped up again on each click. The account line
// therefore shows the user as known at that moment.
void YLLibraryHomeViewController::createMenuView()
{
    m_userMenu = new QMenu(this);
    m_userMenu->setObjectName(u"userMenu"_s);
    const QString email = m_viewModel->userInfo().email;
    // The phone number stands in when the account has no email. The item is disabled because it
    // only displays the account.
    QAction* account =
        m_userMenu->addAction(YLPlainText::buttonText(email.isEmpty() ? m_viewModel->userInfo().phone : email));
    account->setEnabled(false);
    QAction* switchUser = m_userMenu->addAction(text(u"library_view_home_menu_switch_user"_s));
    switchUser->setObjectName(u"switchUserItem"_s);
    connect(switchUser, &QAction::triggered, this, &YLLibraryHomeViewController::changeUser);

    m_moreMenu = new QMenu(this);
    m_moreMenu->setObjectName(u"moreMenu"_s);
    QAction* teamHome = m_moreMenu->addAction(text(u"library_view_home_menu_team_home"_s));
    teamHome->setObjectName(u"teamHomeItem"_s);
    connect(teamHome, &QAction::triggered, this, &YLLibraryHomeViewController::goLibraryHome);
    QAction* help = m_moreMenu->addAction(text(u"library_view_home_menu_look_help"_s));
    help->setObjectName(u"helpItem"_s);
    connect(help, &QAction::triggered, this, &YLLibraryHomeViewController::getHelp);
}

void YLLibraryHomeViewController::updateLocalizedString()
{
    // A call before buildViews finds no button and does nothing.
    if (!m_uploadBtnView)
        return;
    m_uploadBtnView->setText(text(u"library_view_home_button_upload"_s));
    // The English title needs more room, so the button grows to the left: 380 + 120 and 326 + 174
    // both end at x 500, which keeps the right margin.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setX(m_uploadBtnView, 326);
        YLPageKit::setWidth(m_uploadBtnView, 174);
    }
}

// The key only says what changed; the data itself is read from the view model, and the second
// argument is ignored. An unknown key changes nothing.
void YLLibraryHomeViewController::updateView(const QString& key, const QVariant&)
{
    if (key == LIBRARY_UPDATE_VIEW_HOME_USERAVATAR) {
        m_userAvatarView->setIcon(QIcon(QPixmap::fromImage(m_viewModel->userAvatar())));
    } else if (key == LIBRARY_UPDATE_VIEW_HOME_TEAMS) {
        // Adding items to an emptied box selects row 0, which would call changeTeam(0) before the
        // real selection is put back. The flag holds until the right row is set.
        m_fillingTeams = true;
        m_teamSelectorView->clear();
        m_teamSelectorView->addItems(YLLibraryHomeViewModel::teamTitles(m_viewModel->teamInfos()));
        const auto& selected = m_viewModel->selectedTeamInfo();
        m_teamSelectorView->setCurrentIndex(
            YLLibraryHomeViewModel::teamIndex(m_viewModel->teamInfos(), selected ? selected->id : QString()));
        m_fillingTeams = false;
    } else if (key == LIBRARY_UPDATE_VIEW_HOME_LIBRARIES) {
        m_listView->refreshListData(m_viewModel->libraries());
    }
}

// The index is a row of the team box, whose titles were made from the view model's teamInfos, so
// both must keep the same order.
void YLLibraryHomeViewController::changeTeam(int index)
{
    m_viewModel->changeTeam(index);
}

// Imports under way are cancelled before the reload, so a refresh gives up their downloads. Avatar
// and teams are then requested as on the first load.
void YLLibraryHomeViewController::homeRefresh()
{
    m_listView->cancelAllImportFlows();
    m_viewModel->loadUserAvatar();
    m_viewModel->getTeamsAndDefaultTeam();
}

void YLLibraryHomeViewController::viewUserInfo()
{
    // The point (0, height) is the button's lower left corner, so the menu opens just below it.
    // popup returns at once and the choice arrives through the item's signal.
    m_userMenu->popup(m_userAvatarView->mapToGlobal(QPoint(0, m_userAvatarView->height())));
}

void YLLibraryHomeViewController::viewMoreMenu()
{
    m_moreMenu->popup(m_moreMenuView->mapToGlobal(QPoint(0, m_moreMenuView->height())));
}

// Signs out before navigating, so the login page does not open while the old session is still
// held.
void YLLibraryHomeViewController::changeUser()
{
    YLLoginCache::signOut(request());
    navigatorByPath(u"/login/online"_s, std::nullopt);
}

void YLLibraryHomeViewController::goLibraryHome()
{
    m_viewModel->goLibraryHome();
}

void YLLibraryHomeViewController::getHelp()
{
    m_viewModel->getHelp();
}

void YLLibraryHomeViewController::uploadLibrary()
{
    m_viewModel->uploadLibraryStart();
}

void YLLibraryHomeViewController::libraryUploadNextStep(const QString& step, const YLLibraryUploadStepParam& param)
{
    m_viewModel->libraryUploadNextStep(step, param);
}

void YLLibraryHomeViewController::cancelLibraryUpload()
{
    m_viewModel->cancelLibraryUpload();
}

// Gives an empty list until viewDidLoad has made the view model.
QList<YLLibraryInfo> YLLibraryHomeViewController::uploadLibraries() const
{
    return m_viewModel ? m_viewModel->libraries() : QList<YLLibraryInfo>();
}

void YLLibraryHomeViewController::openUploadDialog(const QString& viewControllerID, const QVariant& param)
{
    YLViewController* dialog = openDialog(YLLibraryScenes::Storyboard, viewControllerID, param);
    // Only the progress dialog is remembered, because it is the one that is updated and closed
    // from here.
    if (viewControllerID == u"YLLibraryUploadProgressViewController"_s)
        m_progressViewController = dialog;
}

// The pointer turns null by itself if the dialog is destroyed first, so a late or repeated request
// does nothing.
void YLLibraryHomeViewController::closeProgressDialog()
{
    if (m_progressViewController)
        closeDialog(m_progressViewController);
    m_progressViewController = nullptr;
}
