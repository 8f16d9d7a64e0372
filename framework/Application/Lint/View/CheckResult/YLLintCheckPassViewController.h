/*
 * Declares a page whose controls are made in viewDidLoad, not in the constructor, so its pointers
 * are null until the page loads.
 */
#pragma once

#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;
class YLLintResultHeaderView;

// "/lint/pass": the last check found nothing (or every error was ignored).
class YLLintCheckPassViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintCheckPassViewController)

public:
    explicit YLLintCheckPassViewController(QWidget* parent = nullptr);
    ~YLLintCheckPassViewController() override;

    void reCheck();
    // Null before viewDidLoad, and again once the view model is destroyed.
    YLLintMainViewModel* viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;

private:
    // These pointers watch without owning; each turns null when its object is destroyed.
    QPointer<YLLintMainViewModel> m_viewModel;
    QPointer<YLLintResultHeaderView> m_headerView;
    QPointer<QLabel> m_passTitleView;
    QPointer<QLabel> m_passTipsView;
    QPointer<QPushButton> m_recheckBtnView;
};
