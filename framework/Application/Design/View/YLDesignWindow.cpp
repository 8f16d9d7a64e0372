/*
 * Sets up the design window: title, size and the login and design routes are in place before the
 * first scene is presented. Each showWindow call navigates anew, to the home page when logged in
 * and to the online login otherwise.
 */
#include "Application/Design/View/YLDesignWindow.h"

#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/YLLoginRouter.h"
#include "Application/Design/View/YLDesginRouter.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLViewRouter.h"

using namespace Qt::Literals::StringLiterals;

YLAppWindow* YLDesignWindow::initWindow()
{
    YLAppWindow::initWindow();
    setUpPanel(u"design_window_title"_s, PanelSize);
    viewRouter()->addRoutes(YLLoginRouter().routes());
    viewRouter()->addRoutes(YLDesginRouter().routes());
    presentAssetsScene();
    return this;
}

void YLDesignWindow::showWindow()
{
    YLAppWindow::showWindow();
    navigatorByPath(YLLoginCache::isLogin() ? u"/design/home"_s : u"/login/online"_s, std::nullopt);
}

void YLDesignWindow::setHomeViewModel(QObject* viewModel)
{
    keepViewModel(m_homeViewModel, viewModel);
}
