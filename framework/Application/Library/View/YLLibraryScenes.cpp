/*
 * Fills the storyboard registry with one factory per library page or dialog, keyed by class name.
 * Routes and openDialog pick a scene by that string, so a new page needs an entry here, and a
 * misspelt name shows up only at run time.
 */
#include "Application/Library/View/YLLibraryScenes.h"

#include "Application/Library/View/Dialog/YLLibraryDeleteDialogViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadCoverViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadFailureViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadNameViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadProgressViewController.h"
#include "Application/Library/View/Upload/YLLibraryUploadSuccessViewController.h"
#include "Application/Library/View/YLLibraryForceUpdateViewController.h"
#include "Application/Library/View/YLLibraryHomeViewController.h"
#include "Application/Library/View/YLLibraryNoTeamViewController.h"
#include "YLCore/YLStoryboard.h"

using namespace Qt::Literals::StringLiterals;

void YLLibraryScenes::registerScenes()
{
    // Fixes the storyboard name, so the entries below differ only in identifier and class. The
    // factory is taken by value and moved on to the registry.
    const auto add = [](const QString& identifier, YLStoryboard::SceneFactory factory) {
        YLStoryboard::registerScene(Storyboard, identifier, std::move(factory));
    };
    // Registering creates no page; a new one is made each time a factory runs. It has no parent
    // yet, so the code calling the factory must settle its ownership.
    add(u"YLLibraryHomeViewController"_s, [] { return new YLLibraryHomeViewController; });
    add(u"YLLibraryNoTeamViewController"_s, [] { return new YLLibraryNoTeamViewController; });
    add(u"YLLibraryForceUpdateViewController"_s, [] { return new YLLibraryForceUpdateViewController; });
    add(u"YLLibraryDeleteDialogViewController"_s, [] { return new YLLibraryDeleteDialogViewController; });
    add(u"YLLibraryUploadCoverViewController"_s, [] { return new YLLibraryUploadCoverViewController; });
    add(u"YLLibraryUploadNameViewController"_s, [] { return new YLLibraryUploadNameViewController; });
    add(u"YLLibraryUploadProgressViewController"_s, [] { return new YLLibraryUploadProgressViewController; });
    add(u"YLLibraryUploadSuccessViewController"_s, [] { return new YLLibraryUploadSuccessViewController; });
    add(u"YLLibraryUploadFailureViewController"_s, [] { return new YLLibraryUploadFailureViewController; });
}
