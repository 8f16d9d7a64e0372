/*
 * Flattens the layer tree handed over as a dialog parameter into rows and shows them in a list
 * below a title. When an error is ignored, the delegate method rebuilds the rows from the same
 * shared tree, passes the event to the page underneath and closes the dialog once no row is left.
 */
#include "Application/Lint/View/Dialog/YLLintResultDetailViewController.h"

#include "Application/Lint/View/CheckResult/YLLintResultTreeView.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLintResultDetailViewController::YLLintResultDetailViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLLintResultDetailViewController"_s);
}

YLLintResultDetailViewController::~YLLintResultDetailViewController() = default;

void YLLintResultDetailViewController::buildClassifyNode(const std::shared_ptr<YLLintResultLayerNode>& node,
                                                         QList<YLLintResultClassifyNode>& classifyNodes)
{
    if (!node)
        return;
    // A node with 2 errors and a child with 1 gives 3 rows, the parent's 2 first; each row carries
    // a single error ID.
    for (const YLLintResultErrorInfo& error : std::as_const(node->errorInfos))
        classifyNodes.append({error.type, error.message, {error._id}});
    if (node->layers)
        for (const auto& child : std::as_const(*node->layers))
            buildClassifyNode(child, classifyNodes);
}

void YLLintResultDetailViewController::viewDidLoad()
{
    setFixedSize(360, 440);
    m_layerNameView =
        YLPageKit::label(this, u"layerNameView"_s, QRect(16, 14, 300, 22), Qt::AlignLeft | Qt::AlignVCenter, 14);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(326, 12, 24, 24));
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLLintResultDetailViewController::closeDetailDialog);
    YLViewController::viewDidLoad();
    m_viewModel = YLLintScenes::mainViewModel(this);
    // A missing parameter or one of another type leaves the node null, which gives no rows and no
    // title.
    if (viewRouterParams())
        m_layerNode = viewRouterParams()->value(u"dialogParam"_s).value<std::shared_ptr<YLLintResultLayerNode>>();
    buildClassifyNode(m_layerNode, m_rows);
    if (m_layerNode)
        m_layerNameView->setText(m_layerNode->layerName);
    // The list takes what the top 50 pixels leave: 440 - 50 = 390 high.
    m_listView = new YLLintResultListView(QRect(0, 50, width(), height() - 50), this);
    m_listView->setShowTotal(false);
    m_listView->setDelegate(this);
    m_listView->setViewModel(m_viewModel);
    m_listView->updateData(m_rows);
}

void YLLintResultDetailViewController::closeDetailDialog()
{
    closeDialog(nullptr);
}

void YLLintResultDetailViewController::ignoreCheckItem(const YLLintResultIgnoreItem& ignore)
{
    // The tree is read again, so an ignored error leaves the list only if it was already taken out
    // of the tree. Clearing comes first because buildClassifyNode appends.
    m_rows.clear();
    buildClassifyNode(m_layerNode, m_rows);
    m_listView->updateData(m_rows);
    // The page below refreshes its view and total, or moves on to the pass page.
    if (auto* below = dynamic_cast<YLLintResultListViewDelegate*>(YLLintScenes::contentPage(this)))
        below->ignoreCheckItem(ignore);
    if (m_rows.isEmpty())
        closeDialog(nullptr);
}
