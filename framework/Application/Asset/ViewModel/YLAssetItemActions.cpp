/*
 * Binds each action to the matching function of the apply helper; the colour actions go through
 * lambdas because the helper takes the colour that getMSColor returns.
 */
#include "Application/Asset/ViewModel/YLAssetItemActions.h"

#include "Application/Asset/ViewModel/YLAssetApplyResourceHelper.h"

YLAssetItemActions YLAssetItemActions::defaults()
{
    YLAssetItemActions actions;
    actions.applyColorToFill = [](const YLColorHelper& color) {
        YLAssetApplyResourceHelper::applyColorToFill(color.getMSColor());
    };
    actions.applyColorToStroke = [](const YLColorHelper& color) {
        YLAssetApplyResourceHelper::applyColorToStroke(color.getMSColor());
    };
    actions.applyFontStyle = &YLAssetApplyResourceHelper::applyFontStyle;
    actions.applyLayerStyle = &YLAssetApplyResourceHelper::applyLayerStyle;
    actions.dragComponentToSketch = &YLAssetApplyResourceHelper::dragComponentToSketch;
    return actions;
}

YLAssetItemActions& YLAssetItemActions::current()
{
    // Built on the first call and shared afterwards, so an action replaced through the returned
    // reference stays replaced for later callers.
    static YLAssetItemActions actions = defaults();
    return actions;
}
