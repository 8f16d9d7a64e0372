/*
 * Sends a resource's changed name to the server and then writes the name from the reply into the
 * selected group's items. loadOldName takes the record from the dialog's parameter, and confirm,
 * which relies on that record, sends a renamed copy of it. The dialog closes on success and stays
 * open on either kind of failure.
 */
#include "Application/Asset/View/Dialog/YLAssetRenameResourceViewController.h"

#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLineEdit>

using namespace Qt::StringLiterals;

YLAssetRenameResourceViewController::YLAssetRenameResourceViewController(QWidget* parent)
    : YLAssetRenameDialogBase(
          u"YLAssetRenameResourceViewController"_s,
          {u"asset_view_dialog_rename_resource_title"_s, u"asset_view_dialog_rename_resource_placeholder"_s,
           u"asset_view_dialog_rename_resource_error_empty"_s, u"asset_view_dialog_rename_resource_error_limit"_s},
          parent)
{
}

YLAssetRenameResourceViewController::~YLAssetRenameResourceViewController() = default;

// Keeps the whole record, because confirm sends it back. A parameter without data gives an empty
// record and an empty name.
QString YLAssetRenameResourceViewController::loadOldName()
{
    m_data = dialogParam().toMap().value(u"data"_s).toMap();
    return m_data.value(u"name"_s).toString();
}

void YLAssetRenameResourceViewController::confirm()
{
    YLAssetHomeViewModel& model = *homeViewModel();
    if (!validResourceName() || !model.selectedGroup())
        return;
    // The rename goes into a copy, so m_data still holds the old name if the request fails.
    QVariantMap copy = m_data;
    copy.insert(u"name"_s, inputView()->text());
    QVariantMap params = YLAssetTreeEditing::baseParams(model);
    // The group's own record id: a selected type node's id is its type string.
    params.insert(u"collectionID"_s, YLAssetTreeEditing::selectedGroupID(model));
    params.insert(u"itemID"_s, copy.value(u"_id"_s));
    params.insert(u"data"_s, copy);
    setSending(true);
    api()->updateResource(
        params, this,
        [this, itemID = copy.value(u"_id"_s).toString()](const QJsonValue& reply) {
            setSending(false);
            const QJsonObject object = reply.toObject();
            if (!YLReplyEnvelope(object).isSuccess()) {
                toast(YLI18n::localizedString(u"asset_tips_no_auth"_s));
                return;
            }
            const QString name = object.value(u"payload"_s).toObject().value(u"name"_s).toString();
            // The selection is read again because it may have changed while the request ran; if
            // another group is selected and no id matches, its items stay as they are.
            YLAssetHomeViewModel& model = *homeViewModel();
            if (model.selectedGroup()) {
                for (QVariantMap& item : *model.selectedGroup()->items) {
                    if (item.value(u"_id"_s).toString() == itemID) {
                        item.insert(u"name"_s, name);
                        break;
                    }
                }
            }
            tellPage(ASSET_UPDATE_VIEW_HOME_LIST);
            close();
        },
        [this](const YLError&) {
            setSending(false);
            toast(YLI18n::localizedString(u"common_http_error_request_desc"_s));
        });
}
