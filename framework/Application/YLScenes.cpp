#include "Application/YLScenes.h"

#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/YLStoryboard.h"

using namespace Qt::Literals::StringLiterals;

void YLScenes::registerScenes()
{
    YLStoryboard::registerScene(u"CommonAssets"_s, u"YLAssetsViewController"_s,
                                [] { return new YLAssetsViewController; });
}
