/*
 * Sets up a panel of fixed size and gives it a newly made page on each show; if the page can't be
 * made, the error is logged and the panel is shown anyway.
 */
#include "Application/YLAboutWindow.h"

#include "Application/Common/YLLog.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"

using namespace Qt::Literals::StringLiterals;

YLAppWindow* YLAboutWindow::initWindow()
{
    YLAppWindow::initWindow();
    setUpPanel(u"about_window_title"_s, PanelSize);
    presentAssetsScene();
    return this;
}

void YLAboutWindow::showWindow()
{
    const auto page = YLStoryboard::instantiateController(u"YLAboutView"_s, u"YLAboutViewController"_s);
    if (page)
        window()->setContentViewController(*page);
    else
        YL_LOG(page.error().message);
    window()->show();
}
