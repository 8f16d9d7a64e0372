/*
 * Hands a released layer row to the delegate and drops it when none is set.
 */
#include "Application/Lint/View/DesignLint/YLDesignLintResultTreeView.h"

YLDesignLintResultTreeView::~YLDesignLintResultTreeView() = default;

void YLDesignLintResultTreeView::layerReleased(const std::shared_ptr<YLLintResultLayerNode>& node)
{
    if (m_delegate)
        m_delegate->openLayerDetail(node);
}
