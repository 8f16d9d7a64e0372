#pragma once

#include "Application/Lint/View/CheckResult/YLLintResultListView.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;
class YLLintMainViewModel;

// The errors of one layer and of everything inside it, one row per error, with the list's locate
// and ignore actions. It closes itself when nothing is left.
class YLLintResultDetailViewController final : public YLViewController, public YLLintResultListViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultDetailViewController)

public:
    explicit YLLintResultDetailViewController(QWidget* parent = nullptr);
    ~YLLintResultDetailViewController() override;

    // One row per error of the node and then of its children, depth first; rows are not merged.
    static void buildClassifyNode(const std::shared_ptr<YLLintResultLayerNode>& node,
                                  QList<YLLintResultClassifyNode>& classifyNodes);
    void closeDetailDialog();
    void ignoreCheckItem(const YLLintResultIgnoreItem& ignore) override;

    YLLintResultListView* listView() const { return m_listView; }
    const QList<YLLintResultClassifyNode>& rows() const { return m_rows; }

protected:
    void viewDidLoad() override;

private:
    QPointer<YLLintMainViewModel> m_viewModel;
    std::shared_ptr<YLLintResultLayerNode> m_layerNode;
    QList<YLLintResultClassifyNode> m_rows;
    QPointer<YLLintResultListView> m_listView;
    QPointer<QLabel> m_layerNameView;
    QPointer<QPushButton> m_closeBtnView;
};
