/*
 * Sets up the lint window's panel and routes, picks the first page by sign-in state, and owns the
 * main view model that its pages share. The routes are added in initWindow, which has to run
 * before showWindow navigates to one of them.
 */
#include "Application/Lint/View/YLLintWindow.h"

#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/YLLoginRouter.h"
#include "Application/Lint/View/YLLintRouter.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLViewRouter.h"

using namespace Qt::Literals::StringLiterals;

YLAppWindow* YLLintWindow::initWindow()
{
    YLAppWindow::initWindow();
    setUpPanel(u"lint_window_title"_s, PanelSize);
    viewRouter()->addRoutes(YLLoginRouter().routes());
    viewRouter()->addRoutes(YLLintRouter().routes());
    presentAssetsScene();
    return this;
}

void YLLintWindow::showWindow()
{
    YLAppWindow::showWindow();
    navigatorByPath(YLLoginCache::isLogin() ? u"/lint/home"_s : u"/login/online"_s, std::nullopt);
}

void YLLintWindow::setMainViewModel(YLLintMainViewModel* viewModel)
{
    // Without this return, passing the kept view model again would schedule it for deletion while
    // it stays in use.
    if (viewModel == m_mainViewModel)
        return;
    // Released once control is back in the event loop: its page may still be running.
    if (m_mainViewModel)
        m_mainViewModel->deleteLater();
    m_mainViewModel = viewModel;
    if (viewModel)
        viewModel->setParent(this);
}

YLLintMainViewModel* YLLintWindow::ensureMainViewModel()
{
    // The QPointer is also null when the view model was destroyed elsewhere; a new one is made
    // then too.
    if (!m_mainViewModel)
        setMainViewModel(new YLLintMainViewModel(request(), this));
    return m_mainViewModel;
}

YLLintWindow::~YLLintWindow() = default;
