#include "Application/Asset/ViewModel/YLAssetItemActions.h"

YLAssetItemActions& YLAssetItemActions::current()
{
    static YLAssetItemActions actions;
    return actions;
}
