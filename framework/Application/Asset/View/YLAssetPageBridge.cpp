/*
 * Forwards two signals of the home view model to a page: keyed changes become toasts or sheet
 * dialogs, and loading requests show or hide its loading state.
 */
#include "Application/Asset/View/YLAssetPageBridge.h"

#include "Application/Asset/View/Dialog/YLAssetDialogScenes.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/YLViewController.h"

using namespace Qt::StringLiterals;

void YLAssetPageBridge::connect(YLViewController* page, YLAssetHomeViewModel* model)
{
    if (!page || !model)
        return;
    // The page is the context object, so Qt drops the connection when it dies and the captured
    // pointer is not used afterwards.
    QObject::connect(model, &YLAssetHomeViewModel::changed, page, [page](const QString& key, const QVariantMap& param) {
        if (key == ASSET_MESSAGE_VIEW) {
            page->message(param.value(u"message"_s).toString());
        } else if (key == ASSET_DIALOG_VIEW) {
            page->openDialog(YLAssetDialogScenes::Storyboard, param.value(u"viewControllerID"_s).toString(),
                             param.value(u"param"_s));
        }
    });
    QObject::connect(model, &YLAssetHomeViewModel::loadingRequested, page, [page](bool show) {
        if (show)
            page->showLoading();
        else
            page->hideLoading();
    });
}
