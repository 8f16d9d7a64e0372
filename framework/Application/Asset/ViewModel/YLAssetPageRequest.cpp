#include "Application/Asset/ViewModel/YLAssetPageRequest.h"

#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"

using namespace Qt::StringLiterals;

void YLAssetPageRequest::toast(YLAssetHomeViewModel& model, const QString& text)
{
    emit model.changed(ASSET_MESSAGE_VIEW, {{u"message"_s, text}});
}

void YLAssetPageRequest::openDialog(YLAssetHomeViewModel& model, const QString& viewControllerID, const QVariant& param)
{
    emit model.changed(ASSET_DIALOG_VIEW, {{u"viewControllerID"_s, viewControllerID}, {u"param"_s, param}});
}
