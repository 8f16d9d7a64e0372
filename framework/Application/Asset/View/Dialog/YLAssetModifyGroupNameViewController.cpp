/*
 * Renames the selected group through the asset service and carries the new name into the local
 * tree. The rename base supplies the input and its checks; this class gives it the text keys and
 * the old name, and sends the request. The work after a successful reply lies in keeping two
 * records in step, since a type node at the top of the tree repeats the record of its first group.
 */
#include "Application/Asset/View/Dialog/YLAssetModifyGroupNameViewController.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLineEdit>

using namespace Qt::StringLiterals;

YLAssetModifyGroupNameViewController::YLAssetModifyGroupNameViewController(QWidget* parent)
    : YLAssetRenameDialogBase(
          u"YLAssetModifyGroupNameViewController"_s,
          {u"asset_view_dialog_modify_group_name_title"_s, u"asset_view_dialog_modify_group_name_placeholder"_s,
           u"asset_view_dialog_modify_group_name_error_empty"_s, u"asset_view_dialog_modify_group_name_error_limit"_s},
          parent)
{
}

YLAssetModifyGroupNameViewController::~YLAssetModifyGroupNameViewController() = default;

QString YLAssetModifyGroupNameViewController::loadOldName()
{
    // Called by the base once the frame is built, as the view model is found there. With nothing
    // selected the old name is empty.
    const YLAssetHomeViewModel* model = homeViewModel();
    return model && model->selectedGroup() ? model->selectedGroup()->data.value(u"name"_s).toString() : QString();
}

void YLAssetModifyGroupNameViewController::confirm()
{
    YLAssetHomeViewModel& model = *homeViewModel();
    // The check is repeated on the current text; an empty, overlong or unchanged name ends here
    // without a request.
    if (!validGroupName() || !model.selectedGroup())
        return;
    QVariantMap params = YLAssetTreeEditing::baseParams(model);
    params.insert(u"collectionID"_s, YLAssetTreeEditing::selectedGroupID(model));
    params.insert(u"name"_s, inputView()->text());
    // updateGroup takes name and description together, so the current description is sent along
    // with the new name.
    params.insert(u"desc"_s, model.selectedGroup()->data.value(u"desc"_s));
    setSending(true);
    api()->updateGroup(
        params, this,
        [this, name = inputView()->text()](const QJsonValue& reply) {
            setSending(false);
            if (!YLReplyEnvelope(reply).isSuccess()) {
                toast(YLI18n::localizedString(u"asset_tips_no_auth"_s));
                return;
            }
            YLAssetHomeViewModel& model = *homeViewModel();
            YLAssetTreeNodePtr node = model.selectedGroup();
            // An empty parentID marks a type node. In this branch its name field is left alone;
            // the new name goes into its record and into both the name and the record of its first
            // group.
            if (node && node->parentID.isEmpty()) {
                // A type node stands for its first group and shares its record.
                if (!node->children.isEmpty()) {
                    node->children.first()->name = name;
                    node->children.first()->data.insert(u"name"_s, name);
                }
                node->data.insert(u"name"_s, name);
            } else if (node) {
                node->name = name;
                node->data.insert(u"name"_s, name);
                // The type node holds a copy of its first group's record: it follows the new name.
                const YLAssetTreeNodePtr typeNode =
                    YLAssetHelper::findTreeNodeByID(YLAssetHelper::getAssetTypeToString(node->type), model.treeData());
                // Only the first group is mirrored. With groups A and B under a type, renaming A
                // also changes the type node's record, while renaming B changes B alone.
                if (typeNode && typeNode->parentID.isEmpty() && !typeNode->children.isEmpty() &&
                    typeNode->children.first() == node)
                    typeNode->data.insert(u"name"_s, name);
            }
            // The name shows in the tree and in the list, so both are told, after the nodes have
            // been changed.
            tellPage(ASSET_UPDATE_VIEW_HOME_TREE);
            tellPage(ASSET_UPDATE_VIEW_HOME_LIST);
            close();
        },
        [this](const YLError&) {
            setSending(false);
            toast(YLI18n::localizedString(u"common_http_error_request_desc"_s));
        });
}
