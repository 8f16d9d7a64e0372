/*
 * Registers factories for the sign-in pages and dialogs, and holds the steps that the online and
 * private-deployment pages share. registerScenes has to run before a page or dialog is requested
 * by its identifier. completeSignIn expects the view model to have stored the token already.
 */
#include "Application/Login/View/YLLoginScenes.h"

#include "Application/Common/YLLog.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/View/Dialog/YLLoginHttpTipsViewController.h"
#include "Application/Login/View/Dialog/YLLoginPdUserTipsViewController.h"
#include "Application/Login/View/Dialog/YLLoginStateCheckViewController.h"
#include "Application/Login/View/Dialog/YLLoginTimeoutViewController.h"
#include "Application/Login/View/Dialog/YLLoginTooltipViewController.h"
#include "Application/Login/View/YLLoginOnlineViewController.h"
#include "Application/Login/View/YLLoginPdViewController.h"
#include "Application/Login/View/YLLoginSettingViewController.h"
#include "Application/Login/View/YLLoginTestViewController.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLViewController.h"

using namespace Qt::Literals::StringLiterals;

void YLLoginScenes::registerScenes()
{
    // The identifiers are plain strings that must match those in the route table and in the
    // openDialog calls; the compiler cannot catch a mismatch.
    const auto add = [](const QString& identifier, YLStoryboard::SceneFactory factory) {
        YLStoryboard::registerScene(Storyboard, identifier, std::move(factory));
    };
    // Each factory returns a new controller without a parent, so the receiver has to give it an
    // owner, as urlHelpTip does through a layout.
    add(u"YLLoginOnlineViewController"_s, [] { return new YLLoginOnlineViewController; });
    add(u"YLLoginPdViewController"_s, [] { return new YLLoginPdViewController; });
    add(u"YLLoginSettingViewController"_s, [] { return new YLLoginSettingViewController; });
    add(u"YLLoginTestViewController"_s, [] { return new YLLoginTestViewController; });
    add(u"YLLoginStateCheckViewController"_s, [] { return new YLLoginStateCheckViewController; });
    add(u"YLLoginTimeoutViewController"_s, [] { return new YLLoginTimeoutViewController; });
    add(u"YLLoginHttpTipsViewController"_s, [] { return new YLLoginHttpTipsViewController; });
    add(u"YLLoginPdUserTipsViewController"_s, [] { return new YLLoginPdUserTipsViewController; });
    add(u"YLLoginTooltipViewController"_s, [] { return new YLLoginTooltipViewController; });
}

QSize YLLoginScenes::windowSize(const YLViewController* page)
{
    // Either link may be null, and both cases fall through to the page's own size.
    if (YLAppWindow* window = page->window())
        if (YLPanel* panel = window->window())
            return panel->size();
    return page->size();
}

void YLLoginScenes::completeSignIn(YLViewController* page)
{
    YL_LOG(u"登录成功！"_s);
    // Navigation comes last, so that the home page starts with the signed-in flag, the server and
    // the token in place.
    YLLoginCache::updateLoginState(true);
    YLLoginViewModel::refreshRequest(page->request());
    page->navigatorByName(u"home"_s, std::nullopt);
}
