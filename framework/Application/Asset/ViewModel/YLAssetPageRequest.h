#pragma once

#include <QString>
#include <QVariant>

class YLAssetHomeViewModel;

// What the asset views ask of the home page, sent through the view model's `changed` signal so
// that views and dialogs need no page pointer: a toast ("asset_message_view" with "message") and
// a sheet dialog of the asset storyboard ("asset_dialog_view" with "viewControllerID" and "param").
class YLAssetPageRequest
{
public:
    static void toast(YLAssetHomeViewModel& model, const QString& text);
    static void openDialog(YLAssetHomeViewModel& model, const QString& viewControllerID, const QVariant& param = {});
};
