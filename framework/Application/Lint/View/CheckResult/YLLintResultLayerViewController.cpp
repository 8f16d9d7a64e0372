/*
 * Fills a 400 by 600 page with the last check's layer tree, set between a header and an error
 * total. viewDidLoad takes the view model from YLLintScenes, hands it to the tree and reads
 * layerResults for both the rows and the total. A released row comes back through openLayerDetail
 * and an ignored rule through ignoreCheckItem, which reads layerResults again. The static helpers
 * work on the page and labels passed in and keep no state of their own, so they do not depend on
 * an instance of this page.
 */
#include "Application/Lint/View/CheckResult/YLLintResultLayerViewController.h"

#include "Application/Lint/View/CheckResult/YLLintResultHeaderView.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

YLLintResultLayerViewController::YLLintResultLayerViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLLintResultLayerViewController"_s);
}

YLLintResultLayerViewController::~YLLintResultLayerViewController() = default;

QString YLLintResultLayerViewController::totalText(qint64 total)
{
    if (total >= 100)
        return u"99+"_s;
    if (total >= 1)
        return QString::number(total);
    return {};
}

// Adds up only the nodes of the given list and does not descend: a container's errorCount already
// includes its children's, so going deeper would count them twice. A container with 3 errors, 2 of
// them in its children, adds 3.
qint64 YLLintResultLayerViewController::layerTotal(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerResults)
{
    qint64 total = 0;
    for (const auto& node : layerResults)
        total += node->errorCount;
    return total;
}

qint64 YLLintResultLayerViewController::classifyTotal(const QList<YLLintResultClassifyNode>& classifyResults)
{
    qint64 total = 0;
    for (const YLLintResultClassifyNode& kind : classifyResults)
        total += kind._ids.size();
    return total;
}

void YLLintResultLayerViewController::showTotal(QLabel* label, qint64 total)
{
    if (!label)
        return;
    label->setText(totalText(total));
    label->setVisible(total > 0);
}

void YLLintResultLayerViewController::buildFooter(YLViewController* page, QPointer<QLabel>& title,
                                                  QPointer<QLabel>& number)
{
    title = YLPageKit::label(page, u"errorTotalTitleView"_s, QRect(16, 568, 200, 20), Qt::AlignLeft | Qt::AlignVCenter);
    number = YLPageKit::label(page, u"errorTotalNumView"_s, QRect(300, 568, 84, 20), Qt::AlignRight | Qt::AlignVCenter);
    number->setStyleSheet(u"color: #f53f3f;"_s);
    title->setText(YLI18n::localizedString(u"lint_view_footer_error_total"_s));
}

// The nodes' errorCount must already be lowered when this runs, since the total is read afresh
// from the view model. A null view model counts as 0 and so leads to the pass page too.
void YLLintResultLayerViewController::refreshAfterIgnore(YLViewController* page, QLabel* totalLabel,
                                                         YLLintMainViewModel* viewModel)
{
    const qint64 total = viewModel ? layerTotal(viewModel->layerResults()) : 0;
    showTotal(totalLabel, total);
    if (total == 0)
        page->navigatorByPath(u"/lint/pass"_s, std::nullopt);
}

void YLLintResultLayerViewController::viewDidLoad()
{
    resize(400, 600);
    m_treeBoxView = YLPageKit::box(this, u"treeBoxView"_s, QRect(0, 40, 400, 520));
    YLViewController::viewDidLoad();
    m_viewModel = YLLintScenes::mainViewModel(this);
    bindViewModel(m_viewModel);
    m_headerView = new YLLintResultHeaderView(YLLintResultHeaderView::TypeLayer, this);
    m_headerView->setViewController(this);
    // The tree takes its size from the box, so the box needs its geometry before this line.
    m_treeView = new YLLintResultTreeView(QRect(QPoint(0, 0), m_treeBoxView->size()), m_treeBoxView);
    m_treeView->setDelegate(this);
    m_treeView->setViewModel(m_viewModel);
    m_treeView->updateData(m_viewModel->layerResults());
    buildFooter(this, m_errorTotalTitleView, m_errorTotalNumView);
    showTotal(m_errorTotalNumView, layerTotal(m_viewModel->layerResults()));
}

void YLLintResultLayerViewController::openLayerDetail(const std::shared_ptr<YLLintResultLayerNode>& node)
{
    // The count includes the layers below, so a container without an error of its own still opens
    // when a child has one.
    if (node && node->errorCount > 0)
        openDialog(YLLintScenes::Storyboard, u"YLLintResultDetailViewController"_s, QVariant::fromValue(node));
}

void YLLintResultLayerViewController::ignoreCheckItem(const YLLintResultIgnoreItem&)
{
    // A row's badge is drawn from errorCount once, so the rows have to be rebuilt to show the
    // lowered counts.
    if (m_viewModel && m_treeView)
        m_treeView->updateData(m_viewModel->layerResults());
    refreshAfterIgnore(this, m_errorTotalNumView, m_viewModel);
}
