#pragma once

#include "Application/Lint/View/CheckResult/YLLintResultTreeViewBase.h"

#include <memory>

// Who opens a layer's detail when its row of the lint step's tree is clicked.
class YLDesignLintResultTreeViewDelegate
{
public:
    virtual ~YLDesignLintResultTreeViewDelegate() = default;
    virtual void openLayerDetail(const std::shared_ptr<YLLintResultLayerNode>& node) = 0;
};

// The lint step's results by layer: the lint window's tree, without a view model.
class YLDesignLintResultTreeView final : public YLLintResultTreeViewBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintResultTreeView)

public:
    using YLLintResultTreeViewBase::YLLintResultTreeViewBase;
    ~YLDesignLintResultTreeView() override;

    // Not owned; the owner must outlive the view or clear it.
    void setDelegate(YLDesignLintResultTreeViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void layerReleased(const std::shared_ptr<YLLintResultLayerNode>& node) override;

private:
    YLDesignLintResultTreeViewDelegate* m_delegate = nullptr;
};
