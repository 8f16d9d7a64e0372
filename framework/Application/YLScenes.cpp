/*
 * Fills the storyboard registry by pairing a storyboard name and a scene name with a function that
 * creates the view controller. Some scenes are registered directly here, while the login, library,
 * lint, asset and design modules add their own through their registerScenes().
 * YLApplication::loadInit() runs this as its first step, before any menu command can open a
 * window.
 */
#include "Application/YLScenes.h"

#include "Application/Asset/View/Dialog/YLAssetDialogScenes.h"
#include "Application/Asset/View/YLAssetScenes.h"
#include "Application/Design/View/YLDesignScenes.h"
#include "Application/Design/View/YLDesignDialogScenes.h"
#include "Application/Library/View/YLLibraryScenes.h"
#include "Application/Lint/View/DesignLint/YLDesignLintMainViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignLintProgressViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignLintRefLibSelectViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignLintResultDetailViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignLintResultViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignSkipLintViewController.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "Application/YLAboutViewController.h"
#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/YLStoryboard.h"

using namespace Qt::Literals::StringLiterals;

void YLScenes::registerScenes()
{
    // The lambda only describes how to create the controller; none is built during registration.
    // Each call of it makes a new object and keeps no pointer to it.
    YLStoryboard::registerScene(u"CommonAssets"_s, u"YLAssetsViewController"_s,
                                [] { return new YLAssetsViewController; });
    YLStoryboard::registerScene(u"YLAboutView"_s, u"YLAboutViewController"_s, [] { return new YLAboutViewController; });
    // The modules own their scene lists, so a new scene in one of them needs no change here.
    YLLoginScenes::registerScenes();
    YLLibraryScenes::registerScenes();
    YLLintScenes::registerScenes();
    YLAssetDialogScenes::registerScenes();
    YLAssetScenes::registerScenes();

    // The lint step of a design upload.
    const QString designLint = u"YLDesignLintView"_s;
    // The six registrations below share this storyboard name and differ in the scene name. Both
    // names are plain text that the compiler does not check against the class, so renaming a
    // controller leaves its scene name as it was.
    YLStoryboard::registerScene(designLint, u"YLDesignLintMainViewController"_s,
                                [] { return new YLDesignLintMainViewController; });
    YLStoryboard::registerScene(designLint, u"YLDesignLintProgressViewController"_s,
                                [] { return new YLDesignLintProgressViewController; });
    YLStoryboard::registerScene(designLint, u"YLDesignLintResultViewController"_s,
                                [] { return new YLDesignLintResultViewController; });
    YLStoryboard::registerScene(designLint, u"YLDesignLintResultDetailViewController"_s,
                                [] { return new YLDesignLintResultDetailViewController; });
    YLStoryboard::registerScene(designLint, u"YLDesignLintRefLibSelectViewController"_s,
                                [] { return new YLDesignLintRefLibSelectViewController; });
    YLStoryboard::registerScene(designLint, u"YLDesignSkipLintViewController"_s,
                                [] { return new YLDesignSkipLintViewController; });
    YLDesignScenes::registerScenes();
    YLDesignDialogScenes::registerScenes();
}
