/*
 * Fills the scene registry with a factory for each asset page and dialog, so that routes and
 * openDialog calls can name a scene by text instead of including its class.
 */
#include "Application/Asset/View/YLAssetScenes.h"

#include "Application/Asset/View/Dialog/YLAssetChangeTeamViewController.h"
#include "Application/Asset/View/Dialog/YLAssetCreateLibraryViewController.h"
#include "Application/Asset/View/YLAssetForceUpdateViewController.h"
#include "Application/Asset/View/YLAssetHomeViewController.h"
#include "Application/Asset/View/YLAssetNoTeamViewController.h"
#include "Application/Asset/View/YLAssetWelcomeViewController.h"
#include "YLCore/YLStoryboard.h"

using namespace Qt::Literals::StringLiterals;

void YLAssetScenes::registerScenes()
{
    // Puts every scene under the same storyboard name; only the identifier and factory differ.
    const auto add = [](const QString& identifier, YLStoryboard::SceneFactory factory) {
        YLStoryboard::registerScene(Storyboard, identifier, std::move(factory));
    };
    // Each factory returns a new object without a parent, so whoever runs it takes over ownership.
    add(u"YLAssetHomeViewController"_s, [] { return new YLAssetHomeViewController; });
    add(u"YLAssetWelcomeViewController"_s, [] { return new YLAssetWelcomeViewController; });
    add(u"YLAssetForceUpdateViewController"_s, [] { return new YLAssetForceUpdateViewController; });
    add(u"YLAssetNoTeamViewController"_s, [] { return new YLAssetNoTeamViewController; });
    add(u"YLAssetCreateLibraryViewController"_s, [] { return new YLAssetCreateLibraryViewController; });
    add(u"YLAssetChangeTeamViewController"_s, [] { return new YLAssetChangeTeamViewController; });
}
