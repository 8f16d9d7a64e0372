/*
 * Lays out the asset home page and connects its toolbar, search field, group tree and resource
 * pane to one view model, which the window can keep between pages. User actions change the view
 * model or open dialogs, while string keys passed to updateView decide which view is redrawn. Some
 * keys start the next request: teams lead to libraries, and libraries lead to the library's info.
 * On load, the widgets must exist before the view model is bound and the tree and pane are
 * attached; only then is data requested or, for a kept view model, shown again.
 */
#include "Application/Asset/View/YLAssetHomeViewController.h"

#include "Application/Asset/View/List/YLAssetResourceBoxView.h"
#include "Application/Asset/View/Tree/YLAssetClassifyTreeView.h"
#include "Application/Asset/View/YLAssetScenes.h"
#include "Application/Asset/View/YLAssetWindow.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLRequest.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPlainText.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QString text(const QString& key)
{
    return YLI18n::localizedString(key);
}

QPushButton* iconButton(QWidget* parent, const QString& objectName, const QRect& frame, const QString& glyph)
{
    QPushButton* button = YLPageKit::linkButton(parent, objectName, frame);
    button->setText(glyph);
    return button;
}

// Begin-editing of the search field: the clear icon shows when there is text.
class YLSearchFocusFilter final : public QObject
{
public:
    // The input owns this filter, so the plain input pointer lasts as long as the filter does. The
    // clear button can be deleted separately and is therefore tracked by a QPointer.
    YLSearchFocusFilter(QLineEdit* input, QPushButton* clear) : QObject(input), m_input(input), m_clear(clear) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_input && event->type() == QEvent::FocusIn && m_clear)
            m_clear->setVisible(!m_input->text().isEmpty());
        // The filter only watches: returning false lets the input process the focus event as
        // usual.
        return false;
    }

private:
    QLineEdit* m_input;
    QPointer<QPushButton> m_clear;
};

} // namespace

YLAssetHomeViewController::YLAssetHomeViewController(QWidget* parent) : YLViewController(parent) {}

YLAssetHomeViewController::~YLAssetHomeViewController() = default;

// Finds the view model kept by the page's asset window, or makes one when the window holds none or
// is of another type. The created flag tells the caller whether data must be loaded for the first
// time.
YLAssetHomeViewModel* YLAssetHomeViewController::windowViewModel(YLViewController* page, bool* created)
{
    auto* window = qobject_cast<YLAssetWindow*>(page->window());
    YLAssetHomeViewModel* viewModel = window ? qobject_cast<YLAssetHomeViewModel*>(window->homeViewModel()) : nullptr;
    if (created)
        *created = !viewModel;
    if (!viewModel) {
        viewModel = new YLAssetHomeViewModel(page->request());
        // An asset window receives the new view model so that later pages find it. Otherwise the
        // page becomes its parent and deletes it along with itself.
        if (window)
            window->setHomeViewModel(viewModel);
        else
            viewModel->setParent(page);
    }
    return viewModel;
}

QMenu* YLAssetHomeViewController::createAccountMenu(YLViewController* page, YLAssetHomeViewModel* viewModel)
{
    auto* menu = new QMenu(page);
    menu->setObjectName(u"accountMenu"_s);
    const QString email = viewModel->userInfo().email;
    // The phone number stands in when the email is empty. The entry is disabled because it only
    // shows who is signed in.
    QAction* account = menu->addAction(YLPlainText::buttonText(email.isEmpty() ? viewModel->userInfo().phone : email));
    account->setObjectName(u"accountItem"_s);
    account->setEnabled(false);
    menu->addSeparator();
    QAction* team = menu->addAction(text(u"asset_view_avatar_dropmenu_change_team"_s));
    team->setObjectName(u"changeTeamItem"_s);
    // Using the page as the connection's context ends the connection when the page is destroyed,
    // so the captured pointer is not used after that.
    connect(team, &QAction::triggered, page,
            [page] { page->openDialog(YLAssetScenes::Storyboard, u"YLAssetChangeTeamViewController"_s); });
    QAction* user = menu->addAction(text(u"asset_view_avatar_dropmenu_change_user"_s));
    user->setObjectName(u"changeUserItem"_s);
    connect(user, &QAction::triggered, page, [page] { changeUserFrom(page); });
    return menu;
}

void YLAssetHomeViewController::changeUserFrom(YLViewController* page)
{
    YLLoginCache::signOut(page->request());
    // Dropping the window's view model before going to the login page makes the next home page
    // create a new one and load its data, instead of reusing the previous user's avatar and
    // libraries.
    if (auto* window = qobject_cast<YLAssetWindow*>(page->window()))
        window->setHomeViewModel(nullptr);
    page->navigatorByPath(u"/login/online"_s, std::nullopt);
}

void YLAssetHomeViewController::buildViews()
{
    setObjectName(u"YLAssetHomeViewController"_s);
    // The size has to be settled here, because the frames below are computed once from the width
    // and height.
    if (width() < 100)
        resize(YLAssetWindow::PanelSize);
    const int w = width();
    const int h = height();
    m_libSelectorView = new QComboBox(this);
    m_libSelectorView->setObjectName(u"libSelectorView"_s);
    m_libSelectorView->setGeometry(16, 10, 200, 28);
    m_refreshView = iconButton(this, u"refreshBtnView"_s, QRect(222, 12, 24, 24), u"↻"_s);
    m_libraryHomeView = iconButton(this, u"libraryHomeBtnView"_s, QRect(248, 12, 24, 24), u"⌂"_s);
    m_readonlyImageView = new QLabel(this);
    m_readonlyImageView->setObjectName(u"readonlyImageView"_s);
    m_readonlyImageView->setGeometry(278, 14, 20, 20);
    m_readonlyImageView->setPixmap(YLAssets::loadImage(u"yl_icon_asset_readonly"_s).pixmap(16, 16));
    // When the icon yields no pixmap, a text glyph takes its place so that a read-only library
    // still has a visible mark.
    if (m_readonlyImageView->pixmap().isNull()) {
        m_readonlyImageView->setTextFormat(Qt::PlainText);
        m_readonlyImageView->setText(u"⊘"_s);
    }
    m_showSearchView = iconButton(this, u"showSearchBtnView"_s, QRect(w - 210, 12, 24, 24), u"⌕"_s);
    m_createLibBtnView = YLPageKit::primaryButton(this, u"createLibBtnView"_s, QRect(w - 180, 10, 130, 28));
    m_userAvatarView = new QPushButton(this);
    m_userAvatarView->setObjectName(u"userAvatarView"_s);
    m_userAvatarView->setGeometry(w - 44, 10, 28, 28);
    m_userAvatarView->setIconSize(QSize(24, 24));
    m_userAvatarView->setStyleSheet(u"QPushButton { border: 1.5px solid white; border-radius: 10px; }"_s);

    // Fills the gap between the left icons and the right buttons. At a page width of 1000 the box
    // is 478 wide and ends at 784, just before the search button at 790.
    m_searchBoxView = YLPageKit::box(this, u"searchBoxView"_s, QRect(306, 8, w - 306 - 216, 32));
    m_searchInputView = new QLineEdit(m_searchBoxView);
    m_searchInputView->setObjectName(u"searchInputView"_s);
    // Leaves 56 for two icons: in a box of 478 the input ends at 422, the clear icon starts at 424
    // and the hide icon at 450.
    m_searchInputView->setGeometry(0, 2, m_searchBoxView->width() - 56, 28);
    m_clearIconView =
        iconButton(m_searchBoxView, u"clearIconView"_s, QRect(m_searchBoxView->width() - 54, 4, 24, 24), u"×"_s);
    m_hideSearchView =
        iconButton(m_searchBoxView, u"hideSearchBtnView"_s, QRect(m_searchBoxView->width() - 28, 4, 24, 24), u"✕"_s);
    // Installed only after the clear button exists, since the filter takes its pointer on
    // construction.
    m_searchInputView->installEventFilter(new YLSearchFocusFilter(m_searchInputView, m_clearIconView));

    const int top = 48;
    m_treeBoxView = new YLKitBox(this);
    m_treeBoxView->setObjectName(u"treeBoxView"_s);
    m_treeBoxView->setGeometry(0, top, 220, h - top);
    m_listBoxView = new YLKitBox(this);
    m_listBoxView->setObjectName(u"listBoxView"_s);
    m_listBoxView->setGeometry(220, top, w - 220, h - top);
    // Sits in the strip that viewDidLoad leaves free under the tree. In a box 652 high the tree
    // ends at 612 and this label starts at 622.
    m_pluginVersionView =
        YLPageKit::label(m_treeBoxView, u"pluginVersionView"_s, QRect(12, m_treeBoxView->height() - 30, 196, 20),
                         Qt::AlignLeft | Qt::AlignVCenter, 0);

    // This signal also fires when code changes the selector. The flag filters out changes made by
    // rebuildLibraries, and the index test filters out the -1 of an empty selector.
    connect(m_libSelectorView, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_fillingLibraries && index >= 0)
            changeLibrary(index);
    });
    connect(m_refreshView, &QPushButton::clicked, this, &YLAssetHomeViewController::refreshLibrary);
    connect(m_libraryHomeView, &QPushButton::clicked, this, &YLAssetHomeViewController::viewLibraryHome);
    connect(m_showSearchView, &QPushButton::clicked, this, &YLAssetHomeViewController::showSearch);
    connect(m_hideSearchView, &QPushButton::clicked, this, &YLAssetHomeViewController::hideSearch);
    connect(m_clearIconView, &QPushButton::clicked, this, &YLAssetHomeViewController::clearSearch);
    connect(m_createLibBtnView, &QPushButton::clicked, this, &YLAssetHomeViewController::createLibrary);
    connect(m_userAvatarView, &QPushButton::clicked, this, &YLAssetHomeViewController::moreMenu);
    connect(m_searchInputView, &QLineEdit::textChanged, this, &YLAssetHomeViewController::searchTextChanged);
    // Fires on Return and when the field loses focus. The focus filter brings the icon back on the
    // next focus if text remains.
    connect(m_searchInputView, &QLineEdit::editingFinished, this, [this] {
        if (m_searchBoxView->isVisible())
            m_clearIconView->hide();
    });
}

void YLAssetHomeViewController::viewDidLoad()
{
    // Comes first because updateLocalizedString does nothing while the search input is missing,
    // and the code below uses the widgets directly.
    buildViews();
    YLViewController::viewDidLoad();
    m_libSelectorView->clear();
    // These start hidden: showSearch reveals the search box, while rebuildLibraries decides on the
    // other two once the role and the selected library are known.
    m_searchBoxView->hide();
    m_readonlyImageView->hide();
    m_createLibBtnView->hide();

    bool created = false;
    m_viewModel = windowViewModel(this, &created);
    bindViewModel(m_viewModel);

    m_accountMenu = createAccountMenu(this, m_viewModel);

    m_treeView = new YLAssetClassifyTreeView(m_treeBoxView);
    m_treeView->setGeometry(0, 0, m_treeBoxView->width(), m_treeBoxView->height() - 40);
    m_treeView->createListView();
    m_treeView->setHomeViewModel(m_viewModel);
    connect(m_treeView, &YLAssetClassifyTreeView::dialogRequested, this,
            [this](const QString& viewControllerID, const QVariantMap& param) {
                openDialog(YLAssetScenes::Storyboard, viewControllerID, param);
            });
    connect(m_treeView, &YLAssetClassifyTreeView::viewUpdateRequested, this,
            [this](const QString& key) { updateView(key, QVariant()); });

    // The pane gets its size and view model before createView builds its content, and
    // setResourcePane then stores and shows it.
    auto* pane = new YLAssetResourceBoxView(m_listBoxView);
    pane->resize(m_listBoxView->size());
    pane->setHomeViewModel(m_viewModel);
    pane->createView();
    setResourcePane(pane);

    // A new view model has nothing to show, so the avatar and teams are requested. A kept one
    // already holds data, so its update keys are replayed to fill this page's new widgets.
    if (created) {
        m_viewModel->loadUserAvatar();
        m_viewModel->getAllTeams();
    } else {
        updateView(ASSET_UPDATE_VIEW_HOME_LIBRARIES, QVariant());
        updateView(ASSET_UPDATE_VIEW_HOME_USERAVATAR, QVariant());
    }

    m_viewModel->getPluginLastVersion();
    // Both values go into a single arg call, so a placeholder inside the name would not be
    // replaced by the version. An absent version becomes empty text.
    m_pluginVersionView->setText(
        u"%1 %2"_s.arg(text(u"asset_view_home_plugin_name"_s), YLPluginConfigs::pluginVersion().value_or(QString())));
}

void YLAssetHomeViewController::updateLocalizedString()
{
    if (!m_searchInputView)
        return;
    m_searchInputView->setPlaceholderText(text(u"asset_view_home_search_input_placeholder"_s));
    m_createLibBtnView->setText(text(u"asset_view_home_button_new_library"_s));
    m_showSearchView->setToolTip(text(u"asset_view_home_search_input_placeholder"_s));
    // At a page width of 1000 the wider button runs from 787 to 950, keeping the right edge of the
    // 130-wide one, and the search icon moves left to 757.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        // Wider for the English title, keeping the right edge clear of the avatar.
        YLPageKit::setX(m_createLibBtnView, width() - 44 - 6 - 163);
        YLPageKit::setWidth(m_createLibBtnView, 163);
        YLPageKit::setX(m_showSearchView, width() - 44 - 6 - 163 - 30);
    }
}

// Replaces the pane in the list box; a null pane just removes the current one. Passing the current
// pane again must return early, or it would be scheduled for deletion while still in use.
void YLAssetHomeViewController::setResourcePane(QWidget* pane)
{
    if (m_listView == pane)
        return;
    // Deferred deletion lets the old pane finish if the call came from one of its own handlers.
    if (m_listView)
        m_listView->deleteLater();
    m_listView = pane;
    if (!pane)
        return;
    pane->setParent(m_listBoxView);
    pane->setGeometry(0, 0, m_listBoxView->width(), m_listBoxView->height());
    // A widget given a new parent, or added to a parent already on screen, stays hidden until
    // shown explicitly.
    pane->show();
}

// Maps an update key to the views it concerns. Unknown keys are ignored, and so is every key while
// there is no view model.
void YLAssetHomeViewController::updateView(const QString& key, const QVariant& param)
{
    if (!m_viewModel)
        return;
    // A parameter that is not a map becomes an empty map, so missing entries read as defaults,
    // such as index 0.
    const QVariantMap values = param.toMap();
    if (key == ASSET_UPDATE_VIEW_HOME_USERAVATAR) {
        m_userAvatarView->setIcon(QIcon(QPixmap::fromImage(m_viewModel->userAvatar())));
    } else if (key == ASSET_UPDATE_VIEW_HOME_TEAMS) {
        m_viewModel->getAllLibraries();
    } else if (key == ASSET_UPDATE_VIEW_HOME_LIBRARIES) {
        // Runs before the library info is requested, so the selector and the editable state
        // already match the selected library.
        rebuildLibraries();
        m_viewModel->getLibraryInfo();
    } else if (key == ASSET_UPDATE_VIEW_HOME_TREE) {
        m_treeView->updateData(m_viewModel->treeData());
    } else if (key == ASSET_UPDATE_VIEW_HOME_LIST) {
        emit resourcePaneUpdateRequested();
        // The pane is held as a plain widget, so its updateView is called by name. It must stay a
        // slot or invokable method; otherwise the call fails at run time, not at compile time.
        if (m_listView)
            QMetaObject::invokeMethod(m_listView, "updateView");
    } else if (key == ASSET_UPDATE_VIEW_HOME_TREE_INSERT) {
        // Insertion and removal touch single rows, whereas the tree key hands over the whole data
        // again.
        m_treeView->insertItemAtIndex(values.value(u"index"_s).toInt(),
                                      values.value(u"parent"_s).value<YLAssetTreeNodePtr>(),
                                      values.value(u"node"_s).value<YLAssetTreeNodePtr>());
    } else if (key == ASSET_UPDATE_VIEW_HOME_TREE_REMOVE) {
        m_treeView->removeItemAtIndex(values.value(u"index"_s).toInt(),
                                      values.value(u"parent"_s).value<YLAssetTreeNodePtr>());
    } else if (key == ASSET_MESSAGE_VIEW) {
        // Toasts and dialogs the resource pane and its dialogs ask for.
        message(values.value(u"message"_s).toString());
    } else if (key == ASSET_DIALOG_VIEW) {
        openDialog(YLAssetScenes::Storyboard, values.value(u"viewControllerID"_s).toString(), values.value(u"param"_s));
    }
}

void YLAssetHomeViewController::rebuildLibraries()
{
    // Clearing, adding the first item and setting the index can each emit currentIndexChanged.
    // Without the flag, every one of them would be taken for a user's choice and call
    // changeLibrary.
    m_fillingLibraries = true;
    m_libSelectorView->clear();
    int selected = 0;
    for (int i = 0; i < m_viewModel->libraries().size(); ++i) {
        const YLAssetLibInfo& library = m_viewModel->libraries().at(i);
        m_libSelectorView->addItem(library.name);
        // Matches by _id because a reloaded list may have another order: if the selected library
        // is now third, the index becomes 2. Without a match the first row is used, and an empty
        // list gives -1.
        if (m_viewModel->selectedLibrary() && library._id == m_viewModel->selectedLibrary()->_id)
            selected = i;
    }
    m_libSelectorView->setCurrentIndex(m_viewModel->libraries().isEmpty() ? -1 : selected);
    m_fillingLibraries = false;
    const QString role = m_viewModel->roleInTeam();
    // Only these two roles hide the button; any other value shows it.
    m_createLibBtnView->setVisible(role != u"guest"_s && role != u"observer"_s);
    // Having no selected library counts as not editable, so the read-only mark is shown.
    const bool editable = m_viewModel->selectedLibrary() ? m_viewModel->selectedLibrary()->editable : false;
    m_viewModel->setIsEditable(editable);
    m_readonlyImageView->setVisible(!editable);
}

void YLAssetHomeViewController::moreMenu()
{
    // The point is the avatar's lower left corner in screen coordinates, so the menu opens right
    // below it. Unlike exec, popup returns at once.
    m_accountMenu->popup(m_userAvatarView->mapToGlobal(QPoint(0, m_userAvatarView->height())));
}

// Reached only by a user's choice in the selector. Editability belongs to the library, so it is
// worked out again here in the same way as in rebuildLibraries.
void YLAssetHomeViewController::changeLibrary(int index)
{
    m_viewModel->changeLibrary(index);
    const bool editable = m_viewModel->selectedLibrary() ? m_viewModel->selectedLibrary()->editable : false;
    m_viewModel->setIsEditable(editable);
    m_readonlyImageView->setVisible(!editable);
}

void YLAssetHomeViewController::createLibrary()
{
    openDialog(YLAssetScenes::Storyboard, u"YLAssetCreateLibraryViewController"_s);
}

void YLAssetHomeViewController::showSearch()
{
    // Emptying the field would otherwise emit textChanged and run searchTextChanged, setting the
    // key and updating the list before the search has begun.
    m_searchInputView->blockSignals(true);
    m_searchInputView->clear();
    m_searchInputView->blockSignals(false);
    m_searchBoxView->show();
    m_clearIconView->hide();
    m_viewModel->setIsSearch(true);
    // Focus triggers the filter, which finds the field empty and keeps the clear icon hidden.
    m_searchInputView->setFocus();
}

void YLAssetHomeViewController::hideSearch()
{
    // The typed text stays in the hidden field; showSearch empties it the next time.
    m_searchBoxView->hide();
    m_viewModel->setIsSearch(false);
}

void YLAssetHomeViewController::clearSearch()
{
    // With signals blocked, searchTextChanged does not run, so the key is reset and the list
    // updated just once, below. Search mode stays on, unlike in hideSearch.
    m_searchInputView->blockSignals(true);
    m_searchInputView->clear();
    m_searchInputView->blockSignals(false);
    m_clearIconView->hide();
    m_viewModel->setSearchKey(QString());
    updateView(ASSET_UPDATE_VIEW_HOME_LIST, QVariant());
}

void YLAssetHomeViewController::searchTextChanged(const QString& value)
{
    // Text is ignored only if the box is hidden and search mode is off. Visibility alone is not
    // enough, as isVisible is also false while a parent is hidden.
    if (!m_searchBoxView->isVisible() && !m_viewModel->isSearch())
        return;
    m_clearIconView->setVisible(!value.isEmpty());
    // The icon follows the raw text but the key is trimmed: " logo " searches for "logo", while
    // two spaces show the icon and give an empty key.
    m_viewModel->setSearchKey(value.trimmed());
    updateView(ASSET_UPDATE_VIEW_HOME_LIST, QVariant());
}

// Teams are not requested again. When the libraries key arrives, rebuildLibraries finds the
// selected library by its _id, so the choice survives a changed order.
void YLAssetHomeViewController::refreshLibrary()
{
    m_viewModel->loadUserAvatar();
    m_viewModel->getAllLibraries();
}

void YLAssetHomeViewController::viewLibraryHome()
{
    m_viewModel->goLibraryHome();
}

void YLAssetHomeViewController::changeTeam()
{
    openDialog(YLAssetScenes::Storyboard, u"YLAssetChangeTeamViewController"_s);
}

void YLAssetHomeViewController::changeUser()
{
    // Shares its path with the account menu's entry, so both sign out and drop the view model in
    // the same order.
    changeUserFrom(this);
}
