/*
 * Sets up the library panel and chooses the page it opens on. initWindow registers the login
 * routes beside the library ones because showWindow may lead to either, so it has to run before
 * showWindow for the paths to be known.
 */
#include "Application/Library/View/YLLibraryWindow.h"

#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/YLLoginRouter.h"
#include "Application/Library/View/YLLibraryRouter.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLViewRouter.h"

using namespace Qt::Literals::StringLiterals;

YLAppWindow* YLLibraryWindow::initWindow()
{
    YLAppWindow::initWindow();
    setUpPanel(u"library_window_title"_s, PanelSize);
    viewRouter()->addRoutes(YLLoginRouter().routes());
    viewRouter()->addRoutes(YLLibraryRouter().routes());
    presentAssetsScene();
    return this;
}

void YLLibraryWindow::showWindow()
{
    YLAppWindow::showWindow();
    navigatorByPath(YLLoginCache::isLogin() ? u"/library/home"_s : u"/login/online"_s, std::nullopt);
    // The panel is made visible once more after the navigation.
    window()->show();
}
