/*
 * Ties the asset window's dialogs to their scene names, so that the storyboard code can build one
 * from a name without knowing its class. Registration stores a factory for each name and builds no
 * dialog itself; a dialog comes into being when its factory is called.
 */
#include "Application/Asset/View/Dialog/YLAssetDialogScenes.h"

#include "Application/Asset/View/Dialog/YLAssetAddGroupViewController.h"
#include "Application/Asset/View/Dialog/YLAssetAddResourceViewController.h"
#include "Application/Asset/View/Dialog/YLAssetCoverResourceViewController.h"
#include "Application/Asset/View/Dialog/YLAssetDeleteGroupViewController.h"
#include "Application/Asset/View/Dialog/YLAssetDeleteResourceViewController.h"
#include "Application/Asset/View/Dialog/YLAssetModifyGroupDescViewController.h"
#include "Application/Asset/View/Dialog/YLAssetModifyGroupNameViewController.h"
#include "Application/Asset/View/Dialog/YLAssetRenameResourceViewController.h"
#include "Application/Asset/View/Dialog/YLAssetUpdateSharedStyleTipsViewController.h"
#include "YLCore/YLStoryboard.h"

using namespace Qt::StringLiterals;

void YLAssetDialogScenes::registerScenes()
{
    // Fixes the storyboard name for the whole list, so an entry below consists of an identifier
    // and a factory. The factory is taken by value and moved on, which spares a copy.
    const auto add = [](const QString& identifier, YLStoryboard::SceneFactory factory) {
        YLStoryboard::registerScene(Storyboard, identifier, std::move(factory));
    };
    // Each factory makes a new dialog without a parent, so no state is carried over from an
    // earlier showing and the caller has to see to its ownership. A dialog missing from this list
    // has no factory under its name here.
    add(u"YLAssetAddGroupViewController"_s, [] { return new YLAssetAddGroupViewController; });
    add(u"YLAssetModifyGroupNameViewController"_s, [] { return new YLAssetModifyGroupNameViewController; });
    add(u"YLAssetModifyGroupDescViewController"_s, [] { return new YLAssetModifyGroupDescViewController; });
    add(u"YLAssetDeleteGroupViewController"_s, [] { return new YLAssetDeleteGroupViewController; });
    add(u"YLAssetRenameResourceViewController"_s, [] { return new YLAssetRenameResourceViewController; });
    add(u"YLAssetDeleteResourceViewController"_s, [] { return new YLAssetDeleteResourceViewController; });
    add(u"YLAssetAddResourceViewController"_s, [] { return new YLAssetAddResourceViewController; });
    add(u"YLAssetCoverResourceViewController"_s, [] { return new YLAssetCoverResourceViewController; });
    add(u"YLAssetUpdateSharedStyleTipsViewController"_s, [] { return new YLAssetUpdateSharedStyleTipsViewController; });
}
