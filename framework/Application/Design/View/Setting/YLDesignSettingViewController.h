/*
 * Declares the settings page, which acts as the delegate of its own checkboxes and holds a view
 * model for the stored values. The private helpers build the rows during viewDidLoad, and the
 * public slots handle the buttons.
 */
#pragma once

#include "YLCore/UIComponent/YLCheckboxDelegate.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;
class YLCheckbox;
class YLDesignSettingViewModel;

// "/design/settings": the nine upload options, each stored the moment it is clicked.
class YLDesignSettingViewController final : public YLViewController, public YLCheckboxDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSettingViewController)

public:
    explicit YLDesignSettingViewController(QWidget* parent = nullptr);
    ~YLDesignSettingViewController() override;

    // Null before viewDidLoad, which creates the model.
    YLDesignSettingViewModel* viewModel() const;

    void updateLocalizedString() override;
    // Finds the setting through a property on the checkbox, so any checkbox passed in must come
    // from addCheckbox.
    void checkStateChange(YLCheckbox* checkbox) override;
    void goBackHome();
    void openAutoDeleteTips();
    void openCloseCoverTips();
    void openIdentifyByNameTips();
    void openMarkAreaTips();

protected:
    void viewDidLoad() override;

private:
    // Needs m_viewModel to be set, as it reads the starting state from it.
    YLCheckbox* addCheckbox(const QString& objectName, const QString& settingName, int y);
    QPushButton* addTipsButton(const QString& objectName, int x, int y);

    // The QPointer members here do not own their objects; they are null until viewDidLoad and
    // become null again if the object is destroyed.
    QPointer<YLDesignSettingViewModel> m_viewModel;
    QPointer<QPushButton> m_backBtnView;
    QPointer<QLabel> m_settingsTitleView;
    QPointer<QLabel> m_uploadTitleView;
    QPointer<QLabel> m_coverTitleView;
    QPointer<QLabel> m_otherTitleView;
    QPointer<YLCheckbox> m_isUploadHQDesignView;
    QPointer<YLCheckbox> m_isUploadHDSliceView;
    QPointer<YLCheckbox> m_isUploadSymbolArtboardView;
    QPointer<YLCheckbox> m_isAutoCheckDeletedArtboardView;
    QPointer<YLCheckbox> m_uploadArtboardNumber;
    QPointer<YLCheckbox> m_alwaysCoverOldStateView;
    QPointer<YLCheckbox> m_identifyByNameView;
    QPointer<YLCheckbox> m_syncPagesOrderView;
    QPointer<YLCheckbox> m_isMarkVisibleAreaView;
    QPointer<QPushButton> m_autoDeleteTipsBtnView;
    QPointer<QPushButton> m_closeCoverTipsBtnView;
    QPointer<QPushButton> m_identifyByNameTipsBtnView;
    QPointer<QPushButton> m_markAreaTipsBtnView;
};
