/*
 * Declares the start page, whose three button actions are public methods and can also be called
 * directly.
 */
#pragma once

#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;
class YLLintResultHeaderView;

// "/lint/home": the signed-in start page, from which the reference libraries are chosen and a check starts.
class YLLintHomeViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintHomeViewController)

public:
    explicit YLLintHomeViewController(QWidget* parent = nullptr);
    ~YLLintHomeViewController() override;

    // Does nothing before the widgets are built.
    void updateLocalizedString() override;

    void selectReferLib();
    void checkDesignSpec();
    void viewLintTutorial();

    // Null until viewDidLoad has fetched it, and again if the view model is destroyed.
    YLLintMainViewModel* viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;

private:
    // Creates the widgets and connects the buttons; viewDidLoad calls it before the base class
    // loads.
    void buildViews();

    QPointer<YLLintMainViewModel> m_viewModel;
    QPointer<YLLintResultHeaderView> m_headerView;
    QPointer<QLabel> m_welcomeTitleView;
    QPointer<QLabel> m_welcomeTextView;
    QPointer<QPushButton> m_selectRefLibBtnView;
    QPointer<QPushButton> m_checkDesignBtnView;
    QPointer<QLabel> m_pluginVersionView;
    QPointer<QPushButton> m_lookTutorialBtnView;
};
