#pragma once

#include "Application/Design/View/Guide/YLDesignGuideDelegate.h"
#include "Application/Design/View/Notice/YLDesignPluginUpgradeDelegate.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "YLCore/UIComponent/YLCheckboxDelegate.h"
#include "YLCore/YLViewController.h"

#include <QMenu>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class YLCheckbox;
class YLKitBox;

// "/design/home": team, app, group, upload range, device platform and size and the source-file
// option, and the upload button that hands the choice over to the progress page (or the lint step).
// The design window keeps the view model, so a new home page shows what the last one chose.
class YLDesignHomeViewController final : public YLViewController,
                                         public YLCheckboxDelegate,
                                         public YLDesignGuideDelegate,
                                         public YLDesignPluginUpgradeDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignHomeViewController)

public:
    explicit YLDesignHomeViewController(QWidget* parent = nullptr);
    ~YLDesignHomeViewController() override;

    // "%d.%@" numbered from 1; from 9 teams on "%02d.%@", from 99 on "%03d.%@".
    static QStringList teamTitles(const QStringList& names);

    void updateLocalizedString() override;
    void updateView(const QString& key, const QVariant& param) override;

    // Actions of the controls.
    void changeTeam(int index);
    void viewUserInfo();
    void changeUser();
    void selectApp();
    void selectGroup();
    void changeUploadType(int index);
    void changeDeviceType(int index);
    void changeDeviceSize(int index);
    void changeUploadFile(bool on);
    void goDesignHome();
    void showMoreMenu();
    void setting();
    void viewTutorial();
    void refresh();
    void designUpload();
    void viewFeedback();
    void updatePlugin();
    void upgradePluginNow(const QVariantMap& versionInfo) override;
    void cancelUploadSourceFile();
    void checkStateChange(YLCheckbox* checkbox) override;

    // Document events of the window.
    void handleSelectedDocument(const QVariant& param);
    void handleSelectionChanged(const QVariant& param);

    // The first-run guide's steps, 0 to 4, each a popover at its control; done and skip end it for good.
    void nextStepGuide(int step) override;
    void viewGuideDone() override;
    void skipGuide() override;
    YLViewController* guideViewController() const { return m_guideViewController; }

    YLDesignHomeViewModel* viewModel() const { return m_viewModel; }
    QMenu* userMenu() const { return m_userMenu; }
    QMenu* moreMenu() const { return m_moreMenu; }

protected:
    void viewDidLoad() override;

private:
    void buildViews();
    void attachViewModel(YLDesignHomeViewModel* viewModel);
    void createMenuView();
    void showVersion();
    void updateTeams();
    void updateUploadTypes();
    void updateDeviceTypes();
    void updateDeviceSizes();
    void dismissGuide();
    void handOver();
    void loadingEnded();

    QPointer<QPushButton> m_userAvatarView;
    QPointer<QComboBox> m_teamSelectorView;
    QPointer<QPushButton> m_refreshBtnView;
    QPointer<QPushButton> m_appSelectorView;
    QPointer<QPushButton> m_groupSelectorView;
    QPointer<QComboBox> m_uploadTypeSelectorView;
    QPointer<QComboBox> m_deviceTypeSelectorView;
    QPointer<QComboBox> m_deviceSizeSelectorView;
    QPointer<YLCheckbox> m_uploadSourceFileView;
    QPointer<QPushButton> m_moreMenuBtnView;
    QPointer<QLabel> m_pluginVersionTextView;
    QPointer<QPushButton> m_pluginVersionBtnView;
    QPointer<YLKitBox> m_pluginVersionDotView;
    QPointer<QPushButton> m_feedbackBtnView;
    QPointer<QLabel> m_appLabelView;
    QPointer<QLabel> m_uploadTypeLabelView;
    QPointer<QLabel> m_deviceSizeLabelView;
    QPointer<QPushButton> m_uploadBtnView;
    QPointer<QPushButton> m_appHomeBtnView;
    // An upload asked for while the chosen app's groups were still coming.
    bool m_uploadAfterGroups = false;
    QPointer<QMenu> m_userMenu;
    QPointer<QMenu> m_moreMenu;
    QPointer<YLViewController> m_guideViewController;
    // Owned by the design window once handed to it; by this page until then.
    QPointer<YLDesignHomeViewModel> m_viewModel;
    // Pop-ups being refilled report no change.
    bool m_filling = false;
};
