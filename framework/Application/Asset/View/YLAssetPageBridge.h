#pragma once

class YLAssetHomeViewModel;
class YLViewController;

// Lets the asset home page answer what its views and dialogs ask through the view model: toasts
// ("asset_message_view") and the storyboard's sheet dialogs ("asset_dialog_view").
class YLAssetPageBridge
{
public:
    // Connects for as long as both live.
    static void connect(YLViewController* page, YLAssetHomeViewModel* model);
};
