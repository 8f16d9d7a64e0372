#pragma once

#include "Application/Lint/Model/YLLintResultClassifyNode.h"
#include "Application/Lint/Model/YLLintResultLayerNode.h"
#include "Application/Lint/View/DesignLint/YLDesignLintResultListView.h"
#include "YLCore/YLViewController.h"

#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;

// The lint step's detail of one layer: the errors of the layer and of everything inside it, one
// row each, with a locate button per row.
class YLDesignLintResultDetailViewController final : public YLViewController, public YLDesignLintResultListViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintResultDetailViewController)

public:
    explicit YLDesignLintResultDetailViewController(QWidget* parent = nullptr);
    ~YLDesignLintResultDetailViewController() override;

    // The rows of a node: as the lint window's detail builds them.
    static void buildClassifyNode(const std::shared_ptr<YLLintResultLayerNode>& node,
                                  QList<YLLintResultClassifyNode>& classifyNodes);
    void closeDetailDialog();
    void ignoreCheckItem(const YLLintResultIgnoreItem& ignore) override;

    YLDesignLintResultListView* listView() const { return m_listView; }
    const QList<YLLintResultClassifyNode>& rows() const { return m_rows; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<YLLintResultLayerNode> m_layerNode;
    QList<YLLintResultClassifyNode> m_rows;
    QPointer<YLDesignLintResultListView> m_listView;
    QPointer<QLabel> m_layerNameView;
    QPointer<QPushButton> m_closeBtnView;
};
