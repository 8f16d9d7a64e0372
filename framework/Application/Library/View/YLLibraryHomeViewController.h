/*
 * Ties the team box, the library list and the upload dialogs to one view model. User actions enter
 * through the public methods, results return through updateView, and the dialogs answer through
 * the delegate overrides. The view model, list and menus are made in viewDidLoad, so their
 * accessors return null before it.
 */
#pragma once

#include "Application/Library/View/Upload/YLLibraryUploadDialogDelegate.h"
#include "YLCore/YLViewController.h"

#include <QMenu>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class YLLibraryHomeListView;
class YLLibraryHomeViewModel;

// "/library/home": the team picker, the user and more menus, the plug-in version, the upload button
// and the list of the chosen team's libraries. It owns its view model and list; the upload dialogs
// talk to it.
class YLLibraryHomeViewController final : public YLViewController, public YLLibraryUploadDialogDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryHomeViewController)

public:
    explicit YLLibraryHomeViewController(QWidget* parent = nullptr);
    ~YLLibraryHomeViewController() override;

    void updateLocalizedString() override;
    void updateView(const QString& key, const QVariant& param) override;

    void changeTeam(int index);
    void homeRefresh();
    void viewUserInfo();
    void viewMoreMenu();
    void changeUser();
    void goLibraryHome();
    void getHelp();

    void uploadLibrary();
    // Called by an upload dialog with its step and input, which go on to the view model unchanged.
    void libraryUploadNextStep(const QString& step, const YLLibraryUploadStepParam& param) override;
    void cancelLibraryUpload() override;
    QList<YLLibraryInfo> uploadLibraries() const override;

    YLLibraryHomeViewModel* viewModel() const { return m_viewModel; }
    YLLibraryHomeListView* listView() const { return m_listView; }
    // Null unless a progress dialog is open.
    YLViewController* progressViewController() const { return m_progressViewController; }
    QMenu* userMenu() const { return m_userMenu; }
    QMenu* moreMenu() const { return m_moreMenu; }

protected:
    void viewDidLoad() override;

private:
    void buildViews();
    void createMenuView();
    void openUploadDialog(const QString& viewControllerID, const QVariant& param);
    void closeProgressDialog();

    // These pointers turn null when Qt destroys the widget, and updateLocalizedString relies on
    // null meaning not built yet.
    QPointer<QComboBox> m_teamSelectorView;
    QPointer<QPushButton> m_userAvatarView;
    QPointer<QPushButton> m_moreMenuView;
    QPointer<QPushButton> m_refreshView;
    QPointer<QLabel> m_pluginVersionView;
    QPointer<QPushButton> m_uploadBtnView;
    QPointer<QMenu> m_userMenu;
    QPointer<QMenu> m_moreMenu;
    YLLibraryHomeListView* m_listView = nullptr;   // child
    YLLibraryHomeViewModel* m_viewModel = nullptr; // child
    // Held weakly, since the dialog can be destroyed without closeProgressDialog.
    QPointer<YLViewController> m_progressViewController;
    // True only while updateView refills the team box, so that the refill is not taken for a
    // user's choice.
    bool m_fillingTeams = false;
};
