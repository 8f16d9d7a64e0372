/*
 * Shows the errors grouped by kind in a list, with a header above and a total below. viewDidLoad
 * builds the parts and fills them from the view model's classifyResults; the list then reports an
 * ignored kind to this page as its delegate, and the page reads the results again.
 */
#include "Application/Lint/View/CheckResult/YLLintResultClassifyViewController.h"

#include "Application/Lint/View/CheckResult/YLLintResultHeaderView.h"
#include "Application/Lint/View/CheckResult/YLLintResultLayerViewController.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

YLLintResultClassifyViewController::YLLintResultClassifyViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLLintResultClassifyViewController"_s);
}

YLLintResultClassifyViewController::~YLLintResultClassifyViewController() = default;

void YLLintResultClassifyViewController::viewDidLoad()
{
    resize(400, 600);
    m_classifyListBoxView = YLPageKit::box(this, u"classifyListBoxView"_s, QRect(0, 40, 400, 520));
    YLViewController::viewDidLoad();
    m_viewModel = YLLintScenes::mainViewModel(this);
    bindViewModel(m_viewModel);
    m_headerView = new YLLintResultHeaderView(YLLintResultHeaderView::TypeClassify, this);
    m_headerView->setViewController(this);
    // The list fills the 400 by 520 box, which leaves 40 of the page's 600 above it and 40 below.
    m_listView = new YLLintResultListView(QRect(QPoint(0, 0), m_classifyListBoxView->size()), m_classifyListBoxView);
    m_listView->setShowTotal(true);
    m_listView->setDelegate(this);
    m_listView->setViewModel(m_viewModel);
    m_listView->updateData(m_viewModel->classifyResults());
    // Both label pointers are null up to this call, so it has to come before showTotal, which
    // takes the number label.
    YLLintResultLayerViewController::buildFooter(this, m_errorTotalTitleView, m_errorTotalNumView);
    // On arrival the total counts the layers of every kind.
    YLLintResultLayerViewController::showTotal(
        m_errorTotalNumView, YLLintResultLayerViewController::classifyTotal(m_viewModel->classifyResults()));
}

// The item itself is not used: the list is refilled from the view model's current results, so the
// ignore must already count there when this is called.
void YLLintResultClassifyViewController::ignoreCheckItem(const YLLintResultIgnoreItem&)
{
    if (m_viewModel && m_listView)
        m_listView->updateData(m_viewModel->classifyResults());
    YLLintResultLayerViewController::refreshAfterIgnore(this, m_errorTotalNumView, m_viewModel);
}
