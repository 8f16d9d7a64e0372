/*
 * Passes the layer of a released row to the delegate, or drops it without one.
 */
#include "Application/Lint/View/CheckResult/YLLintResultTreeView.h"

YLLintResultTreeView::~YLLintResultTreeView() = default;

void YLLintResultTreeView::layerReleased(const std::shared_ptr<YLLintResultLayerNode>& node)
{
    if (m_delegate)
        m_delegate->openLayerDetail(node);
}
