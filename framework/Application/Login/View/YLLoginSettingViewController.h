#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class YLLoginViewModel;

// "/login/setting": the interface language, chosen before signing in. A choice is stored at
// once, switches the plug-in and rebuilds the page in the new language.
class YLLoginSettingViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLoginSettingViewController)

public:
    explicit YLLoginSettingViewController(QWidget* parent = nullptr);
    ~YLLoginSettingViewController() override;

    void updateLocalizedString() override;

    // The combo box's action.
    void changeUserLang();
    // The back button: "/login/online", with the login type unchanged.
    void openOnlineLogin();
    void getLoginHelp();

    YLLoginViewModel* viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;

private:
    void buildViews();

    YLLoginViewModel* m_viewModel = nullptr; // owned as a child
    QPointer<QComboBox> m_langSelector;
    QPointer<QLabel> m_langLabelView;
    QPointer<QLabel> m_langTipsView;
    QPointer<QPushButton> m_backBtnView;
    QPointer<QPushButton> m_helpBtnView;
};
