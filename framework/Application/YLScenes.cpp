#include "Application/YLScenes.h"

#include "Application/Design/View/YLDesignDialogScenes.h"
#include "Application/Library/View/YLLibraryScenes.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Login/View/YLLoginScenes.h"
#include "Application/YLAboutViewController.h"
#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/YLStoryboard.h"

using namespace Qt::Literals::StringLiterals;

void YLScenes::registerScenes()
{
    YLStoryboard::registerScene(u"CommonAssets"_s, u"YLAssetsViewController"_s,
                                [] { return new YLAssetsViewController; });
    YLStoryboard::registerScene(u"YLAboutView"_s, u"YLAboutViewController"_s, [] { return new YLAboutViewController; });
    YLLoginScenes::registerScenes();
    YLLibraryScenes::registerScenes();
    YLLintScenes::registerScenes();
    YLDesignDialogScenes::registerScenes();
}
