#pragma once

#include "Application/Lint/View/CheckResult/YLLintResultListView.h"
#include "Application/Lint/View/CheckResult/YLLintResultTreeView.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class YLLintResultHeaderView;

// "/lint/layer": the last check's results by layer, with the error total at its foot.
class YLLintResultLayerViewController final : public YLViewController,
                                              public YLLintResultTreeViewDelegate,
                                              public YLLintResultListViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultLayerViewController)

public:
    explicit YLLintResultLayerViewController(QWidget* parent = nullptr);
    ~YLLintResultLayerViewController() override;

    // Opens the detail dialog of a layer with errors.
    void openLayerDetail(const std::shared_ptr<YLLintResultLayerNode>& node) override;
    // Refills the tree and the total; with nothing left, the pass page.
    void ignoreCheckItem(const YLLintResultIgnoreItem& ignore) override;

    YLLintResultTreeView* treeView() const { return m_treeView; }
    YLLintMainViewModel* viewModel() const { return m_viewModel; }

    // The total as shown: "99+" from 100 on, the number from 1, nothing (hidden) at 0.
    static QString totalText(qint64 total);
    static qint64 layerTotal(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerResults);
    static qint64 classifyTotal(const QList<YLLintResultClassifyNode>& classifyResults);
    // Shows a total in a label, hiding it at 0.
    static void showTotal(QLabel* label, qint64 total);
    // What a result page does after an ignore: the total from the layers, the pass page at 0.
    static void refreshAfterIgnore(YLViewController* page, QLabel* totalLabel, YLLintMainViewModel* viewModel);
    // The caption and total labels at a result page's foot.
    static void buildFooter(YLViewController* page, QPointer<QLabel>& title, QPointer<QLabel>& number);

protected:
    void viewDidLoad() override;

private:
    QPointer<YLLintMainViewModel> m_viewModel;
    QPointer<YLLintResultHeaderView> m_headerView;
    QPointer<YLLintResultTreeView> m_treeView;
    QPointer<QWidget> m_treeBoxView;
    QPointer<QLabel> m_errorTotalTitleView;
    QPointer<QLabel> m_errorTotalNumView;
};
