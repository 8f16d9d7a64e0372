/*
 * Sets up the asset panel with the login and asset routes and picks the first page from the login
 * state. The routes are added in initWindow, which must run before showWindow navigates to one of
 * them.
 */
#include "Application/Asset/View/YLAssetWindow.h"

#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/YLLoginRouter.h"
#include "Application/Asset/View/YLAssetRouter.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLViewRouter.h"

using namespace Qt::Literals::StringLiterals;

YLAppWindow* YLAssetWindow::initWindow()
{
    YLAppWindow::initWindow();
    setUpPanel(u"asset_window_title"_s, PanelSize);
    viewRouter()->addRoutes(YLLoginRouter().routes());
    viewRouter()->addRoutes(YLAssetRouter().routes());
    presentAssetsScene();
    return this;
}

void YLAssetWindow::showWindow()
{
    YLAppWindow::showWindow();
    navigatorByPath(YLLoginCache::isLogin() ? u"/asset/home"_s : u"/login/online"_s, std::nullopt);
}

void YLAssetWindow::setHomeViewModel(QObject* viewModel)
{
    keepViewModel(m_homeViewModel, viewModel);
}
