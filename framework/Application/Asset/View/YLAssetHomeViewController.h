#pragma once

#include "Application/Asset/View/Tree/YLAssetClassifyTreeView.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/YLViewController.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class YLAssetClassifyTreeView;
class YLAssetHomeViewModel;
class YLAssetWindow;
class YLKitBox;

// "/asset/home": the library picker, the account menu, the search bar, the new-library button, the
// read-only badge, the type and group tree on the left and the resource pane on the right. It does
// no service work: actions go to the window's home view model, whose keys it renders.
class YLAssetHomeViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetHomeViewController)

public:
    explicit YLAssetHomeViewController(QWidget* parent = nullptr);
    ~YLAssetHomeViewController() override;

    // The window's home view model, created and stored in the window when it has none; `created` tells which.
    static YLAssetHomeViewModel* windowViewModel(YLViewController* page, bool* created = nullptr);
    // Builds the account menu shared by the home and welcome pages.
    static QMenu* createAccountMenu(YLViewController* page, YLAssetHomeViewModel* viewModel);
    // Drops the window's view model and signs out to the sign-in page.
    static void changeUserFrom(YLViewController* page);

    void updateLocalizedString() override;
    void updateView(const QString& key, const QVariant& param) override;

    // The right box's content: the resource pane fills the box and is told to redraw on the list key.
    void setResourcePane(QWidget* pane);
    QWidget* resourcePane() const { return m_listView; }

    void moreMenu();
    void changeLibrary(int index);
    void createLibrary();
    void showSearch();
    void hideSearch();
    void clearSearch();
    void refreshLibrary();
    void viewLibraryHome();
    void changeTeam();
    void changeUser();

    YLAssetHomeViewModel* viewModel() const { return m_viewModel; }
    YLAssetClassifyTreeView* treeView() const { return m_treeView; }
    QMenu* accountMenu() const { return m_accountMenu; }
    QComboBox* libSelectorView() const { return m_libSelectorView; }

signals:
    // The resource pane redraws the selected group.
    void resourcePaneUpdateRequested();

protected:
    void viewDidLoad() override;

private:
    void buildViews();
    void searchTextChanged(const QString& text);
    void rebuildLibraries();

    QPointer<YLAssetHomeViewModel> m_viewModel;
    QPointer<YLAssetClassifyTreeView> m_treeView;
    QPointer<QWidget> m_listView;
    QPointer<QComboBox> m_libSelectorView;
    QPointer<QPushButton> m_userAvatarView;
    QPointer<YLKitBox> m_treeBoxView;
    QPointer<YLKitBox> m_listBoxView;
    QPointer<QWidget> m_searchBoxView;
    QPointer<QLineEdit> m_searchInputView;
    QPointer<QPushButton> m_clearIconView;
    QPointer<QPushButton> m_showSearchView;
    QPointer<QPushButton> m_hideSearchView;
    QPointer<QPushButton> m_refreshView;
    QPointer<QPushButton> m_libraryHomeView;
    QPointer<QLabel> m_pluginVersionView;
    QPointer<QPushButton> m_createLibBtnView;
    QPointer<QLabel> m_readonlyImageView;
    QPointer<QMenu> m_accountMenu;
    bool m_fillingLibraries = false;
};
