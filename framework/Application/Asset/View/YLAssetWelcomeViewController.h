#pragma once

#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/YLViewController.h"

#include <QMenu>
#include <QPointer>

class QLabel;
class QMenu;
class QPushButton;
class YLAssetHomeViewModel;

// "/asset/welcome": the selected team has no asset library yet; invites the user to create one and
// goes to the home page as soon as the view model reports libraries.
class YLAssetWelcomeViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetWelcomeViewController)

public:
    explicit YLAssetWelcomeViewController(QWidget* parent = nullptr);
    ~YLAssetWelcomeViewController() override;

    void updateLocalizedString() override;
    void updateView(const QString& key, const QVariant& param) override;
    void showMoreMenu();
    void createLibrary();
    void changeTeam();
    void changeUser();

    YLAssetHomeViewModel* homeViewModel() const { return m_homeViewModel; }
    QMenu* accountMenu() const { return m_accountMenu; }

protected:
    void viewDidLoad() override;

private:
    QPointer<YLAssetHomeViewModel> m_homeViewModel;
    QPointer<QLabel> m_welcomeTitleView;
    QPointer<QLabel> m_welcomeTipsView;
    QPointer<QPushButton> m_createLibraryBtnView;
    QPointer<QPushButton> m_userAvatarView;
    QPointer<QMenu> m_accountMenu;
};
