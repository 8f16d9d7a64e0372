/*
 * Deletes a group through the asset service and then mirrors the deletion in the local tree.
 * viewDidLoad copies the ids and the two tree nodes out of the dialog parameter; confirm, which
 * the base runs on an OK click, sends the ids. Selection, tree and page change only after a
 * successful reply, so a refused or failed request leaves them as they were, shows a toast and
 * keeps the dialog open for another try.
 */
#include "Application/Asset/View/Dialog/YLAssetDeleteGroupViewController.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetDeleteGroupViewController::YLAssetDeleteGroupViewController(QWidget* parent)
    : YLAssetDialogViewController(parent)
{
}

YLAssetDeleteGroupViewController::~YLAssetDeleteGroupViewController() = default;

void YLAssetDeleteGroupViewController::viewDidLoad()
{
    buildFrame(u"YLAssetDeleteGroupViewController"_s, QSize(400, 170));
    const QVariantMap param = dialogParam().toMap();
    m_params = {{u"libID"_s, param.value(u"libID"_s)},
                {u"module"_s, param.value(u"module"_s)},
                {u"collectionID"_s, param.value(u"collectionID"_s)}};
    // The nodes travel inside the QVariant parameter beside the ids: the ids are for the service,
    // the nodes for editing the tree in confirm.
    m_treeNode = param.value(u"treeNode"_s).value<YLAssetTreeNodePtr>();
    m_parentNode = param.value(u"parentNode"_s).value<YLAssetTreeNodePtr>();
    m_tipsView = YLPageKit::label(this, u"deleteGroupTipsView"_s, QRect(20, 50, 360, 48), Qt::AlignLeft | Qt::AlignTop);
    YLAssetDialogViewController::viewDidLoad();
}

void YLAssetDeleteGroupViewController::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(u"asset_view_dialog_delete_group_title"_s));
    m_tipsView->setText(YLI18n::localizedString(u"asset_view_dialog_delete_group_tips"_s));
}

void YLAssetDeleteGroupViewController::confirm()
{
    // Without the parent the tree could not be mirrored, so nothing is asked of the service.
    if (!m_parentNode || !m_treeNode)
        return;
    setSending(true);
    api()->deleteGroup(
        m_params, this,
        [this](const QJsonValue& reply) {
            setSending(false);
            if (!YLReplyEnvelope(reply).isSuccess()) {
                toast(YLI18n::localizedString(u"asset_tips_no_auth"_s));
                return;
            }
            YLAssetHomeViewModel& model = *homeViewModel();
            // The next selection is chosen while the node is still among its parent's children,
            // before removeChild takes it out. A selection on another group stays where it is;
            // groups are compared by _id, not by pointer.
            if (model.selectedGroup() && model.selectedGroup()->_id == m_treeNode->_id)
                model.setSelectedGroup(YLAssetTreeEditing::selectionAfterDelete(m_parentNode, m_treeNode));
            // The position that comes back is passed to the page with the parent, to say which
            // child is gone.
            const qint32 position =
                YLAssetTreeEditing::removeChild(m_parentNode, m_params.value(u"collectionID"_s).toString());
            tellPage(ASSET_UPDATE_VIEW_HOME_LIST);
            tellPage(ASSET_UPDATE_VIEW_HOME_TREE_REMOVE,
                     {{u"index"_s, position}, {u"parent"_s, QVariant::fromValue(m_parentNode)}});
            close();
        },
        [this](const YLError&) {
            setSending(false);
            toast(YLI18n::localizedString(u"common_http_error_request_desc"_s));
        });
}
