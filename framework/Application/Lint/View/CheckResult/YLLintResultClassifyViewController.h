#pragma once

#include "Application/Lint/View/CheckResult/YLLintResultListView.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class YLLintResultHeaderView;

// "/lint/classify": the last check's errors merged by kind, with the error total at its foot.
class YLLintResultClassifyViewController final : public YLViewController, public YLLintResultListViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultClassifyViewController)

public:
    explicit YLLintResultClassifyViewController(QWidget* parent = nullptr);
    ~YLLintResultClassifyViewController() override;

    // Refills the list and the total; with nothing left, the pass page.
    void ignoreCheckItem(const YLLintResultIgnoreItem& ignore) override;

    YLLintResultListView* listView() const { return m_listView; }
    YLLintMainViewModel* viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;

private:
    QPointer<YLLintMainViewModel> m_viewModel;
    QPointer<YLLintResultHeaderView> m_headerView;
    QPointer<YLLintResultListView> m_listView;
    QPointer<QWidget> m_classifyListBoxView;
    QPointer<QLabel> m_errorTotalTitleView;
    QPointer<QLabel> m_errorTotalNumView;
};
