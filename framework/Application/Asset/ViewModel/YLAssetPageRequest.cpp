/*
 * Emits the view model's updateView signal on behalf of its views, with the text, or the dialog's
 * id and parameter, packed into a map under fixed keys.
 */
#include "Application/Asset/ViewModel/YLAssetPageRequest.h"

#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"

using namespace Qt::StringLiterals;

void YLAssetPageRequest::toast(YLAssetHomeViewModel& model, const QString& text)
{
    emit model.updateView(ASSET_MESSAGE_VIEW, QVariantMap{{u"message"_s, text}});
}

void YLAssetPageRequest::openDialog(YLAssetHomeViewModel& model, const QString& viewControllerID, const QVariant& param)
{
    emit model.updateView(ASSET_DIALOG_VIEW,
                          QVariantMap{{u"viewControllerID"_s, viewControllerID}, {u"param"_s, param}});
}
