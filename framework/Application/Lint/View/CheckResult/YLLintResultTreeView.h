#pragma once

#include "Application/Lint/View/CheckResult/YLLintResultTreeViewBase.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"

#include <QPointer>
#include <memory>

// Who opens a layer's detail when its row is clicked.
class YLLintResultTreeViewDelegate
{
public:
    virtual ~YLLintResultTreeViewDelegate() = default;
    virtual void openLayerDetail(const std::shared_ptr<YLLintResultLayerNode>& node) = 0;
};

// The lint window's results by layer.
class YLLintResultTreeView final : public YLLintResultTreeViewBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintResultTreeView)

public:
    using YLLintResultTreeViewBase::YLLintResultTreeViewBase;
    ~YLLintResultTreeView() override;

    YLLintMainViewModel* viewModel() const { return m_viewModel; }
    void setViewModel(YLLintMainViewModel* viewModel) { m_viewModel = viewModel; }
    // Not owned; the owner must outlive the view or clear it.
    void setDelegate(YLLintResultTreeViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void layerReleased(const std::shared_ptr<YLLintResultLayerNode>& node) override;

private:
    QPointer<YLLintMainViewModel> m_viewModel;
    YLLintResultTreeViewDelegate* m_delegate = nullptr;
};
