/*
 * Registers a factory for each page and dialog of the storyboard and holds helpers those pages
 * share. The view model helpers start from the page's window: if it is a YLLintWindow, the view
 * model kept there is used, so pages and dialogs work on the same one. Outside such a window the
 * view model is a child of the page itself.
 */
#include "Application/Lint/View/YLLintScenes.h"

#include "YLCore/YLAppWindow.h"

#include "Application/Lint/View/CheckResult/YLLintCheckPassViewController.h"
#include "Application/Lint/View/CheckResult/YLLintResultClassifyViewController.h"
#include "Application/Lint/View/CheckResult/YLLintResultHeaderView.h"
#include "Application/Lint/View/CheckResult/YLLintResultLayerViewController.h"
#include "Application/Lint/View/Dialog/YLLintCheckProgressViewController.h"
#include "Application/Lint/View/Dialog/YLLintReferLibSelectViewController.h"
#include "Application/Lint/View/Dialog/YLLintResultDetailViewController.h"
#include "Application/Lint/View/YLLintForceUpdateViewController.h"
#include "Application/Lint/View/YLLintHomeViewController.h"
#include "Application/Lint/View/YLLintNoTeamViewController.h"
#include "Application/Lint/View/YLLintWindow.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLViewController.h"

using namespace Qt::Literals::StringLiterals;

void YLLintScenes::registerScenes()
{
    // Pages and dialogs are made without a parent argument, so whoever runs the factory has to
    // give them an owner.
    const auto add = [](const QString& identifier, YLStoryboard::SceneFactory factory) {
        YLStoryboard::registerScene(Storyboard, identifier, std::move(factory));
    };
    add(u"YLLintHomeViewController"_s, [] { return new YLLintHomeViewController; });
    add(u"YLLintResultLayerViewController"_s, [] { return new YLLintResultLayerViewController; });
    add(u"YLLintResultClassifyViewController"_s, [] { return new YLLintResultClassifyViewController; });
    // The identifier differs from the class it makes. The "pass" route refers to the identifier,
    // so the two strings must change together.
    add(u"YLLintResultPassViewController"_s, [] { return new YLLintCheckPassViewController; });
    add(u"YLLintForceUpdateViewController"_s, [] { return new YLLintForceUpdateViewController; });
    add(u"YLLintNoTeamViewController"_s, [] { return new YLLintNoTeamViewController; });
    add(u"YLLintCheckProgressViewController"_s, [] { return new YLLintCheckProgressViewController; });
    add(u"YLLintReferLibSelectViewController"_s, [] { return new YLLintReferLibSelectViewController; });
    add(u"YLLintResultDetailViewController"_s, [] { return new YLLintResultDetailViewController; });
    add(u"YLLintCommonView"_s, [] { return YLLintResultHeaderView::createTemplate(); });
}

YLLintMainViewModel* YLLintScenes::existingMainViewModel(const YLViewController* page)
{
    // The cast gives null for a missing window as well as for one of another type, and both fall
    // through to the page's own children.
    if (auto* window = qobject_cast<YLLintWindow*>(page->window()))
        return window->mainViewModel();
    // Only direct children count, so a view model belonging to a nested page is not taken.
    return page->findChild<YLLintMainViewModel*>(QString(), Qt::FindDirectChildrenOnly);
}

YLLintMainViewModel* YLLintScenes::mainViewModel(YLViewController* page)
{
    if (auto* window = qobject_cast<YLLintWindow*>(page->window()))
        return window->ensureMainViewModel();
    // Finds the view model made by an earlier call, so repeated calls from one page return the
    // same object.
    if (YLLintMainViewModel* own = existingMainViewModel(page))
        return own;
    return new YLLintMainViewModel(page->request(), page);
}

void YLLintScenes::changeUser(YLViewController* page)
{
    YLLoginCache::signOut(page->request());
    // The next page that asks gets a new view model. The old one is released through the event
    // loop, so the calling page can finish its work.
    if (auto* window = qobject_cast<YLLintWindow*>(page->window()))
        window->setMainViewModel(nullptr);
    page->navigatorByPath(u"/login/online"_s, std::nullopt);
}

YLViewController* YLLintScenes::contentPage(const YLViewController* page)
{
    // A missing window or panel, or content of another type, gives null, so callers must check the
    // result.
    if (YLAppWindow* window = page->window())
        if (YLPanel* panel = window->window())
            return qobject_cast<YLViewController*>(panel->contentViewController());
    return nullptr;
}

QString YLLintScenes::storedUrl(const QString& key)
{
    return YLLoginViewModel::storedUrl(key);
}
